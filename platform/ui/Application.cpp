#include "platform/ui/Application.h"

#include <algorithm>

#include "platform/os/System.h"
#include "platform/ui/Forms.h"

TApplication* Application = nullptr;

TApplication& App() {
  if (!Application) throw EInvalidOperation("There is no application object: a TApplication must exist first");
  return *Application;
}

// ---- TTimer ----

TTimer::TTimer() { App().AddTimer(this); }

TTimer::~TTimer() {
  if (Application) Application->RemoveTimer(this);
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled && !FEnabled) FDue = App().Now() + Interval;
  FEnabled = enabled;
  FAsleep = false;
}

void TTimer::Sleep() {
  if (!FEnabled) return;
  FEnabled = false;
  FAsleep = true;  // FDue stays: the next tick of the beat
}

std::int64_t TTimer::SleptTicks() {
  const std::int64_t now = App().Now();
  if (!FAsleep || FDue > now) return 0;
  const int interval = std::max(Interval, 1);
  const std::int64_t ticks = (now - FDue) / interval + 1;
  FDue += ticks * interval;
  return ticks;
}

void TTimer::Wake() {
  if (!FAsleep) return;
  SleptTicks();
  FAsleep = false;
  FEnabled = true;
}

// ---- TApplication ----

TApplication::TApplication(TBackend& backend) : FBackend(backend) {
  Application = this;
  FBackend.OnDisplayLost = [this] { return DisplayLost(); };
  // Errors in the system's calls into a window reach the handler every other
  // handler's errors reach.
  FBackend.OnFailure = [this](const std::exception_ptr& failure) {
    Dispatch(nullptr, [&] { std::rethrow_exception(failure); });
  };
}

TApplication::~TApplication() {
  FBackend.OnDisplayLost = nullptr;
  FBackend.OnFailure = nullptr;
  if (Application == this) Application = nullptr;
}

int TApplication::DisplayLost() {
  FEndAsked = FTerminated = true;
  if (OnLastSave) Dispatch(nullptr, OnLastSave);
  return ExitCode;
}

void TApplication::AddForm(TForm* f) { FForms.push_back(f); }
void TApplication::RemoveForm(TForm* f) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), f), FForms.end());
  FModal.erase(std::remove(FModal.begin(), FModal.end(), f), FModal.end());
  if (MainForm == f) MainForm = nullptr;
}
void TApplication::AddTimer(TTimer* t) { FTimers.push_back(t); }
void TApplication::RemoveTimer(TTimer* t) { FTimers.erase(std::remove(FTimers.begin(), FTimers.end(), t), FTimers.end()); }

void TApplication::HandleException(TControl* sender, const Exception& e) {
  if (FEndAsked) {
    ConsoleError(e);
    ExitCode = 1;
  } else if (OnException && FExceptionDepth < 4) {
    ++FExceptionDepth;
    try {
      OnException(sender, e);
    } catch (const std::exception& inner) {
      ConsoleError(inner);
    }
    --FExceptionDepth;
  } else {
    ConsoleError(e);
  }
}

void TApplication::Dispatch(TControl* sender, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const Exception& e) {
    HandleException(sender, e);
  } catch (const std::exception& e) {
    HandleException(sender, Exception(e.what()));
  }
}

void TApplication::FireTimers() {
  const std::int64_t now = Now();
  for (TTimer* t : std::vector<TTimer*>(FTimers)) {
    if (std::find(FTimers.begin(), FTimers.end(), t) == FTimers.end()) continue;  // freed by a handler
    if (!t->FEnabled || t->FDue > now) continue;
    // Late ticks are not made up: one tick, and the next a whole interval on.
    t->FDue += t->Interval;
    if (t->FDue <= now) t->FDue = now + t->Interval;
    if (t->OnTimer) Dispatch(nullptr, [&] { t->OnTimer(*t); });
  }
}

std::int64_t TApplication::NextDeadline() {
  std::int64_t next = -1;
  for (TTimer* t : FTimers)
    if (t->FEnabled && (next < 0 || t->FDue < next)) next = t->FDue;
  return next;
}

void TApplication::PaintForms() {
  for (TForm* f : std::vector<TForm*>(FForms))
    if (std::find(FForms.begin(), FForms.end(), f) != FForms.end()) f->Update();
}

