#pragma once
#include <SDL2/SDL.h>

#include <optional>

#include "platform/backend/Backend.h"  // TCursor

// The pointer's pictures. SDL shows one picture over all of a program's windows.
class TPointerImages {
 public:
  TPointerImages() = default;
  TPointerImages(const TPointerImages&) = delete;
  TPointerImages& operator=(const TPointerImages&) = delete;
  ~TPointerImages() {
    if (FHand) SDL_FreeCursor(FHand);
    if (FArrow) SDL_FreeCursor(FArrow);
  }
  void Show(TCursor cursor) {
    if (cursor == FShown) return;
    // The arrow by name: SDL's default picture is the X server's own, a cross
    // on a desktop that set none.
    SDL_Cursor*& made = cursor == TCursor::crHandPoint ? FHand : FArrow;
    if (!made)
      made = SDL_CreateSystemCursor(cursor == TCursor::crHandPoint ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
    SDL_SetCursor(made ? made : SDL_GetDefaultCursor());  // without it, the default picture
    FShown = cursor;
  }

 private:
  SDL_Cursor* FHand = nullptr;
  SDL_Cursor* FArrow = nullptr;
  std::optional<TCursor> FShown;  // none yet: the first window shows one
};
