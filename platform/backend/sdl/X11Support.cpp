#include "platform/backend/sdl/X11Support.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include "platform/backend/sdl/Keymap.h"
#include "platform/os/System.h"

namespace {
// The X connection and window behind an SDL window; null where the display is not X11.
Display* X11DisplayOf(SDL_Window* window, Window* xwindow = nullptr) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  if (xwindow) *xwindow = info.info.x11.window;
  return info.info.x11.display;
}
}  // namespace

bool ShapeWindow(SDL_Window* window, const std::vector<TSpan>& spans) {
  Window w;
  Display* d = X11DisplayOf(window, &w);
  if (!d) return false;
  int event, error;
  if (!XShapeQueryExtension(d, &event, &error)) return false;
  std::vector<XRectangle> rects;
  rects.reserve(spans.size());
  for (const TSpan& s : spans) rects.push_back({short(s.Left), short(s.Y), (unsigned short)(s.Right - s.Left), 1});
  XShapeCombineRectangles(d, w, ShapeBounding, 0, 0, rects.data(), int(rects.size()), ShapeSet, YXBanded);
  XFlush(d);
  return true;
}

namespace {
int ReportXError(Display* display, XErrorEvent* e) {
  char text[256] = "";
  XGetErrorText(display, e->error_code, text, sizeof text);
  std::fprintf(stderr, "plumbo: X error ignored: %s (request %d, resource 0x%lx)\n", text, e->request_code,
               e->resourceid);
  return 0;
}
std::function<int()> LastWords;

int DisplayLost(Display* display) {
  // No Xlib call from here on: the connection is gone. The save comes first:
  // whatever happens to the report must not cost it.
  const std::string name = display ? DisplayString(display) : "";
  static bool once = false;  // a second loss while saving must not save twice
  std::exception_ptr failure;
  int code = 1;
  if (!once && LastWords) {
    once = true;
    try {
      code = LastWords();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  ConsoleError("the display " + name + " went away; the game ends.");
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      ConsoleError(e);
    } catch (...) {
      ConsoleError("an unknown error while ending");
    }
  }
  std::fflush(nullptr);
  // Not exit(): destructors and atexit handlers would reach for the display.
  ::_exit(failure ? 1 : code);
}
}  // namespace

void OnDisplayLoss(std::function<int()> lastWords) {
  LastWords = std::move(lastWords);
  XSetIOErrorHandler(DisplayLost);
}

void SurviveXErrors() { XSetErrorHandler(ReportXError); }

void* DisplayOf(SDL_Window* window) { return X11DisplayOf(window); }

bool EventsQueued(void* display) { return XEventsQueued(static_cast<Display*>(display), QueuedAlready) > 0; }

int FlushDisplay(void* display) {
  Display* d = static_cast<Display*>(display);
  XFlush(d);
  return ConnectionNumber(d);
}

namespace {
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The single 32-bit value of a window's property of this type; false if it
// has none, or if the window is gone.
bool PropertyValue(Display* d, Window w, Atom property, Atom type, unsigned long& value) {
  Atom got;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  const bool found =
      XGetWindowProperty(d, w, property, 0, 1, False, type, &got, &format, &count, &after, &data) == Success &&
      data && got == type && format == 32 && count == 1;
  if (found) value = *reinterpret_cast<unsigned long*>(data);
  if (data) XFree(data);
  return found;
}

// The window a WINDOW property names; 0 if none.
Window WindowProperty(Display* d, Window w, Atom property) {
  unsigned long value = 0;
  return PropertyValue(d, w, property, XA_WINDOW, value) ? Window(value) : 0;
}

// A number a window manager keeps on a window; -1 for none.
long CardinalProperty(Display* d, Window w, const char* name) {
  const Atom property = XInternAtom(d, name, True);
  unsigned long value = 0;
  return property != 0 && PropertyValue(d, w, property, XA_CARDINAL, value) ? long(value & 0xFFFFFFFFul) : -1;
}

// Asks the window manager, as a pager does, for something about window `w`.
void AskManager(Display* d, Window w, const char* request, long first, long second) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, request, False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = first;
  e.xclient.data.l[1] = second;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}
}  // namespace