void TApplication::Route(const TInputEvent& e) {
  if (e.Kind == TEventKind::Quit) {
    FEndAsked = true;
    Terminate();
    return;
  }
  TForm* target = nullptr;
  for (TForm* f : FForms)
    if (f->WindowId() == e.WindowId) target = f;
  if (!target) return;
  // The main window activated from outside (Alt+Tab, the task bar) while a
  // dialog is up: the dialog goes back over it with the keyboard. (Not for a
  // dialog under another: raising them in order activates each in turn.)
  if (e.Kind == TEventKind::Activated && ModalForm() &&
      std::find(FModal.begin(), FModal.end(), target) == FModal.end()) {
    RaiseDialogs();
    return;
  }
  const bool input = e.Kind != TEventKind::Moved && e.Kind != TEventKind::Expose &&
                     e.Kind != TEventKind::Activated && e.Kind != TEventKind::Minimized;
  // While a modal form is up, input for every other window is dropped.
  if (input && ModalForm() && target != ModalForm()) {
    if (e.Kind == TEventKind::MouseMove) target->ShowDefaultCursor();
    // A click on a window that a dialog blocks brings the dialogs forward, as
    // the system does; a window manager may have raised the clicked window.
    if (e.Kind == TEventKind::MouseDown) RaiseDialogs();
    return;
  }
  target->HandleEvent(e);
}

void TApplication::Turn(bool wait) {
  FireTimers();
  PaintForms();
  if (FBackend.OnIdle) Dispatch(nullptr, FBackend.OnIdle);
  TInputEvent e;
  const std::int64_t deadline = wait ? NextDeadline() : Now();
  FBackend.SetTextWindow(TextWindow());
  if (FBackend.WaitEvent(e, deadline)) Route(e);
}

int TApplication::TextWindow() const {
  for (auto it = FForms.rbegin(); it != FForms.rend(); ++it) {
    const TForm* f = *it;
    if (!f->Showing() || (ModalForm() && f != ModalForm())) continue;
    const TControl* focus = f->ActiveControl();
    if (f->Popup() || (focus && focus->TakesText())) return f->WindowId();
  }
  return 0;
}

void TApplication::ProcessMessages() {
  for (int i = 0; i < 1000; ++i) {
    FireTimers();
    PaintForms();
    TInputEvent e;
    FBackend.SetTextWindow(TextWindow());
    if (!FBackend.WaitEvent(e, Now())) break;
    Route(e);
  }
}

void TApplication::BringToFront(TForm& mainForm) {
  const bool shown = mainForm.Showing();  // not yet while its creation shows an error
  if (shown) mainForm.RestoreAndRaise();
  // Raising the main window alone would hide its dialog behind it, and the
  // game would look frozen: each dialog goes back on top, in order, also one
  // that a window manager let the player minimise on its own.
  if (!RaiseDialogs() && shown) mainForm.Focus();
}

bool TApplication::RaiseDialogs() {
  bool any = false;
  for (TForm* f : FModal)
    if (f->Showing()) {
      f->RestoreAndRaise();
      f->Focus();
      any = true;
    }
  return any;
}

int TApplication::RunModal(TForm& form) {
  form.ModalResult = mrNone;
  // The dialog belongs to the window it blocks: the dialog below it, or the
  // main window.
  if (TForm* owner = ModalForm() ? ModalForm() : MainForm; owner && owner != &form && owner->Showing())
    form.SetOwner(owner);
  form.Show();
  FModal.push_back(&form);
  form.RefreshCursor();  // a hand over the window below would stay until the pointer moves
  int result = mrCancel;
  for (;;) {
    if (FTerminated) {
      form.ModalResult = mrCancel;
      break;
    }
    Turn(true);
    if (form.ModalResult != mrNone) {
      if (form.CloseQuery()) {
        result = form.ModalResult;
        break;
      }
      form.ModalResult = mrNone;
    }
  }
  FModal.erase(std::remove(FModal.begin(), FModal.end(), &form), FModal.end());
  form.Hide();
  // The window under the dialog gets the keyboard back, as the system would
  // give it to a dialog's owner.
  if (TForm* below = ModalForm() ? ModalForm() : MainForm; below && below->Showing()) {
    below->Focus();
    below->RefreshCursor();
  }
  return result;
}

void TApplication::Run(TForm& mainForm) {
  MainForm = &mainForm;
  mainForm.Show();
  while (!FTerminated) Turn(true);
}
