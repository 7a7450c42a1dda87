#pragma once
// The application object with its loop, and the timer it fires. The loop
// waits on the backend for input or the next timer, routes input to the
// forms, repaints them and runs every handler through one error handler.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/os/Errors.h"

class TControl;
class TForm;

// Modal results.
inline constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7;

class TTimer {
 public:
  TTimer();
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;
  int Interval = 1000;
  std::function<void(TTimer& sender)> OnTimer;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  // Stops the wake-ups but keeps the beat: while nothing can come of its ticks
  // the loop may sleep. SleptTicks says how many were due meanwhile, Wake
  // goes on on the same beat.
  void Sleep();
  bool Asleep() const { return FAsleep; }
  // The ticks due since the timer fell asleep that were not asked for yet.
  std::int64_t SleptTicks();
  // Ticks again from the next tick of its beat; ticks not asked for are lost.
  void Wake();

 private:
  friend class TApplication;
  bool FEnabled = false;
  bool FAsleep = false;
  std::int64_t FDue = 0;
};

class TApplication {
 public:
  explicit TApplication(TBackend& backend);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  std::string Title;
  std::function<void(TControl* sender, const Exception& e)> OnException;
  TForm* MainForm = nullptr;
  // The display has gone and the process ends once this returns: save what must
  // not be lost, touching no window. Errors go to standard error.
  std::function<void()> OnLastSave;
  // The program's exit code: 1 once an error could only be written to standard
  // error because the program was ending on a request from outside.
  int ExitCode = 0;

  // Shows the main form and runs the loop until the application is terminated.
  void Run(TForm& mainForm);
  void Terminate() { FTerminated = true; }
  // The end was asked from outside (a signal, the session ending), not by the
  // player: nothing may wait for an answer any more, and errors are written to
  // standard error instead of being shown.
  bool EndAsked() const { return FEndAsked; }
  // After the loop has ended: lets the windows' last steps still show a dialog
  // (a failed save is reported, not swallowed by the ending loop). Not when the
  // end was asked from outside: then nobody may be kept waiting.
  void ContinueForShutdown() { FTerminated = FEndAsked; }
  bool Terminated() const { return FTerminated; }
  // Handles everything that is waiting, without waiting for more.
  void ProcessMessages();
  TSize ScreenSize() { return FBackend.ScreenSize(); }
  std::vector<TRect> Screens() { return FBackend.Screens(); }
  TBackend& Backend() { return FBackend; }
  std::int64_t Now() { return FBackend.NowMs(); }

  // Runs a handler; an exception escaping it goes to OnException.
  void Dispatch(TControl* sender, const std::function<void()>& handler);
  void HandleException(TControl* sender, const Exception& e);

  // Answers a request to come to the front: the main window, restored if it
  // was minimised, then every open dialog above it in the order they opened,
  // and the keyboard on the top one. A dialog keeps its state.
  void BringToFront(TForm& mainForm);

  // Raises the open dialogs in order, the keyboard on the top one; false if none.
  bool RaiseDialogs();

  int RunModal(TForm& form);
  TForm* ModalForm() const { return FModal.empty() ? nullptr : FModal.back(); }
  const std::vector<TForm*>& Forms() const { return FForms; }
  // The window typing goes to: the shown form on top (the open dialog, if any)
  // while its focus takes text or it has a list open; 0 for none.
  int TextWindow() const;

  // Book-keeping of the objects that live in the loop.
  void AddForm(TForm* f);
  void RemoveForm(TForm* f);
  void AddTimer(TTimer* t);
  void RemoveTimer(TTimer* t);

 private:
  void Turn(bool wait);
  void FireTimers();
  void PaintForms();
  std::int64_t NextDeadline();
  void Route(const TInputEvent& e);

  TBackend& FBackend;
  int DisplayLost();  // the exit code

  bool FTerminated = false;
  bool FEndAsked = false;
  int FExceptionDepth = 0;  // error handlers running, one inside another
  std::vector<TForm*> FForms;
  std::vector<TForm*> FModal;
  std::vector<TTimer*> FTimers;
};

// The one application object of the process, and the program's only global: a
// single context through which forms, timers and dialogs reach the loop, the
// screen and the error handler. A TApplication sets it while it lives (the
// entry makes one, each headless test its own). Read it through App(); test the
// pointer itself only where having none is fine, as when things are taken apart.
extern TApplication* Application;

// The application object. Every use without one fails the same way: an
// EInvalidOperation that says so.
TApplication& App();
