#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/Backends.h"

#include <SDL2/SDL.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/os/Codepage.h"
#include "platform/os/EndSignals.h"
#include "platform/os/Errors.h"
#include "platform/os/System.h"
#include "platform/backend/sdl/Keymap.h"
#include "platform/backend/sdl/PointerImages.h"
#include "platform/backend/sdl/Scale.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/backend/sdl/X11Support.h"

namespace {

TShiftState ShiftOf(Uint16 mod) {
  TShiftState s = 0;
  if (mod & KMOD_SHIFT) s |= ssShift;
  if (mod & KMOD_CTRL) s |= ssCtrl;
  if (mod & KMOD_ALT) s |= ssAlt;
  return s;
}

TMouseButton ButtonOf(Uint8 b) {
  return b == SDL_BUTTON_RIGHT ? TMouseButton::mbRight : b == SDL_BUTTON_MIDDLE ? TMouseButton::mbMiddle
                                                                                : TMouseButton::mbLeft;
}

bool Set(const char* value) { return value && *value; }

// Why no display could be opened, in words a player can act on (SDL's own,
// "x11,wayland not available", says no more than that).
Exception NoDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!Set(x) && !Set(wayland))
    return Exception("Cannot open the display: DISPLAY is not set; start Plumbo from a desktop session.");
  return Exception("Cannot open the display " + std::string(Set(x) ? x : wayland) +
                   ": no display server answers there.");
}

