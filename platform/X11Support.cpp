/*
 * Reaches through SDL to the Xlib connection underneath, to shape windows, replace Xlib's two
 * error handlers and give the event loop a descriptor to wait on. An ordinary X error is logged
 * and the program carries on. A lost connection runs the callback kept in LastWords, at most once,
 * and then ends the process.
 */
#include "platform/X11Support.h"

#include <unistd.h>

#include <cstdio>
#include <exception>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

bool ShapeWindow(SDL_Window* window, const std::vector<TSpan>& spans) {
  SDL_SysWMinfo info;
  // SDL reads this version before filling the struct and refuses a struct that leaves it unset.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* d = info.info.x11.display;
  int event, error;
  if (!XShapeQueryExtension(d, &event, &error)) return false;
  std::vector<XRectangle> rects;
  rects.reserve(spans.size());
  // Right is exclusive: a span from 3 to 10 becomes a rectangle 7 wide and one row high. YXBanded
  // below promises the server rows in order of Y, then X, so the spans must come sorted that way.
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
std::function<void()> LastWords;

int DisplayLost(Display* display) {
  // No Xlib call from here on: the connection is gone.
  std::fprintf(stderr, "plumbo: the display %s went away; the game ends.\n",
               display ? DisplayString(display) : "");
  static bool once = false;  // a second loss while saving must not save twice
  if (!once && LastWords) {
    // Set before the call, so that a loss reported again from inside LastWords goes straight to
    // the exit.
    once = true;
    try {
      LastWords();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "plumbo: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "plumbo: an unknown error while ending\n");
    }
  }
  // _exit leaves stdio buffers unwritten, so they are flushed here.
  std::fflush(nullptr);
  // Not exit(): destructors and atexit handlers would reach for the display.
  ::_exit(1);
}
}  // namespace

void OnDisplayLoss(std::function<void()> lastWords) {
  LastWords = std::move(lastWords);
  XSetIOErrorHandler(DisplayLost);
}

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
