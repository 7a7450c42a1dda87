#pragma once
// The narrow interface between the form layer and what shows windows: the real
// display (SDL) or a headless stand-in for tests.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/gfx/Graphics.h"
#include "platform/input/Input.h"
#include "platform/os/Errors.h"
#include "platform/os/WakeSource.h"

// Activated: the window got the keyboard from the system (a click, Alt+Tab, a
// task bar); Minimized: the system minimised or hid it.
enum class TEventKind {
  KeyDown, KeyUp, Text, MouseDown, MouseUp, MouseMove, MouseWheel, Close, Moved, Expose, Quit, Activated, Minimized
};

struct TInputEvent {
  TInputEvent() = default;
  TInputEvent(TEventKind kind) : Kind(kind) {}  // NOLINT: events are often just their kind
  TEventKind Kind = TEventKind::Expose;
  int WindowId = 0;
  std::uint16_t Key = 0;   // virtual-key code
  bool Repeat = false;     // KeyDown: the system's own repeat of a held key
  TShiftState Shift = 0;
  std::string Text;        // typed text, Windows-1252
  int X = 0, Y = 0;        // in the window; for Moved, the window's new position
  TMouseButton Button = TMouseButton::mbLeft;
  int Wheel = 0;           // rows, positive away from the player
};

// Where a press on a window's surface starts a move of the window.
using THitTest = std::function<bool(int x, int y)>;

// How a held key repeats on this system: the first repeat DELAY ms after the
// press, then one every INTERVAL ms; a DELAY of -1: keys do not repeat.
struct TKeyRepeatRate {
  int Delay = 500;
  int Interval = 33;
  friend bool operator==(const TKeyRepeatRate&, const TKeyRepeatRate&) = default;
};

class TNativeWindow {
 public:
  virtual ~TNativeWindow() = default;
  virtual int Id() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Place and size; a window never placed gets a position from the system.
  virtual void SetBounds(const TRect& bounds, bool placed) = 0;
  virtual TPoint Position() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // The rounded shape of CreateRoundRectRgn(0, 0, w, h, corner, corner).
  virtual void SetRoundShape(int w, int h, int corner) = 0;
  virtual void SetHitTest(THitTest hitTest) = 0;
  // Puts the changed rectangles of the window's back buffer on screen.
  virtual void Present(const TBitmap& buffer, const std::vector<TRect>& rects) = 0;
  // Shows a minimised window again and asks for it to be brought to the front.
  virtual void RestoreAndRaise() = 0;
  // Gives the window the keyboard focus (when the dialog over it has gone).
  virtual void Focus() = 0;
  // Makes the window a dialog of OWNER, given before it is first shown: the
  // system keeps it above its owner and out of the task bar.
  virtual void SetOwner(TNativeWindow& owner) { (void)owner; }
  // The pointer's picture while it is over the window.
  virtual void SetCursor(TCursor cursor) = 0;
  // Where the pointer is in the window; false when it is not over it.
  virtual bool PointerPosition(TPoint& at) = 0;
  // The window a modal dialog belongs to, given before it shows: the dialog
  // stays above it, goes and comes back with it when it is minimised, takes
  // the activation the owner is given and has no task-bar button of its own.
  virtual void SetOwner(TNativeWindow* owner) { (void)owner; }
};

class TBackend {
 public:
  virtual ~TBackend() = default;
  // What the windows and their text are made with, as About names it.
  virtual std::string Name() const = 0;
  virtual std::unique_ptr<TNativeWindow> CreateNativeWindow() = 0;
  // Waits for the next event until the deadline (milliseconds on NowMs's clock;
  // negative: no deadline). False when the deadline came first, or OnIdle has
  // work.
  virtual bool WaitEvent(TInputEvent& event, std::int64_t deadline) = 0;
  virtual std::int64_t NowMs() = 0;
  virtual TSize ScreenSize() = 0;
  // The player's keyboard repeat, as the system's settings have it.
  virtual TKeyRepeatRate KeyRepeat() { return {}; }
  // The picture a desktop shows for the program's windows (task bar, window
  // lists), with one alpha byte per pixel; given before the first window.
  virtual void SetIcon(const TBitmap& picture, const std::vector<std::uint8_t>& alpha) {
    (void)picture;
    (void)alpha;
  }
  // How many screen pixels each window pixel takes on the display (a
  // high-density screen: 2 or more). Sizes, positions and screens are all in
  // window pixels; only what is stored for the next start (the window's place)
  // goes back to screen pixels.
  virtual int ScaleFactor() { return 1; }
  // The window whose focused control takes typed text, 0 for none: Text events
  // come for it alone. Told before every wait; the display's input method
  // (dead keys, a compose key) is needed only from the first such window on.
  virtual void SetTextWindow(int windowId) { (void)windowId; }
  // Every screen (monitor) on the desktop, the primary one first.
  virtual std::vector<TRect> Screens() { return {{0, 0, ScreenSize().cx, ScreenSize().cy}}; }
  // Opens the sound output at AudioRate in blocks of AudioBlockFrames: from
  // then on the device pulls from `source` on a thread of its own until it is
  // closed. Nothing of audio starts before the first call. Raises Exception
  // when there is no sound device.
  virtual std::unique_ptr<TAudioDevice> OpenAudio(TAudioSource& source) {
    (void)source;
    throw Exception("this display has no sound output");
  }
  // Called once per turn of the loop, for sources of work that are not windows
  // (the restore request of a second copy).
  std::function<void()> OnIdle;
  // The display went away (on Windows: the session ends): the process ends as
  // soon as this returns, with the exit code it returns. No window work is
  // possible any more; what must not be lost is saved here.
  std::function<int()> OnDisplayLost;
  // A failure inside the system's own call into a window (Windows' window
  // procedure, which no exception may leave), handed on once the call is over.
  std::function<void(const std::exception_ptr&)> OnFailure;
  // Signalled when OnIdle has work: a wait for events ends early for it (no
  // timer may be running to end it, as while the main window is still being
  // made).
  TWakeSource IdleSource = NoWakeSource;
};
