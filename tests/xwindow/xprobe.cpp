// What the real-window tests ask of the X server that xdotool cannot answer:
//   xprobe cursor            the pointer's picture now: "WxH hot X,Y pixels HASH"
//   xprobe font-cursor N     the same for the X cursor font's shape N (60 is
//                            hand2, 68 left_ptr), shown for a moment to read it
//   xprobe stack             the shown top-level windows, bottom to top, as ids
//                            (a window manager's frames resolved to the clients)
//   xprobe close ID          what a window manager's close button does: the
//                            manager is asked with _NET_CLOSE_WINDOW, or without
//                            one the window gets WM_DELETE_WINDOW itself
//   xprobe wm                the running window manager's name, or nothing
//   xprobe show-desktop      asks the window manager to show the desktop, as a
//                            task bar's button does (every window out of view)
//   xprobe press KEYCODE     presses and releases the key at that place (an X
//                            keycode), whatever the layout puts there: xdotool
//                            looks keys up by symbol and may switch groups
//   xprobe group N           locks the keyboard's layout group N (0 the first),
//                            as a layout switcher does; prints the group then
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

Display* dpy = nullptr;

int Usage() {
  std::fprintf(stderr, "usage: xprobe cursor | font-cursor N | stack | close ID | wm | show-desktop\n");
  return 2;
}

std::string CursorSignature() {
  XFixesCursorImage* image = XFixesGetCursorImage(dpy);
  if (!image) return "none";
  // FNV-1a over the ARGB pixels (unsigned long holds 32 bits of colour each).
  unsigned long long hash = 1469598103934665603ull;
  for (int i = 0; i < image->width * image->height; ++i) {
    const unsigned long p = image->pixels[i] & 0xFFFFFFFFul;
    for (int b = 0; b < 4; ++b) {
      hash ^= (p >> (8 * b)) & 0xFF;
      hash *= 1099511628211ull;
    }
  }
  char text[128];
  std::snprintf(text, sizeof text, "%dx%d hot %d,%d pixels %016llx", image->width, image->height, image->xhot,
                image->yhot, hash);
  XFree(image);
  return text;
}

int FontCursor(int shape) {
  // An input-only window over the whole screen, above everything, with that
  // cursor: whatever the pointer is over, it shows it.
  const int screen = DefaultScreen(dpy);
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.cursor = XCreateFontCursor(dpy, unsigned(shape));
  const Window w = XCreateWindow(dpy, RootWindow(dpy, screen), 0, 0, unsigned(DisplayWidth(dpy, screen)),
                                 unsigned(DisplayHeight(dpy, screen)), 0, 0, InputOnly, CopyFromParent,
                                 CWOverrideRedirect | CWCursor, &a);
  XMapRaised(dpy, w);
  XSync(dpy, False);
  std::printf("%s\n", CursorSignature().c_str());
  XDestroyWindow(dpy, w);
  XFreeCursor(dpy, a.cursor);
  XSync(dpy, False);
  return 0;
}

bool HasProperty(Window w, Atom property) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, w, property, 0, 0, False, AnyPropertyType, &type, &format, &count, &after, &data) !=
      Success)
    return false;
  if (data) XFree(data);
  return type != None;
}

// The client in a window manager's frame: the window below with WM_STATE; 0 if none.
Window ClientIn(Window w, Atom wmState) {
  if (HasProperty(w, wmState)) return w;
  Window root, parent, *kids = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (XQueryTree(dpy, w, &root, &parent, &kids, &n)) {
    for (unsigned i = 0; i < n && !found; ++i) found = ClientIn(kids[i], wmState);
    if (kids) XFree(kids);
  }
  return found;
}

int Stack() {
  const Atom wmState = XInternAtom(dpy, "WM_STATE", False);
  Window root, parent, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &kids, &n)) return 1;
  for (unsigned i = 0; i < n; ++i) {  // bottom to top
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, kids[i], &a) || a.map_state != IsViewable || a.c_class != InputOutput) continue;
    Window client = ClientIn(kids[i], wmState);
    if (!client) {  // no manager: a named window is a program's own
      char* name = nullptr;
      if (XFetchName(dpy, kids[i], &name) && name) {
        client = kids[i];
        XFree(name);
      }
    }
    if (client) std::printf("%lu\n", client);
  }
  if (kids) XFree(kids);
  return 0;
}

Window WindowManagerCheck() {
  const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  Window w = 0;
  if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      data && count == 1)
    w = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return w;
}

int Wm() {
  const Window w = WindowManagerCheck();
  if (!w) return 0;
  const Atom name = XInternAtom(dpy, "_NET_WM_NAME", False), utf8 = XInternAtom(dpy, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, w, name, 0, 64, False, utf8, &type, &format, &count, &after, &data) == Success && data)
    std::printf("%.*s\n", int(count), reinterpret_cast<char*>(data));
  if (data) XFree(data);
  return 0;
}

int Close(Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.format = 32;
  if (WindowManagerCheck()) {
    // As a pager or wmctrl asks: the manager then sends the client its close request.
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy, "_NET_CLOSE_WINDOW", False);
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2;  // from a pager, a direct action of the user
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  } else {
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.data.l[0] = long(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, w, False, NoEventMask, &e);
  }
  XSync(dpy, False);
  return 0;
}

int ShowDesktop() {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.format = 32;
  e.xclient.window = DefaultRootWindow(dpy);
  e.xclient.message_type = XInternAtom(dpy, "_NET_SHOWING_DESKTOP", False);
  e.xclient.data.l[0] = 1;
  XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XSync(dpy, False);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "xprobe: cannot open the display\n");
    return 1;
  }
  int event, error;
  const std::string what = argv[1];
  int rc;
  if (what == "cursor") {
    if (!XFixesQueryExtension(dpy, &event, &error)) return std::fprintf(stderr, "xprobe: no XFixes\n"), 1;
    std::printf("%s\n", CursorSignature().c_str());
    rc = 0;
  } else if (what == "font-cursor" && argc == 3) {
    if (!XFixesQueryExtension(dpy, &event, &error)) return std::fprintf(stderr, "xprobe: no XFixes\n"), 1;
    rc = FontCursor(std::atoi(argv[2]));
  } else if (what == "stack") {
    rc = Stack();
  } else if (what == "close" && argc == 3) {
    rc = Close(Window(std::strtoul(argv[2], nullptr, 0)));
  } else if (what == "wm") {
    rc = Wm();
  } else if (what == "press" && argc == 3) {
    const auto code = KeyCode(std::atoi(argv[2]));
    rc = XTestFakeKeyEvent(dpy, code, True, 0) && XTestFakeKeyEvent(dpy, code, False, 0) ? 0 : 1;
    XSync(dpy, False);
  } else if (what == "group" && argc == 3) {
    XkbStateRec state;
    XkbLockGroup(dpy, XkbUseCoreKbd, unsigned(std::atoi(argv[2])));
    XSync(dpy, False);
    rc = XkbGetState(dpy, XkbUseCoreKbd, &state) == Success ? 0 : 1;
    if (rc == 0) std::printf("%d\n", int(state.group));
  } else if (what == "show-desktop") {
    rc = ShowDesktop();
  } else {
    rc = Usage();
  }
  XCloseDisplay(dpy);
  return rc;
}
