#pragma once
// The one place a backend is chosen. The choice is made when the program is
// built: the game asks for the display and links the SDL backend (plumbo_sdl);
// tests and measurements ask for the headless one, and so link neither X11 nor
// anything that starts SDL's video.
#include <memory>
#include <utility>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"

enum class TBackendKind {
  Display,   // the real display: SDL2 on X11 (or Wayland)
  Headless,  // a virtual screen, input queue and clock
};

// The display raises Exception when none can be opened; the headless backend
// takes the virtual screen's size, if given, and is returned as itself, since
// a test drives it.
template <TBackendKind Kind, class... TArgs>
auto CreateBackend(TArgs&&... args) {
  if constexpr (Kind == TBackendKind::Display)
    return CreateSdlBackend(std::forward<TArgs>(args)...);
  else
    return std::make_unique<THeadlessBackend>(std::forward<TArgs>(args)...);
}
