#pragma once
// The real display on Windows, through the system's own windows and GDI.
#include <memory>

#include "platform/backend/Backend.h"

// Raises Exception when the game's window class cannot be registered.
std::unique_ptr<TBackend> CreateWin32Backend();
