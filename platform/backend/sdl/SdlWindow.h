#pragma once
// One top-level window of the game through SDL: a borderless window shaped on
// X11, painted from the form's back buffer at the display's scale, moved by its
// surface by the window manager or, without one that can, by the backend.
#include <SDL2/SDL.h>

#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/sdl/PointerImages.h"
#include "platform/backend/sdl/Scale.h"
#include "platform/backend/sdl/X11Support.h"

class TSdlWindow : public TNativeWindow {
 public:
  TSdlWindow(TPointerImages& pointer, SDL_Surface* const& icon, TScale scale, TX11Typing& typing)
      : FPointer(pointer), FIcon(icon), FScale(scale), FTyping(typing) {}
  ~TSdlWindow() override;
  TSdlWindow(const TSdlWindow&) = delete;
  TSdlWindow& operator=(const TSdlWindow&) = delete;

  int Id() const override { return FWindow ? int(SDL_GetWindowID(FWindow)) : -FTempId; }
  SDL_Window* Handle() const { return FWindow; }

  void SetTitle(const std::string& title) override;
  void SetBounds(const TRect& bounds, bool placed) override;
  TPoint Position() override;
  // In screen pixels.
  TPoint ScreenPosition() const;
  const TScale& Scale() const { return FScale; }
  void Show() override;
  void Hide() override;
  void SetRoundShape(int w, int h, int corner) override;
  void SetOwner(TNativeWindow& owner) override;
  void SetHitTest(THitTest hitTest) override;
  void Present(const TBitmap& buffer, const std::vector<TRect>& rects) override;
  void Focus() override;
  void SetCursor(TCursor cursor) override { FPointer.Show(cursor); }
  bool PointerPosition(TPoint& at) override;
  void RestoreAndRaise() override;

  // The window of an SDL window id; null for none of ours.
  static TSdlWindow* Of(Uint32 windowId);
  // At X, Y of the window in screen pixels.
  bool Draggable(int x, int y) const { return DraggableAtScreen(FHitTest, FScale, x, y); }
  // Asked again when the pointer or the keyboard comes to the window: a window
  // manager may have started or ended since.
  void CheckWindowManager();

  int FTempId = 0;

 private:
  static constexpr const char* DataName = "TSdlWindow";

  void Create();
  // A press on the surface is the window manager's to move the window; with no
  // manager that can, the press comes through and the backend moves it.
  static SDL_HitTestResult HitTestThunk(SDL_Window*, const SDL_Point* p, void* self);

  TPointerImages& FPointer;
  SDL_Surface* const& FIcon;
  SDL_Window* FWindow = nullptr;
  SDL_Window* FOwner = nullptr;  // a dialog's window
  std::string FTitle;
  TRect FBounds;
  bool FPlaced = false;
  THitTest FHitTest;
  bool FManagerMoves = false;
  TScale FScale;
  TX11Typing& FTyping;
};
