#pragma once
// The real display, through SDL2 on X11.
#include <memory>

#include "platform/backend/Backend.h"

// Raises Exception when no display can be opened.
std::unique_ptr<TBackend> CreateSdlBackend();
