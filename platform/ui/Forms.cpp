#include "platform/ui/Forms.h"

#include <algorithm>

#include "platform/os/System.h"

TApplication* Application = nullptr;

TApplication& App() {
  if (!Application) throw EInvalidOperation("There is no application object: a TApplication must exist first");
  return *Application;
}

// ---- TForm ----

TForm::TForm(std::string name) : TControl(nullptr, std::move(name)) {
  FNative = App().Backend().CreateNativeWindow();
  FNative->SetHitTest([this](int x, int y) { return IsDraggableAt(x, y); });
  App().AddForm(this);
}

TForm::~TForm() {
  if (Application) Application->RemoveForm(this);
}

int TForm::WindowId() const { return FNative->Id(); }

void TForm::SetBounds(int left, int top, int width, int height) {
  const bool resized = width != Width() || height != Height();
  FBounds = Bounds(left, top, width, height);
  FPlaced = true;
  if (resized) {
    FBuffer.SetSize(std::max(width, 0), std::max(height, 0));
    InvalidateRect({0, 0, width, height});
  }
  FNative->SetBounds(FBounds, true);
  UpdateViews();
}

void TForm::SetClientSize(int width, int height) {
  if (width == Width() && height == Height()) return;
  FBounds = Bounds(FBounds.Left, FBounds.Top, width, height);
  FBuffer.SetSize(width, height);
  InvalidateRect({0, 0, width, height});
  FNative->SetBounds(FBounds, FPlaced);
  UpdateViews();
}

void TForm::SetCaption(const std::string& caption) {
  TControl::SetCaption(caption);
  FNative->SetTitle(caption);
  InvalidateRect({0, 0, Width(), Height()});
}

void TForm::DoCreate() {
  if (OnCreate) App().Dispatch(this, [this] { OnCreate(*this); });
}

void TForm::DoDestroy() {
  if (OnDestroy) App().Dispatch(this, [this] { OnDestroy(*this); });
}

void TForm::Show() {
  if (FShowing) return;
  FShowing = true;
  FVisible = true;
  if (!FPlaced) {
    FNative->SetBounds(FBounds, false);
  }
  if (OnShow) App().Dispatch(this, [this] { OnShow(*this); });
  InvalidateRect({0, 0, Width(), Height()});
  Update();
  FNative->Show();
  if (!FPlaced) {
    // The system chose the place; from now on the form knows it.
    const TPoint p = FNative->Position();
    FBounds = Bounds(p.X, p.Y, Width(), Height());
    FPlaced = true;
  }
  if (!FActive) SelectNext(true);
}

void TForm::Hide() {
  if (!FShowing) return;
  FShowing = false;
  if (FDropped) FDropped->SetDroppedDown(false);
  FCapture = nullptr;
  FNative->Hide();
}

int TForm::ShowModal() { return App().RunModal(*this); }

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) App().Dispatch(this, [&] { OnCloseQuery(*this, canClose); });
  return canClose;
}

void TForm::Close() {
  if (App().ModalForm() == this) {
    ModalResult = mrCancel;
    return;
  }
  if (CloseQuery()) {
    if (App().MainForm == this)
      App().Terminate();
    else
      Hide();
  }
}

void TForm::SetActiveControl(TControl* control) {
  if (control == FActive) return;
  TControl* old = FActive;
  FActive = control;
  if (old) old->FocusChanged();
  if (FActive) FActive->FocusChanged();
}

std::vector<TControl*> TForm::TabList() {
  std::vector<TControl*> list;
  std::function<void(TControl&)> walk = [&](TControl& parent) {
    std::vector<TControl*> kids = parent.Children();
    std::stable_sort(kids.begin(), kids.end(), [](TControl* a, TControl* b) { return a->TabOrder < b->TabOrder; });
    for (TControl* c : kids) {
      if (!c->Visible()) continue;
      if (c->CanFocus() && c->TabStop) list.push_back(c);
      walk(*c);
    }
  };
  walk(*this);
  return list;
}

void TForm::SelectNext(bool forward) {
  const std::vector<TControl*> list = TabList();
  if (list.empty()) return;
  auto it = std::find(list.begin(), list.end(), FActive);
  std::size_t i;
  if (it == list.end())
    i = forward ? 0 : list.size() - 1;
  else
    i = (std::size_t(it - list.begin()) + (forward ? 1 : list.size() - 1)) % list.size();
  SetActiveControl(list[i]);
}

bool TForm::Owns(TControl* control) {
  std::function<bool(TControl&)> find = [&](TControl& parent) {
    for (TControl* c : parent.Children())
      if (c == control || find(*c)) return true;
    return false;
  };
  return find(*this);
}

