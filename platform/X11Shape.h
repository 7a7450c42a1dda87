#pragma once
// Gives a window the shape of the spans through the X SHAPE extension. Kept
// apart because X11's headers define names (Expose, None, ...) that clash.
#include <vector>

#include "platform/Region.h"

struct SDL_Window;

// False where the display is not X11 or has no shape support.
bool ShapeWindow(SDL_Window* window, const std::vector<TSpan>& spans);
