#pragma once
// Top-level windows, the timer, and the application object with its loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/ui/Controls.h"
#include "platform/os/Errors.h"

// Modal results.
inline constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7;

using TCloseQueryEvent = std::function<void(TControl& sender, bool& canClose)>;

class TForm : public TControl {
 public:
  explicit TForm(std::string name);
  ~TForm() override;

  bool KeyPreview = false;
  int ModalResult = mrNone;
  TNotifyEvent OnCreate, OnShow, OnPaint, OnDestroy;
  TKeyEvent OnKeyDown;
  TCloseQueryEvent OnCloseQuery;

  // A form's bounds are its place on the screen; its controls are placed on
  // its client area, which is the whole window (there is no frame).
  void SetBounds(int left, int top, int width, int height) override;
  void SetClientSize(int width, int height);
  void SetCaption(const std::string& caption) override;
  // Creation: fires OnCreate through the application's dispatcher.
  void DoCreate();
  // Destruction steps that may fail: fires OnDestroy through the dispatcher.
  void DoDestroy();

  void Show();
  void Hide();
  int ShowModal();
  // Asks to close: a modal form answers mrCancel; the main form, once its close
  // query allows it, ends the application.
  void Close();
  bool CloseQuery();
  bool Showing() const { return FShowing; }
  // Gives the window the shape of CreateRoundRectRgn(0, 0, W - 1, H - 1, corner, corner).
  void SetRoundShape(int corner) { FNative->SetRoundShape(Width() - 1, Height() - 1, corner); }
  // Shows the window again if it was minimised and asks for it to come to the front.
  void RestoreAndRaise() { FNative->RestoreAndRaise(); }
  void Focus() { FNative->Focus(); }

  TBitmap& Buffer() { return FBuffer; }
  TControl* ActiveControl() const { return FActive; }
  void SetActiveControl(TControl* control);
  void SelectNext(bool forward);
  // Where the mouse would drag the window: no control of its own lies there,
  // and no dialog blocks the window.
  bool IsDraggableAt(int x, int y);
  TControl* ControlAt(int x, int y);  // the deepest windowed control, or null
  // The pointer's picture at a point: that of the deepest control there that
  // has one of its own, else the form's.
  TCursor CursorAt(int x, int y);
  // Shows the pointer's picture for a point of the window (the default where
  // the window takes no input now, under a dialog).
  void ShowCursorAt(int x, int y) { FNative->SetCursor(CursorAt(x, y)); }
  void ShowDefaultCursor() { FNative->SetCursor(TCursor::crDefault); }
  // The same for wherever the pointer is now: when a window comes or goes
  // under a pointer that stands still.
  void RefreshCursor();
  bool Owns(TControl* control);  // the control is in this form's tree
  TComboBox* DroppedCombo() const { return FDropped; }
  void SetDroppedCombo(TComboBox* combo);
  int WindowId() const;

  // Painting: invalid rectangles are repainted from the tree at the next turn
  // of the loop; drawn rectangles are presented.
  void InvalidateRect(const TRect& r);
  void Drawn(const TRect& r);
  void Update();

  // Input, from the application.
  void HandleEvent(const TInputEvent& e);

 private:
  void PaintTree(TControl& c, const TRect& area);
  void KeyDownEvent(std::uint16_t key, TShiftState shift);
  std::vector<TControl*> TabList();

  TBitmap FBuffer;
  std::unique_ptr<TNativeWindow> FNative;
  bool FShowing = false;
  bool FPlaced = false;
  TControl* FActive = nullptr;
  TControl* FCapture = nullptr;
  TComboBox* FDropped = nullptr;
  TRect FInvalid;
  std::vector<TRect> FDrawn;

  friend class TControl;
};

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

 private:
  friend class TApplication;
  bool FEnabled = false;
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
  void DisplayLost();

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