bool WindowManagerMoves(SDL_Window* window) {
  Display* d = X11DisplayOf(window);
  if (!d) return false;
  const Window root = DefaultRootWindow(d);
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  const Atom supported = XInternAtom(d, "_NET_SUPPORTED", True);
  const Atom moveResize = XInternAtom(d, "_NET_WM_MOVERESIZE", True);
  if (check == 0 || supported == 0 || moveResize == 0) return false;
  const Window wm = WindowProperty(d, root, check);
  if (!wm) return false;
  // A manager that has ended leaves the root's property behind; its own window,
  // which names itself, is gone with it. Asking a gone window is no error here.
  XSync(d, False);
  XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  const Window self = WindowProperty(d, wm, check);
  XSync(d, False);
  XSetErrorHandler(previous);
  if (self != wm) return false;

  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(d, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == moveResize;
  }
  if (data) XFree(data);
  return found;
}

bool BringBack(SDL_Window* window) {
  Window w;
  Display* d = X11DisplayOf(window, &w);
  if (!d) return false;
  // A minimised window asks to be mapped (a manager makes it normal again, no
  // manager maps it at once); the activation also ends "show the desktop".
  XMapRaised(d, w);
  // On another virtual desktop a manager would at most mark it: the game comes
  // to the desktop the player is on (0xFFFFFFFF is "on every desktop").
  const long here = CardinalProperty(d, DefaultRootWindow(d), "_NET_CURRENT_DESKTOP");
  const long there = CardinalProperty(d, w, "_NET_WM_DESKTOP");
  if (here >= 0 && there >= 0 && there != 0xFFFFFFFFl && there != here)
    AskManager(d, w, "_NET_WM_DESKTOP", here, 2);
  // Source 2: a direct action of the user, who has just started the game again.
  AskManager(d, w, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
  XFlush(d);
  return true;
}

void KeepUndecorated(SDL_Window* window) {
  Window w;
  Display* d = X11DisplayOf(window, &w);
  if (!d) return;
  // The Motif hints every manager reads: flags = decorations given, decorations = none.
  const long hints[5] = {2, 0, 0, 0, 0};
  const Atom motif = XInternAtom(d, "_MOTIF_WM_HINTS", False);
  XChangeProperty(d, w, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
  // SDL's stand-in when no manager had named those hints yet: "transient for the
  // root", which managers take as a dialog of every window of the program.
  Window owner = 0;
  if (XGetTransientForHint(d, w, &owner) && owner == DefaultRootWindow(d)) XDeleteProperty(d, w, XA_WM_TRANSIENT_FOR);
  XFlush(d);
}

void MakeDialogOf(SDL_Window* window, SDL_Window* owner) {
  Window w, o;
  Display* d = X11DisplayOf(window, &w);
  if (!d || !X11DisplayOf(owner, &o)) return;
  XSetTransientForHint(d, w, o);
  const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
  const Atom dialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(d, w, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
  XFlush(d);
}

void KeyboardRepeat(void* display, int& delay, int& interval) {
  auto* d = static_cast<Display*>(display);
  unsigned first = 0, every = 0;
  if (!XkbGetAutoRepeatRate(d, XkbUseCoreKbd, &first, &every)) return;
  delay = int(first);
  interval = int(every);
  // Repeating switched off (xset r off): the keys act once.
  if (XkbDescPtr keyboard = XkbAllocKeyboard()) {
    if (XkbGetControls(d, XkbControlsEnabledMask, keyboard) == Success && keyboard->ctrls &&
        !(keyboard->ctrls->enabled_ctrls & XkbRepeatKeysMask))
      delay = -1;
    XkbFreeKeyboard(keyboard, XkbAllComponentsMask, True);
  }
}

bool PointerOnScreen(SDL_Window* window, int& x, int& y, bool& leftHeld) {
  Display* d = X11DisplayOf(window);
  if (!d) return false;
  Window root, child;
  int wx, wy;
  unsigned mask = 0;
  if (!XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask)) return false;
  leftHeld = (mask & Button1Mask) != 0;
  return true;
}

bool PressedKeysym(const SDL_SysWMmsg& message, std::uint32_t& keysym) {
  if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != KeyPress) return false;
  const XKeyEvent& key = message.msg.x11.event.xkey;
  // The group alone: the symbol of the key's first level, as its label shows it.
  const unsigned groupOnly = GroupOnlyState(key.state);
  unsigned modsUsed = 0;
  KeySym sym = NoSymbol;
  if (!XkbLookupKeySym(key.display, KeyCode(key.keycode), groupOnly, &modsUsed, &sym)) return false;
  keysym = std::uint32_t(sym);
  return sym != NoSymbol;
}

std::string DisplayResources() {
  // A connection of our own for a moment: SDL's is reached only through a window.
  Display* d = XOpenDisplay(nullptr);
  if (!d) return "";
  const char* resources = XResourceManagerString(d);
  std::string text = resources ? resources : "";
  XCloseDisplay(d);
  return text;
}

namespace {
// An input method by this name is nowhere: the search for it ends at once.
constexpr const char* MethodOpenedLater = "@im=plumbo-opens-it-later";
}  // namespace

TInputMethodLater::TInputMethodLater() {
  if (const char* was = std::getenv("XMODIFIERS")) {
    FWasSet = true;
    FWas = was;
  }
  ::setenv("XMODIFIERS", MethodOpenedLater, 1);
}

TInputMethodLater::~TInputMethodLater() {
  if (FWasSet)
    ::setenv("XMODIFIERS", FWas.c_str(), 1);
  else
    ::unsetenv("XMODIFIERS");
}

namespace {
XIM OpenInputMethod(Display* d) {
  // As SDL would have opened it: in the user's locale, with the method
  // XMODIFIERS names, but none of IBus's or Fcitx's (their XIM side sends the
  // keys it filtered once more).
  const char* named = std::getenv("XMODIFIERS");
  const bool busOnly = named && (std::strstr(named, "@im=ibus") || std::strstr(named, "@im=fcitx"));
  const char* locale = std::setlocale(LC_ALL, nullptr);
  const std::string oldLocale = locale ? locale : "C";
  const char* modifiers = XSetLocaleModifiers(nullptr);
  const std::string oldModifiers = modifiers ? modifiers : "";
  std::setlocale(LC_ALL, "");
  XSetLocaleModifiers(busOnly ? "@im=none" : "");
  XIM method = XOpenIM(d, nullptr, nullptr, nullptr);
  std::setlocale(LC_ALL, oldLocale.c_str());
  XSetLocaleModifiers(oldModifiers.c_str());
  return method;
}
}  // namespace

bool TX11Typing::Follow(SDL_Window* window) {
  Window w = 0;
  Display* d = window ? X11DisplayOf(window, &w) : nullptr;
  if (d && d == FDisplay && w == FWindow) return true;
  if (FContext) {
    XUnsetICFocus(static_cast<XIC>(FContext));
    XDestroyIC(static_cast<XIC>(FContext));
    FContext = nullptr;
  }
  FWindow = 0;
  if (!d) return false;
  if (!FTried) {  // once: a display without a method stays without
    FTried = true;
    FDisplay = d;
    FMethod = OpenInputMethod(d);
  }
  if (d != FDisplay) return false;
  FWindow = w;
  if (!FMethod) return true;  // the keys' own symbols, as SDL would type them
  XIC context = XCreateIC(static_cast<XIM>(FMethod), XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                          XNClientWindow, w, XNFocusWindow, w, nullptr);
  if (context) XSetICFocus(context);
  FContext = context;
  return true;
}

std::string TX11Typing::Typed(const SDL_SysWMmsg& message) {
  if (!FWindow || message.subsystem != SDL_SYSWM_X11) return "";
  XEvent e = message.msg.x11.event;
  if (e.type != KeyPress || e.xkey.window != FWindow) return "";
  char text[64];
  KeySym sym = NoSymbol;
  std::string typed;
  if (FContext) {
    Status status = 0;
    const int n = Xutf8LookupString(static_cast<XIC>(FContext), &e.xkey, text, sizeof text, &sym, &status);
    if ((status == XLookupChars || status == XLookupBoth) && n > 0) typed.assign(text, std::size_t(n));
  } else {
    // Without a method the key's symbol is all there is, in Latin-1.
    const int n = XLookupString(&e.xkey, text, sizeof text, &sym, nullptr);
    for (int i = 0; i < n; ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c < 0x80) {
        typed += char(c);
      } else {
        typed += char(0xC0 | (c >> 6));
        typed += char(0x80 | (c & 0x3F));
      }
    }
  }
  // Return, Backspace, Esc and Ctrl with a letter type control characters:
  // those are keys, not text.
  if (typed.empty() || static_cast<unsigned char>(typed[0]) < ' ' || typed[0] == 0x7F) return "";
  return typed;
}

void TX11Typing::Close() {
  Follow(nullptr);
  if (FMethod) XCloseIM(static_cast<XIM>(FMethod));
  FMethod = nullptr;
  FDisplay = nullptr;
  FTried = false;
}
