/*
 * Passes a single turn between the test's thread and the program's thread, with FMutex and FTurn
 * guarding the flag FProgramTurn. Input methods queue events on the backend and then call Resume,
 * which gives the turn to the program and blocks until Park or the program's end gives it back. An
 * exception that ends the program is kept in FError and rethrown on the test's thread.
 */
#include "Harness.h"

#include <gtest/gtest.h>

#include "platform/gfx/Png.h"

THarness::THarness(THeadless& stage) : Backend(stage.Backend), App(stage.App) {
  Backend.Park = [this] { Park(); };
}

THarness::~THarness() {
  // Ask the program to end, as the system would, and let it finish.
  for (int i = 0; FStarted && !FFinished && i < 50; ++i) {
    Backend.Push({TEventKind::Quit});
    Resume();
  }
  if (FThread.joinable()) {
    // A join would block for ever here, since the program's thread is still parked, waiting for
    // its turn.
    if (!FFinished) std::terminate();  // a program that will not end is a test bug
    FThread.join();
  }
  // The hook captures this harness, and the backend outlives it.
  Backend.Park = nullptr;
}

void THarness::Start(std::function<void()> program) {
  FStarted = true;
  // Set before the wait below, which would otherwise return before the program had run at all.
  FProgramTurn = true;
  FThread = std::thread([this, program] {
    {
      std::unique_lock lock(FMutex);
      FTurn.wait(lock, [this] { return FProgramTurn; });
    }
    try {
      program();
    } catch (...) {
      // An exception leaving a thread's function would terminate the whole test binary.
      FError = std::current_exception();
    }
    std::lock_guard lock(FMutex);
    FFinished = true;
    FProgramTurn = false;
    FTurn.notify_all();
  });
  std::unique_lock lock(FMutex);
  FTurn.notify_all();
  FTurn.wait(lock, [this] { return !FProgramTurn; });
  if (FError) std::rethrow_exception(std::exchange(FError, nullptr));
}

// Runs on the program's thread, on top of its modal loops, so returning carries on where the
// program stopped.
void THarness::Park() {
  std::unique_lock lock(FMutex);
  FProgramTurn = false;
  FTurn.notify_all();
  FTurn.wait(lock, [this] { return FProgramTurn; });
}

void THarness::Resume() {
  // Once the program has ended nothing would clear FProgramTurn, and the wait below would never
  // return.
  if (!FStarted || FFinished) return;
  std::unique_lock lock(FMutex);
  FProgramTurn = true;
  FTurn.notify_all();
  FTurn.wait(lock, [this] { return !FProgramTurn; });
  if (FError) std::rethrow_exception(std::exchange(FError, nullptr));
}

void THarness::Key(std::uint16_t vk, TShiftState shift) {
  TInputEvent e;
  e.Kind = TEventKind::KeyDown;
  e.Key = vk;
  e.Shift = shift;
  Backend.Push(e);
  e.Kind = TEventKind::KeyUp;
  Backend.Push(e);
  Resume();
}

void THarness::Hold(std::uint16_t vk, bool repeat) {
  TInputEvent e;
  e.Kind = TEventKind::KeyDown;
  e.Key = vk;
  e.Repeat = repeat;
  Backend.Push(e);
  Resume();
}

void THarness::Release(std::uint16_t vk) {
  TInputEvent e;
  e.Kind = TEventKind::KeyUp;
  e.Key = vk;
  Backend.Push(e);
  Resume();
}

void THarness::Minimize() {
  Backend.Push({TEventKind::Minimized});
  Resume();
}

void THarness::Type(const std::string& cp1252) {
  TInputEvent e;
  e.Kind = TEventKind::Text;
  e.Text = cp1252;
  Backend.Push(e);
  Resume();
}

void THarness::Mouse(TEventKind kind, int x, int y, TMouseButton b) {
  TInputEvent e;
  e.Kind = kind;
  e.X = x;
  e.Y = y;
  e.Button = b;
  Backend.Push(e);
  Resume();
}

void THarness::MouseDown(const std::string& control, TMouseButton b) {
  const TRect r = Find(control)->ScreenRect();
  Mouse(TEventKind::MouseDown, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, b);
}

void THarness::MouseUpAt(int x, int y, TMouseButton b) { Mouse(TEventKind::MouseUp, x, y, b); }

bool THarness::PressAt(int x, int y) {
  THeadlessWindow* w = Backend.Focused();
  if (w && w->HitTest && w->HitTest(x, y)) return false;
  Mouse(TEventKind::MouseDown, x, y, TMouseButton::mbLeft);
  return true;
}

void THarness::Click(const std::string& control) {
  // Measured before the press, so the release lands on the same point even if the press moves the
  // control.
  const TRect r = Find(control)->ScreenRect();
  MouseDown(control);
  MouseUpAt((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

void THarness::CloseWindow() {
  Backend.Push({TEventKind::Close});
  Resume();
}

void THarness::Advance(std::int64_t ms) {
  // The limit is an absolute time: at clock 1000, Advance(500) allows time up to 1500.
  Backend.AllowTime(Backend.Clock() + ms);
  Resume();
}

TForm* THarness::Focused() {
  THeadlessWindow* w = Backend.Focused();
  if (!w) return nullptr;
  for (TForm* f : App->Forms())
    if (f->WindowId() == w->Id()) return f;
  return nullptr;
}

TControl* THarness::Find(const std::string& name) {
  // The focused form goes first because several forms may use one name, such as pOK.
  if (TForm* f = Focused())
    if (TControl* c = f->FindControl(name)) return c;
  for (TForm* f : App->Forms())
    if (TControl* c = f->FindControl(name)) return c;
  throw std::runtime_error("no control named " + name);
}

void KeepPicture(const TBitmap& bitmap, const std::string& name) { SavePng(bitmap, name + ".png"); }
