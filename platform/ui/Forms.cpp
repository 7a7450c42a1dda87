#include "platform/ui/Forms.h"

#include <algorithm>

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
  if (FPopup) FPopup->ClosePopup();
  FCapture = nullptr;
  FNative->Hide();
}

int TForm::ShowModal() {
  // A dialog belongs to the window it answers: above it, out of the task bar.
  // Not while that window is not on screen yet (an error while it is made).
  TForm* owner = App().ModalForm() ? App().ModalForm() : App().MainForm;
  if (owner && owner != this && owner->Showing()) FNative->SetOwner(*owner->FNative);
  return App().RunModal(*this);
}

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
  if (FPopup && FPopup->PopupRect().Contains(x, y)) return TCursor::crDefault;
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
  if (FPopup) return false;
  return ControlAt(x, y) == nullptr;
}

void TForm::InvalidateRect(const TRect& r) {
  const TRect c = r.Intersect({0, 0, Width(), Height()});
  if (c.IsEmpty()) return;
  FInvalid = FInvalid.Union(c);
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
    if (FPopup) {
      TCanvas top(FBuffer);
      FPopup->PaintPopup(top);
    }
    FDrawn.push_back(area);
  }
  if (!FDrawn.empty()) {
    // Many small pieces are sent as their bounding box.
    if (FDrawn.size() > 32) {
      TRect all = FDrawn.front();
      for (const TRect& r : FDrawn) all = all.Union(r);
      FDrawn = {all};
    }
    FNative->Present(FBuffer, FDrawn);
  }
  FDrawn.clear();
}

void TForm::KeyDownEvent(std::uint16_t key, TShiftState shift) {
  if (FPopup && FPopup->PopupKeyDown(key, shift)) return;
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

void TForm::TextEvent(const std::string& cp1252) {
  // Typing goes to what is open over the form while there is one, else to the focus.
  if (FPopup)
    App().Dispatch(this, [&] { FPopup->PopupKeyPress(cp1252); });
  else if (TControl* c = FActive)
    App().Dispatch(c, [&] { c->KeyPress(cp1252); });
}

void TForm::MouseDownEvent(const TInputEvent& e) {
  if (FPopup) {
    FPopup->PopupMouseDown(e.X, e.Y);
    return;
  }
  TControl* c = ControlAt(e.X, e.Y);
  if (!c) return;
  FCapture = c;
  if (c->CanFocus()) SetActiveControl(c);
  const TRect s = c->ScreenRect();
  App().Dispatch(c, [&] { c->MouseDown(e.Button, e.Shift, e.X - s.Left, e.Y - s.Top); });
}

void TForm::MouseUpEvent(const TInputEvent& e) {
  TControl* c = FCapture;
  FCapture = nullptr;
  if (!c) return;
  const TRect s = c->ScreenRect();
  // A click runs when the left button is released over the control, before
  // the release handler, so a button stays pressed while its command runs.
  if (e.Button == TMouseButton::mbLeft && s.Contains(e.X, e.Y) && c->Enabled()) App().Dispatch(c, [&] { c->Click(); });
  if (Owns(c)) App().Dispatch(c, [&] { c->MouseUp(e.Button, e.Shift, e.X - s.Left, e.Y - s.Top); });
}

void TForm::HandleEvent(const TInputEvent& e) {
  switch (e.Kind) {
    case TEventKind::KeyDown:
      FKeyRepeating = e.Repeat;
      KeyDownEvent(e.Key, e.Shift);
      FKeyRepeating = false;
      break;
    case TEventKind::KeyUp:
      if (OnKeyUp) {
        std::uint16_t key = e.Key;
        App().Dispatch(this, [&] { OnKeyUp(*this, key, e.Shift); });
      }
      break;
    case TEventKind::Minimized:
      if (OnMinimize) App().Dispatch(this, [this] { OnMinimize(*this); });
      break;
    case TEventKind::Text: TextEvent(e.Text); break;
    case TEventKind::MouseDown: MouseDownEvent(e); break;
    case TEventKind::MouseUp: MouseUpEvent(e); break;
    case TEventKind::MouseMove:
      ShowCursorAt(e.X, e.Y);
      if (FPopup) FPopup->PopupMouseMove(e.X, e.Y);
      break;
    case TEventKind::MouseWheel:
      if (FPopup) FPopup->PopupWheel(e.Wheel);
      break;
    case TEventKind::Close: Close(); break;
    case TEventKind::Moved: FBounds = Bounds(e.X, e.Y, Width(), Height()); break;
    case TEventKind::Expose: Drawn({0, 0, Width(), Height()}); break;
    case TEventKind::Quit:
    case TEventKind::Activated: break;  // the application's: it raises the dialogs
  }
}
