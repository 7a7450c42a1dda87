#pragma once
// Where a window with a stored position may stand: wholly on one screen.
#include <vector>

#include "platform/gfx/Types.h"

// The screen a window at `window` opens on is the one it covers most, or the
// nearest when it covers none (the first of equals). The result is the window's
// top-left corner moved, as little as it takes, so that the whole window lies
// on that screen; a window that fits stays exactly where it is. A window larger
// than the screen keeps its top-left corner (and so its title strip) on it.
TPoint OnScreen(const TRect& window, const std::vector<TRect>& screens);