void TForm::SetDroppedCombo(TComboBox* combo) { FDropped = combo; }

TControl* TForm::ControlAt(int x, int y) {
  // The last child drawn is on top; labels and bevels are part of the surface,
  // and a disabled control takes no mouse input, as on the original platform.
  std::function<TControl*(TControl&)> find = [&](TControl& parent) -> TControl* {
    const auto& kids = parent.Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      TControl* c = *it;
      if (!c->Visible() || !c->ScreenRect().Contains(x, y)) continue;
      if (!c->IsWindowed()) continue;
      if (!c->Enabled()) return nullptr;
      TControl* inner = find(*c);
      return inner ? inner : c;
    }
    return nullptr;
  };
  return find(*this);
}

TCursor TForm::CursorAt(int x, int y) {
  if (FDropped && FDropped->DropDownRect().Contains(x, y)) return TCursor::crDefault;
  // Graphic controls such as labels count too; a disabled control does not.
  std::function<TCursor(TControl&)> find = [&](TControl& parent) -> TCursor {
    const auto& kids = parent.Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      TControl* c = *it;
      if (!c->Visible() || !c->ScreenRect().Contains(x, y)) continue;
      if (!c->Enabled()) break;
      const TCursor inner = find(*c);
      return inner != TCursor::crDefault ? inner : c->Cursor;
    }
    return TCursor::crDefault;
  };
  const TCursor c = find(*this);
  return c != TCursor::crDefault ? c : Cursor;
}

void TForm::RefreshCursor() {
  TPoint at;
  if (FNative->PointerPosition(at))
    ShowCursorAt(at.X, at.Y);
  else
    ShowDefaultCursor();
}

bool TForm::IsDraggableAt(int x, int y) {
  // A window under a dialog takes no mouse input, moving included; the press
  // reaches the loop instead, which brings the dialog forward.
  if (App().ModalForm() && App().ModalForm() != this) return false;
  // An open list takes every press, as the system's list does: a press outside
  // it closes it instead of moving the window.
  if (FDropped) return false;
  return ControlAt(x, y) == nullptr;
}

void TForm::InvalidateRect(const TRect& r) {
  const TRect c = r.Intersect({0, 0, Width(), Height()});
  if (c.IsEmpty()) return;
  FInvalid = FInvalid.IsEmpty() ? c
                                : TRect{std::min(FInvalid.Left, c.Left), std::min(FInvalid.Top, c.Top),
                                        std::max(FInvalid.Right, c.Right), std::max(FInvalid.Bottom, c.Bottom)};
}

void TForm::Drawn(const TRect& r) {
  if (!r.IsEmpty()) FDrawn.push_back(r);
}

void TForm::PaintTree(TControl& parent, const TRect& area) {
  for (TControl* c : std::vector<TControl*>(parent.Children())) {
    if (!c->Visible()) continue;
    const TRect s = c->ScreenRect();
    const TRect part = s.Intersect(area);
    if (part.IsEmpty()) continue;
    TCanvas canvas(FBuffer, {s.Left, s.Top}, part.Offset(-s.Left, -s.Top));
    canvas.Font = c->Font;
    App().Dispatch(c, [&] { c->Paint(canvas); });
    PaintTree(*c, part);
  }
}

void TForm::Update() {
  if (!FShowing) {  // painted whole when it is shown
    FDrawn.clear();
    return;
  }
  if (!FInvalid.IsEmpty()) {
    const TRect area = FInvalid;
    FInvalid = {};
    TCanvas canvas(FBuffer, {0, 0}, area);
    canvas.Brush.Color = Color;
    canvas.FillRect(area);
    if (OnPaint) {
      // The form's own canvas is held to the invalid area while it paints, so
      // what lies outside (a game drawn square by square) stays as it is.
      TCanvas& own = Canvas();
      const TRect keep = own.ClipRect();
      own.SetView({0, 0}, area);
      App().Dispatch(this, [&] { OnPaint(*this); });
      own.SetView({0, 0}, keep);
    }
    PaintTree(*this, area);
    if (FDropped) {
      TCanvas top(FBuffer);
      FDropped->PaintDropDown(top);
    }
    FDrawn.push_back(area);
  }
  if (!FDrawn.empty()) {
    // Many small pieces are sent as their bounding box.
    if (FDrawn.size() > 32) {
      TRect all = FDrawn.front();
      for (const TRect& r : FDrawn)
        all = {std::min(all.Left, r.Left), std::min(all.Top, r.Top), std::max(all.Right, r.Right),
               std::max(all.Bottom, r.Bottom)};
      FDrawn = {all};
    }
    FNative->Present(FBuffer, FDrawn);
  }
  FDrawn.clear();
}

