#pragma once
// What the game asks of X11 directly. Kept apart because X11's headers define
// names (Expose, None, ...) that clash with ours.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Region.h"

struct SDL_Window;
struct SDL_SysWMmsg;

// False where the display is not X11 or has no shape support.
bool ShapeWindow(SDL_Window* window, const std::vector<TSpan>& spans);

// Xlib's own handler ends the process on any protocol error, such as a request
// for a window the server has just destroyed. Such an error is reported on
// standard error and otherwise ignored: no player should lose a game to it.
void SurviveXErrors();

// The display went away (logout, the X server ended or crashed). Xlib's own
// handler ends the process at once; ours first runs `lastWords`, which must do
// no window work (the connection is gone) and sends its errors to standard
// error, then ends the process with the exit code it returns (1 when it
// fails). It never returns to Xlib.
void OnDisplayLoss(std::function<int()> lastWords);

// The X connection behind SDL's windows, to wait on it ourselves: SDL's own
// waiting keeps a window to wake by a second connection, and a stale one of
// those ends the process when SDL closes. Null where the display is not X11.
void* DisplayOf(SDL_Window* window);
// Sends what is queued for the server; the connection's file descriptor.
int FlushDisplay(void* display);
// Whether events were read from the connection already and wait in Xlib's
// queue, where a wait on the descriptor never sees them.
bool EventsQueued(void* display);

// Whether a window manager runs that moves a window when asked to
// (_NET_WM_MOVERESIZE): SDL's dragging by the surface relies on one.
bool WindowManagerMoves(SDL_Window* window);

// Where the pointer is on the screen of the window, and whether the left button
// is held. False where the display is not X11.
bool PointerOnScreen(SDL_Window* window, int& x, int& y, bool& leftHeld);

// Brings a window back into view (from minimised, from another virtual desktop)
// and asks for it to be active, without waiting:
// SDL's restore waits until the window is mapped, and a window manager that
// keeps it out of view (its "show the desktop") never maps it on that request,
// so the game would hang. False where the display is not X11.
bool BringBack(SDL_Window* window);

// Asks any window manager for no frame around the window. SDL says so only when
// a manager already runs as the window is created; one started later would
// frame the game. Call before the window is first shown.
void KeepUndecorated(SDL_Window* window);

// For a key press among the display's raw events: the keysym the key types
// unshifted in the layout group of the press's own state (a group switched
// while the game runs is followed at once; SDL's keycodes keep the group of
// its start). False for any other event.
bool PressedKeysym(const SDL_SysWMmsg& message, std::uint32_t& keysym);

// Makes WINDOW a dialog of OWNER (transient for it, of the dialog type): a
// window manager keeps it above its owner and out of the task bar.
void MakeDialogOf(SDL_Window* window, SDL_Window* owner);

// The keyboard's repeat on the display (XKB): the delay before the first
// repeat and the interval after, in ms; the delay is -1 when keys do not repeat.
// Unchanged where the display cannot tell.
void KeyboardRepeat(void* display, int& delay, int& interval);

// The X resources of the display (RESOURCE_MANAGER, as xrdb sets them), where
// desktops keep Xft.dpi; "" where there are none or no X display.
std::string DisplayResources();

// Keeps SDL's video start from opening X's input method: reading the locale's
// compose table would cost more than the rest of the start together. Held
// around SDL_Init; the environment is as it was afterwards.
class TInputMethodLater {
 public:
  TInputMethodLater();
  ~TInputMethodLater();
  TInputMethodLater(const TInputMethodLater&) = delete;
  TInputMethodLater& operator=(const TInputMethodLater&) = delete;

 private:
  bool FWasSet = false;
  std::string FWas;
};

// Typed text on X11 through the display's input method (dead keys, the compose
// key, an input method server), opened the first time a window takes text.
class TX11Typing {
 public:
  TX11Typing() = default;
  ~TX11Typing() { Close(); }
  TX11Typing(const TX11Typing&) = delete;
  TX11Typing& operator=(const TX11Typing&) = delete;
  // The window typing goes to; null for none. False where it cannot (not X11).
  // Without an input method, keys type their own symbols.
  bool Follow(SDL_Window* window);
  // The text (UTF-8) that a raw event, a key press in that window, types; ""
  // for none (a dead key, a key that types nothing printable).
  std::string Typed(const SDL_SysWMmsg& message);
  // Lets go of the input method, before the display closes.
  void Close();

 private:
  void* FDisplay = nullptr;
  void* FMethod = nullptr;
  void* FContext = nullptr;
  unsigned long FWindow = 0;
  bool FTried = false;
};
