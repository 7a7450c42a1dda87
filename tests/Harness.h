#pragma once
// Drives a program headless. The program runs on a thread of its own, but only
// ever one side runs at a time: the program until it would wait for input, then
// the test until it hands the turn back. So tests read naturally, step by step,
// while the program's modal loops sit on its own stack.
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/backend/Backends.h"
#include "platform/ui/Forms.h"

// The headless display and the application object. Declare it before the forms
// a test makes, and the harness after them, so the program stops first.
struct THeadless {
  explicit THeadless(TSize screen = {1280, 1024})
      : Display(CreateBackend<TBackendKind::Headless>(screen)),
        Backend(*Display),
        App(std::make_unique<TApplication>(Backend)) {}
  std::unique_ptr<THeadlessBackend> Display;
  THeadlessBackend& Backend;
  std::unique_ptr<TApplication> App;
};

class THarness {
 public:
  explicit THarness(THeadless& stage);
  ~THarness();

  THeadlessBackend& Backend;
  std::unique_ptr<TApplication>& App;

  // Starts the program and returns when it first waits, or has ended.
  void Start(std::function<void()> program);
  // Lets the program run until it waits again, or ends.
  void Resume();
  bool Finished() const { return FFinished; }

  // Input for the window that has the focus, each followed by the program's turn.
  // Key taps the key: down and up again.
  void Key(std::uint16_t vk, TShiftState shift = 0);
  // A key held down (REPEAT: the system's repeat of it), and let go.
  void Hold(std::uint16_t vk, bool repeat = false);
  void Release(std::uint16_t vk);
  // The system minimised the window that has the focus.
  void Minimize();
  void Type(const std::string& cp1252);
  // Left click (press and release) on the middle of a control of the focused form.
  void Click(const std::string& control);
  void MouseDown(const std::string& control, TMouseButton b = TMouseButton::mbLeft);
  void MouseUpAt(int formX, int formY, TMouseButton b = TMouseButton::mbLeft);
  // A left press at a point of the focused form, as the system delivers it:
  // where the window's hit test answers "drag", the press moves the window and
  // the program never sees it. Returns whether the program got the press.
  bool PressAt(int formX, int formY);
  void CloseWindow();  // the system's close request
  // Lets the virtual clock run on by ms, timers firing on the way.
  void Advance(std::int64_t ms);

  TForm* Focused();
  // A control of the focused form (or of any form) by name; fails the test if absent.
  TControl* Find(const std::string& name);
  template <class T>
  T& Get(const std::string& name) {
    T* c = dynamic_cast<T*>(Find(name));
    if (!c) throw std::runtime_error("no control " + name + " of that kind");
    return *c;
  }

 private:
  void Park();
  void Mouse(TEventKind kind, int x, int y, TMouseButton b);
  std::thread FThread;
  std::mutex FMutex;
  std::condition_variable FTurn;
  bool FProgramTurn = false;
  bool FFinished = false;
  bool FStarted = false;
  std::exception_ptr FError;
};

// Saves a picture next to the test binary as NAME.png, for a failing test to leave.
void KeepPicture(const TBitmap& bitmap, const std::string& name);
