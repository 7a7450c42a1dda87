/*
 * Creates an SDL window lazily and keeps it in step with the state the setters leave behind.
 * Title, bounds, owner and hit test are stored first and passed on at once only if the window
 * exists; otherwise Create applies them when Show or SetRoundShape first needs a window. Callers
 * work in unscaled window pixels, and FScale converts to and from screen pixels at each SDL call.
 * Painting goes from the form's buffer through the window surface, while X11-specific work is left
 * to the X11Support functions.
 */
#include "platform/backend/sdl/SdlWindow.h"

#include <algorithm>

#include "platform/os/Codepage.h"
#include "platform/os/Errors.h"
#include "platform/gfx/Region.h"
#include "platform/backend/sdl/X11Support.h"

TSdlWindow::~TSdlWindow() {
  if (!FWindow) return;
  // The input context names this window as its client, so it is dropped while the window still
  // exists.
  FTyping.Follow(nullptr);  // typing follows again at the loop's next turn, where it still goes
  SDL_DestroyWindow(FWindow);
}

void TSdlWindow::SetTitle(const std::string& title) {
  FTitle = Cp1252ToUtf8(title);
  if (FWindow) SDL_SetWindowTitle(FWindow, FTitle.c_str());
}

void TSdlWindow::SetBounds(const TRect& bounds, bool placed) {
  FBounds = bounds;
  FPlaced = placed;
  if (!FWindow) return;
  // A window that stays where it is keeps its exact place on the screen
  // (which may lie between two window pixels).
  if (placed && Position() != TPoint{bounds.Left, bounds.Top})
    SDL_SetWindowPosition(FWindow, FScale.Up(bounds.Left), FScale.Up(bounds.Top));
  int w, h;
  SDL_GetWindowSize(FWindow, &w, &h);
  if (w != FScale.Up(bounds.Width()) || h != FScale.Up(bounds.Height()))
    SDL_SetWindowSize(FWindow, FScale.Up(bounds.Width()), FScale.Up(bounds.Height()));
}

// Once the window exists, SDL is asked instead of FBounds, because a window manager may have moved
// it since SetBounds.
TPoint TSdlWindow::Position() {
  if (!FWindow) return {FBounds.Left, FBounds.Top};
  const TPoint at = ScreenPosition();
  return {FScale.Down(at.X), FScale.Down(at.Y)};
}

// Needs an existing window; both callers check FWindow first.
TPoint TSdlWindow::ScreenPosition() const {
  int x, y;
  SDL_GetWindowPosition(FWindow, &x, &y);
  return {x, y};
}

void TSdlWindow::Show() {
  Create();
  SDL_ShowWindow(FWindow);
  SDL_RaiseWindow(FWindow);
  SDL_SetWindowInputFocus(FWindow);  // a window being shown receives the keyboard focus
}

void TSdlWindow::Hide() {
  if (FWindow) SDL_HideWindow(FWindow);
}

void TSdlWindow::SetRoundShape(int w, int h, int corner) {
  Create();
  // Without the shape extension the corners stay square.
  ShapeWindow(FWindow, Enlarged(RoundRectSpans(w, h, corner), FScale.F));
}

void TSdlWindow::SetOwner(TNativeWindow& owner) {
  // The handle is read once, here: an owner not yet created gives null, and then neither this call
  // nor Create makes the dialog link.
  FOwner = static_cast<TSdlWindow&>(owner).Handle();
  if (FWindow && FOwner) MakeDialogOf(FWindow, FOwner);
}

void TSdlWindow::SetHitTest(THitTest hitTest) {
  FHitTest = std::move(hitTest);
  if (FWindow) SDL_SetWindowHitTest(FWindow, HitTestThunk, this);
}

