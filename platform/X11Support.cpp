#include "platform/X11Support.h"

#include <cstdio>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

bool ShapeWindow(SDL_Window* window, const std::vector<TSpan>& spans) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* d = info.info.x11.display;
  int event, error;
  if (!XShapeQueryExtension(d, &event, &error)) return false;
  std::vector<XRectangle> rects;
  rects.reserve(spans.size());
  for (const TSpan& s : spans) rects.push_back({short(s.Left), short(s.Y), (unsigned short)(s.Right - s.Left), 1});
  XShapeCombineRectangles(d, info.info.x11.window, ShapeBounding, 0, 0, rects.data(), int(rects.size()),
                          ShapeSet, YXBanded);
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
}  // namespace

void SurviveXErrors() { XSetErrorHandler(ReportXError); }

void* DisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

int FlushDisplay(void* display) {
  Display* d = static_cast<Display*>(display);
  XFlush(d);
  return ConnectionNumber(d);
}