class TSdlBackend : public TBackend {
 public:
  TSdlBackend() {
    // The window surface goes to the X server by shared memory, with no OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The click that brings a window to the front also presses what it lands
    // on, as on the original platform; SDL would drop it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Only a real display will do, and Wayland only where the session has one
    // (its library would print a complaint of its own otherwise).
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, Set(std::getenv("WAYLAND_DISPLAY")) ? "x11,wayland" : "x11",
                            SDL_HINT_DEFAULT);
    // The end signals are ours (SDL would take SIGTERM and SIGINT only, and
    // wake no wait of ours for them): each becomes a quit event all the same.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    CatchEndSignals();
    // Nothing to ask for without a display's name (and the Wayland library
    // would print a complaint of its own about the environment).
    if (!Set(std::getenv("DISPLAY")) && !Set(std::getenv("WAYLAND_DISPLAY"))) throw NoDisplay();
    {
      const TInputMethodLater later;
      if (SDL_Init(SDL_INIT_VIDEO) != 0) throw NoDisplay();
    }
    // Without a display SDL falls back to drawing nowhere; a game nobody can
    // see would still hold the one-copy lock, so that is an error here.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
      SDL_Quit();
      throw NoDisplay();
    }
    if (driver == "x11") {
      SurviveXErrors();
      // A lost display is an end nobody asked for: 1 even when all was saved.
      OnDisplayLoss([this] { return OnDisplayLost ? std::max(OnDisplayLost(), 1) : 1; });
    }
    // On X11 the text comes from our own input method (see SetTextWindow).
    if (driver == "x11")
      SDL_StopTextInput();
    else
      SDL_StartTextInput();
    const char* scale = std::getenv("PLUMBO_SCALE");
    if (Set(scale) && !IsScaleSetting(scale))
      ConsoleError("PLUMBO_SCALE=" + std::string(scale) + " is not a whole number from 1 to 8; the screen's dpi decides.");
    FScale.F = ScaleFactorOf(scale, driver == "x11" ? DpiOfResources(DisplayResources()) : 0);
    // The raw key presses, for the layout group each one was typed in.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  ~TSdlBackend() override {
    FTyping.Close();
    FPointer.reset();
    if (FIcon) SDL_FreeSurface(FIcon);
    SDL_Quit();
  }

  std::string Name() const override { return "SDL2 and fontconfig"; }

  std::unique_ptr<TNativeWindow> CreateNativeWindow() override {
    return std::make_unique<TSdlWindow>(*FPointer, FIcon, FScale, FTyping);
  }

  void SetTextWindow(int windowId) override {
    FTextWindow = windowId;
    FTyping.Follow(windowId > 0 ? SDL_GetWindowFromID(Uint32(windowId)) : nullptr);
  }

  void SetIcon(const TBitmap& picture, const std::vector<std::uint8_t>& alpha) override {
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, picture.Width(), picture.Height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;  // the desktop's own picture will do
    for (int y = 0; y < picture.Height(); ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(icon->pixels) + std::size_t(y) * icon->pitch);
      for (int x = 0; x < picture.Width(); ++x) row[x] = picture.PixelWithAlpha(x, y, alpha);
    }
    if (FIcon) SDL_FreeSurface(FIcon);
    FIcon = icon;
  }

  std::int64_t NowMs() override { return std::int64_t(SDL_GetTicks64()); }

  std::unique_ptr<TAudioDevice> OpenAudio(TAudioSource& source) override { return OpenSdlAudio(source); }
  TKeyRepeatRate KeyRepeat() override {
    if (!FDisplay) FDisplay = AnyDisplay();
    TKeyRepeatRate rate;
    if (FDisplay) KeyboardRepeat(FDisplay, rate.Delay, rate.Interval);
    return rate;
  }

  TSize ScreenSize() override {
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) != 0) return {1024, 768};
    return {FScale.Down(m.w), FScale.Down(m.h)};
  }

  std::vector<TRect> Screens() override {
    std::vector<TRect> all;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect r;
      if (SDL_GetDisplayBounds(i, &r) == 0)
        all.push_back({FScale.Down(r.x), FScale.Down(r.y), FScale.Down(r.x + r.w), FScale.Down(r.y + r.h)});
    }
    if (all.empty()) all = TBackend::Screens();
    return all;
  }

  bool WaitEvent(TInputEvent& event, std::int64_t deadline) override {
    for (;;) {
      if (TakeEndSignal()) {
        event = TInputEvent(TEventKind::Quit);
        return true;
      }
      if (TakeTyped(event)) return true;
      SDL_Event e;
      if (deadline >= 0 && NowMs() >= deadline && !FirstWindow()) {
        // A look with no window yet (the background picture lets pending
        // messages run after each of its rows, before the first window
        // shows): nothing the display sends is for us yet, and reading it
        // costs several system calls a look.
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
          if (Translate(e, event)) return true;
        return false;
      }
      while (SDL_PollEvent(&e)) {
        if (!MoveByHand(e) && Translate(e, event)) return true;
        if (TakeTyped(event)) return true;
      }
      FollowPointer();
      // With no timer to end the wait, nothing may be left waiting behind it:
      // a move queued for a window that follows the pointer, or events Xlib
      // read while asking where the pointer is (the socket tells of no more).
      if (!FDisplay) FDisplay = AnyDisplay();
      if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) continue;
      if (FDisplay && EventsQueued(FDisplay)) continue;
      const std::int64_t now = NowMs();
      if (deadline >= 0 && now >= deadline) return false;
      const std::int64_t wait = deadline < 0 ? -1 : std::min<std::int64_t>(deadline - now, 1 << 30);
      // Sleep until the X server has something for us or the deadline comes:
      // no polling, so an idle game costs nothing.
      if (FDisplay) {
        // The display, the end signals, and the idle work (a second copy's request).
        pollfd p[3] = {{FlushDisplay(FDisplay), POLLIN, 0}, {EndSignalFd(), POLLIN, 0}, {int(IdleSource), POLLIN, 0}};
        if (::poll(p, 3, int(wait)) > 0 && (p[2].revents & POLLIN)) return false;
      } else {
        // No descriptor to wait on here: an end signal is seen within 100 ms.
        const int ms = int(std::min<std::int64_t>(wait < 0 ? 100 : wait, 100));
        if (SDL_WaitEventTimeout(&e, ms) && Translate(e, event)) return true;
      }
    }
  }

 private:
  static SDL_Window* FirstWindow() {
    for (Uint32 id = 1; id < 256; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
  }

  // The X connection, found through whichever window exists (all share it).
  static void* AnyDisplay() {
    SDL_Window* w = FirstWindow();
    return w ? DisplayOf(w) : nullptr;
  }

  int ScaleFactor() override { return FScale.F; }

  void* FDisplay = nullptr;
  TScale FScale;
  TX11Typing FTyping;
  int FTextWindow = 0;
  // What the last key press typed, in the Western code page; it follows the
  // press's own key event, as SDL's text would.
  std::string FTyped;
  bool FTypedAfterKey = false;

  bool TakeTyped(TInputEvent& out) {
    if (FTyped.empty() || FTypedAfterKey) return false;
    out = TInputEvent(TEventKind::Text);
    out.WindowId = FTextWindow;
    out.Text = std::move(FTyped);
    FTyped.clear();
    return true;
  }
  std::unique_ptr<TPointerImages> FPointer = std::make_unique<TPointerImages>();
  SDL_Surface* FIcon = nullptr;

  // Moving a window by its surface where no window manager does it: from the
  // press to the release the window follows the pointer. True for the events
  // this takes.
  bool MoveByHand(const SDL_Event& e) {
    int x, y;
    bool held;
    switch (e.type) {
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_ENTER || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          if (TSdlWindow* w = TSdlWindow::Of(e.window.windowID)) w->CheckWindowManager();
        return false;
      case SDL_MOUSEBUTTONDOWN: {
        TSdlWindow* w = TSdlWindow::Of(e.button.windowID);
        if (FDragging || e.button.button != SDL_BUTTON_LEFT || !w || !w->Draggable(e.button.x, e.button.y) ||
            !PointerOnScreen(w->Handle(), x, y, held))
          return false;
        const TPoint at = w->ScreenPosition();
        FDragWindow = e.button.windowID;
        FDragOffset = {x - at.X, y - at.Y};
        FDragging = true;
        return true;
      }
      case SDL_MOUSEMOTION: return FDragging;
      case SDL_MOUSEBUTTONUP:
        if (!FDragging || e.button.button != SDL_BUTTON_LEFT) return FDragging;
        FDragging = false;
        return true;
      default: return false;
    }
  }
  // After the events that woke the loop: SDL reports no motion that leaves the
  // pointer where it was in the window, which is every motion of a window that
  // follows it, and its own idea of the pointer's place on the screen can be
  // old; so the server is asked.
  void FollowPointer() {
    if (!FDragging) return;
    int x, y;
    bool held = false;
    TSdlWindow* w = TSdlWindow::Of(FDragWindow);
    if (!w || !PointerOnScreen(w->Handle(), x, y, held) || !held) {  // the window or the release was lost
      FDragging = false;
      return;
    }
    const TPoint at = w->ScreenPosition();
    if (at.X == x - FDragOffset.X && at.Y == y - FDragOffset.Y) return;
    SDL_SetWindowPosition(w->Handle(), x - FDragOffset.X, y - FDragOffset.Y);
    // SDL tells of no move it made itself; the form must know its new place.
    const TPoint now = w->ScreenPosition();
    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.windowID = FDragWindow;
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    moved.window.data1 = now.X;
    moved.window.data2 = now.Y;
    SDL_PushEvent(&moved);
  }
  bool FDragging = false;
  Uint32 FDragWindow = 0;
  TPoint FDragOffset;

  // The keysym of the X event behind the key event that follows it: SDL queues
  // each raw event before the events it makes of it.
  std::optional<std::uint32_t> FPressed;
  // The keys held down, by place, with the code their press had.
  std::map<int, std::uint16_t> FDownKeys;

  bool Translate(const SDL_Event& e, TInputEvent& out) {
    out = TInputEvent{};
    switch (e.type) {
      case SDL_SYSWMEVENT: {
        std::uint32_t keysym = 0;
        FPressed.reset();
        if (PressedKeysym(*e.syswm.msg, keysym)) FPressed = keysym;
        const std::string typed = Utf8ToCp1252(FTyping.Typed(*e.syswm.msg));
        if (typed.empty()) return false;
        FTyped += typed;
        // SDL queues a press's key event right behind its raw event, if it makes one.
        SDL_Event next;
        FTypedAfterKey =
            SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_KEYDOWN;
        return false;
      }
      case SDL_KEYDOWN: {
        FTypedAfterKey = false;
        out.Kind = TEventKind::KeyDown;
        out.WindowId = int(e.key.windowID);
        // Where no raw press came before (another display system, a key SDL
        // makes up), SDL's keycode tells.
        const TKeySymbol symbol = FPressed ? KeySymbolOfKeysym(*FPressed) : KeySymbolOfKeycode(e.key.keysym.sym);
        FPressed.reset();
        out.Key = VirtualKeyOf(e.key.keysym.scancode, symbol, e.key.keysym.mod & KMOD_NUM);
        out.Shift = ShiftOf(e.key.keysym.mod);
        out.Repeat = e.key.repeat != 0;
        // The release names the key as its press did, whatever the layout is by then.
        if (out.Key != 0) FDownKeys[e.key.keysym.scancode] = out.Key;
        return out.Key != 0;
      }
      case SDL_KEYUP: {
        FPressed.reset();
        const auto down = FDownKeys.find(e.key.keysym.scancode);
        if (down == FDownKeys.end()) return false;
        out.Kind = TEventKind::KeyUp;
        out.WindowId = int(e.key.windowID);
        out.Key = down->second;
        out.Shift = ShiftOf(e.key.keysym.mod);
        FDownKeys.erase(down);
        return true;
      }
      case SDL_TEXTINPUT:
        out.Kind = TEventKind::Text;
        out.WindowId = int(e.text.windowID);
        out.Text = Utf8ToCp1252(e.text.text);
        return !out.Text.empty();
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.Kind = e.type == SDL_MOUSEBUTTONDOWN ? TEventKind::MouseDown : TEventKind::MouseUp;
        out.WindowId = int(e.button.windowID);
        out.X = FScale.Down(e.button.x);
        out.Y = FScale.Down(e.button.y);
        out.Button = ButtonOf(e.button.button);
        out.Shift = ShiftOf(SDL_GetModState());
        return true;
      case SDL_MOUSEMOTION:
        out.Kind = TEventKind::MouseMove;
        out.WindowId = int(e.motion.windowID);
        out.X = FScale.Down(e.motion.x);
        out.Y = FScale.Down(e.motion.y);
        return true;
      case SDL_MOUSEWHEEL:
        out.Kind = TEventKind::MouseWheel;
        out.WindowId = int(e.wheel.windowID);
        out.Wheel = e.wheel.y;
        return true;
      case SDL_WINDOWEVENT:
        out.WindowId = int(e.window.windowID);
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: out.Kind = TEventKind::Close; return true;
          case SDL_WINDOWEVENT_EXPOSED: out.Kind = TEventKind::Expose; return true;
          case SDL_WINDOWEVENT_FOCUS_GAINED: out.Kind = TEventKind::Activated; return true;
          // Minimised, or unmapped by whoever else: out of sight.
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: out.Kind = TEventKind::Minimized; return true;
          case SDL_WINDOWEVENT_MOVED:
            out.Kind = TEventKind::Moved;
            out.X = FScale.Down(e.window.data1);
            out.Y = FScale.Down(e.window.data2);
            return true;
          default: return false;
        }
      case SDL_QUIT:  // the session is ending, or the process was asked to stop
        out.Kind = TEventKind::Quit;
        return true;
      default: return false;
    }
  }
};

}  // namespace

std::unique_ptr<TBackend> CreateSdlBackend() { return std::make_unique<TSdlBackend>(); }

std::unique_ptr<TBackend> CreateDisplayBackend() { return CreateSdlBackend(); }