void TForm::KeyDownEvent(std::uint16_t key, TShiftState shift) {
  if (FDropped) {
    if (FDropped->KeyDown(key, shift)) return;
  }
  if (KeyPreview && OnKeyDown) {
    App().Dispatch(this, [&] { OnKeyDown(*this, key, shift); });
    if (key == 0) return;
  }
  if (key == VK_F4 && shift == ssAlt) {  // the system's close keystroke
    Close();
    return;
  }
  if (key == VK_TAB && !(shift & (ssAlt | ssCtrl))) {
    SelectNext(!(shift & ssShift));
    return;
  }
  if (FActive) {
    TControl* c = FActive;
    App().Dispatch(c, [&] { c->KeyDown(key, shift); });
  }
}

void TForm::HandleEvent(const TInputEvent& e) {
  switch (e.Kind) {
    case TEventKind::KeyDown: KeyDownEvent(e.Key, e.Shift); break;
    case TEventKind::Text:
      // Typing goes to the open list while there is one, else to the focus.
      if (TControl* c = FDropped ? FDropped : FActive) App().Dispatch(c, [&] { c->KeyPress(e.Text); });
      break;
    case TEventKind::MouseDown: {
      if (FDropped) {
        // A press on the open list chooses; anywhere else it only closes the list.
        TComboBox* combo = FDropped;
        if (!combo->DropDownClick(e.X, e.Y)) combo->SetDroppedDown(false);
        break;
      }
      TControl* c = ControlAt(e.X, e.Y);
      if (!c) break;
      FCapture = c;
      if (c->CanFocus()) SetActiveControl(c);
      const TRect s = c->ScreenRect();
      App().Dispatch(c, [&] { c->MouseDown(e.Button, e.Shift, e.X - s.Left, e.Y - s.Top); });
      break;
    }
    case TEventKind::MouseUp: {
      TControl* c = FCapture;
      FCapture = nullptr;
      if (!c) break;
      const TRect s = c->ScreenRect();
      // A click runs when the left button is released over the control, before
      // the release handler, so a button stays pressed while its command runs.
      if (e.Button == TMouseButton::mbLeft && s.Contains(e.X, e.Y) && c->Enabled())
        App().Dispatch(c, [&] { c->Click(); });
      if (Owns(c)) App().Dispatch(c, [&] { c->MouseUp(e.Button, e.Shift, e.X - s.Left, e.Y - s.Top); });
      break;
    }
    case TEventKind::MouseMove:
      ShowCursorAt(e.X, e.Y);
      if (FDropped && FDropped->DropDownRect().Contains(e.X, e.Y)) {
        const TRect d = FDropped->DropDownRect();
        FDropped->Track(FDropped->TopRow() + (e.Y - d.Top - 1) / FDropped->ItemHeight);
      }
      break;
    case TEventKind::MouseWheel:
      if (FDropped) FDropped->DropDownScroll(-e.Wheel);
      break;
    case TEventKind::Close: Close(); break;
    case TEventKind::Moved: FBounds = Bounds(e.X, e.Y, Width(), Height()); break;
    case TEventKind::Expose: Drawn({0, 0, Width(), Height()}); break;
    case TEventKind::Quit: break;
  }
}

// ---- TTimer ----

TTimer::TTimer() { App().AddTimer(this); }

TTimer::~TTimer() {
  if (Application) Application->RemoveTimer(this);
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled && !FEnabled) FDue = App().Now() + Interval;
  FEnabled = enabled;
}

// ---- TApplication ----

TApplication::TApplication(TBackend& backend) : FBackend(backend) {
  Application = this;
  FBackend.OnDisplayLost = [this] { DisplayLost(); };
}

TApplication::~TApplication() {
  FBackend.OnDisplayLost = nullptr;
  if (Application == this) Application = nullptr;
}

void TApplication::DisplayLost() {
  FEndAsked = FTerminated = true;
  if (OnLastSave) Dispatch(nullptr, OnLastSave);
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
  const bool input = e.Kind != TEventKind::Moved && e.Kind != TEventKind::Expose;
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
  if (FBackend.WaitEvent(e, deadline)) Route(e);
}

void TApplication::ProcessMessages() {
  for (int i = 0; i < 1000; ++i) {
    FireTimers();
    PaintForms();
    TInputEvent e;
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