// Clips, enlarges and converts each rectangle into the window surface, then shows them all in one
// update. With f = 2, a rectangle from (10, 5) to (30, 15) becomes a 40 x 20 block written at row
// 20 / 2 = 10, byte 20 * 4 = 80 of the surface.
void TSdlWindow::Present(const TBitmap& buffer, const std::vector<TRect>& rects) {
  if (!FWindow) return;
  SDL_Surface* s = SDL_GetWindowSurface(FWindow);
  if (!s) return;
  const int f = FScale.F;
  std::vector<SDL_Rect> out;
  std::vector<std::uint32_t> block;
  // Window and buffer may differ in size, so rectangles are cut to what both hold, in window
  // pixels.
  const TRect limit =
      TRect{0, 0, FScale.Down(s->w), FScale.Down(s->h)}.Intersect({0, 0, buffer.Width(), buffer.Height()});
  SDL_LockSurface(s);
  for (const TRect& r0 : rects) {
    const TRect r = r0.Intersect(limit);
    if (r.IsEmpty()) continue;
    const std::uint32_t* src = buffer.ScanLine(r.Top) + r.Left;
    // Strides here count pixels; SDL_ConvertPixels takes bytes, hence the stride * 4 below.
    int stride = buffer.Width();
    if (f > 1) {  // each window pixel a block of f x f screen pixels
      block = Enlarged(src, stride, r.Width(), r.Height(), f);
      src = block.data();
      stride = r.Width() * f;
    }
    auto* dst = static_cast<std::uint8_t*>(s->pixels) + std::size_t(r.Top * f) * std::size_t(s->pitch) +
                std::size_t(r.Left * f) * 4;
    // Our pixels are XRGB8888, the window surface's usual format on X11.
    SDL_ConvertPixels(r.Width() * f, r.Height() * f, SDL_PIXELFORMAT_RGB888, src, stride * 4, s->format->format,
                      dst, s->pitch);
    out.push_back({r.Left * f, r.Top * f, r.Width() * f, r.Height() * f});
  }
  SDL_UnlockSurface(s);
  if (!out.empty()) SDL_UpdateWindowSurfaceRects(FWindow, out.data(), int(out.size()));
}

void TSdlWindow::Focus() {
  if (!FWindow) return;
  SDL_RaiseWindow(FWindow);
  SDL_SetWindowInputFocus(FWindow);
}

// Leaves `at` unchanged when it returns false. The right and bottom edges lie outside: with the
// origin at 100 and a width of 200, x = 299 is in and 300 is out.
bool TSdlWindow::PointerPosition(TPoint& at) {
  int x, y, w, h;
  bool held;
  if (!FWindow || !(SDL_GetWindowFlags(FWindow) & SDL_WINDOW_SHOWN) || !PointerOnScreen(FWindow, x, y, held))
    return false;
  const TPoint origin = ScreenPosition();
  SDL_GetWindowSize(FWindow, &w, &h);
  if (x < origin.X || y < origin.Y || x >= origin.X + w || y >= origin.Y + h) return false;
  at = {FScale.Down(x - origin.X), FScale.Down(y - origin.Y)};
  return true;
}

void TSdlWindow::RestoreAndRaise() {
  // On X11 the window is mapped, raised and activated there already.
  if (!FWindow || BringBack(FWindow)) return;
  // Reached only when BringBack found no X11 display behind the window.
  if (SDL_GetWindowFlags(FWindow) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(FWindow);
  SDL_RaiseWindow(FWindow);
}

TSdlWindow* TSdlWindow::Of(Uint32 windowId) {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  return w ? static_cast<TSdlWindow*>(SDL_GetWindowData(w, DataName)) : nullptr;
}

void TSdlWindow::CheckWindowManager() {
  // The answer is kept because asking takes round trips to the X server, too slow for each hit
  // test.
  if (FWindow) FManagerMoves = WindowManagerMoves(FWindow);
}

void TSdlWindow::Create() {
  if (FWindow) return;
  const int x = FPlaced ? FScale.Up(FBounds.Left) : int(SDL_WINDOWPOS_UNDEFINED);
  const int y = FPlaced ? FScale.Up(FBounds.Top) : int(SDL_WINDOWPOS_UNDEFINED);
  // Empty bounds still give a window of at least one window pixel. It starts hidden so that icon,
  // hints and owner are set before it first appears.
  FWindow = SDL_CreateWindow(FTitle.c_str(), x, y, FScale.Up(std::max(FBounds.Width(), 1)),
                             FScale.Up(std::max(FBounds.Height(), 1)),
                             SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  if (!FWindow) throw Exception(std::string("Cannot create a window: ") + SDL_GetError());
  // Of() finds its way back from an SDL window id through this pointer.
  SDL_SetWindowData(FWindow, DataName, this);
  if (FIcon) SDL_SetWindowIcon(FWindow, FIcon);
  KeepUndecorated(FWindow);
  if (FOwner) MakeDialogOf(FWindow, FOwner);
  CheckWindowManager();
  if (FHitTest) SDL_SetWindowHitTest(FWindow, HitTestThunk, this);
}

SDL_HitTestResult TSdlWindow::HitTestThunk(SDL_Window*, const SDL_Point* p, void* self) {
  auto* w = static_cast<TSdlWindow*>(self);
  // SDL gives the point in screen pixels, as Draggable expects, so nothing is scaled here.
  return w->FManagerMoves && w->Draggable(p->x, p->y) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}
