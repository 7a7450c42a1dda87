#pragma once
// The one place a backend is chosen. The choice is made when the program is
// built: the game asks for the display and links the SDL backend (plumbo_sdl),
// on Windows the Win32 one (plumbo_win32); tests and measurements ask for the
// headless one, and so link neither X11 nor anything that starts SDL's video.
#include <memory>
#include <utility>

#include "platform/backend/headless/HeadlessBackend.h"
#ifdef _WIN32
#include "platform/backend/win32/Win32Backend.h"
#else
#include "platform/backend/sdl/SdlBackend.h"
#endif

enum class TBackendKind {
  Display,   // the real display: SDL2 on X11 (or Wayland), Windows' own windows
  Headless,  // a virtual screen, input queue and clock
};

// The display raises Exception when none can be opened; the headless backend
// takes the virtual screen's size, if given, and is returned as itself, since
// a test drives it.
template <TBackendKind Kind, class... TArgs>
auto CreateBackend(TArgs&&... args) {
  if constexpr (Kind == TBackendKind::Display)
#ifdef _WIN32
    return CreateWin32Backend(std::forward<TArgs>(args)...);
#else
    return CreateSdlBackend(std::forward<TArgs>(args)...);
#endif
  else
    return std::make_unique<THeadlessBackend>(std::forward<TArgs>(args)...);
}
