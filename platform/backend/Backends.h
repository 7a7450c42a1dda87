#pragma once
// The one place a backend is chosen. The choice is made when the program is
// built: the game asks for the display and links the library that provides it
// (plumbo_sdl on Linux, plumbo_win32 on Windows); tests and measurements ask
// for the headless one, and so link neither X11 nor anything that starts
// SDL's video.
#include <memory>
#include <utility>

#include "platform/backend/headless/HeadlessBackend.h"

enum class TBackendKind {
  Display,   // the real display: SDL2 on X11 (or Wayland), Windows' own windows
  Headless,  // a virtual screen, input queue and clock
};

// The real display, from the display library the program links. Raises
// Exception when none can be opened.
std::unique_ptr<TBackend> CreateDisplayBackend();

// The headless backend takes the virtual screen's size, if given, and is
// returned as itself, since a test drives it.
template <TBackendKind Kind, class... TArgs>
auto CreateBackend(TArgs&&... args) {
  if constexpr (Kind == TBackendKind::Display)
    return CreateDisplayBackend(std::forward<TArgs>(args)...);
  else
    return std::make_unique<THeadlessBackend>(std::forward<TArgs>(args)...);
}
