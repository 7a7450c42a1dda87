/*
 * Keeps a tree of controls in which each node holds its bounds relative to its parent. Form walks
 * up to the root and ScreenRect adds up the offsets, so a control can report its area to the form
 * for repainting. Changes to bounds, visibility, enabled state or caption make such a report.
 * Canvas creates a drawing surface on first use, and UpdateViews keeps its origin, clip and font
 * in step with the tree.
 */
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/os/Errors.h"
#include "platform/ui/Forms.h"

TControl::TControl(TControl* parent, std::string name) : Name(std::move(name)), FParent(parent) {
  if (FParent) {
    FParent->FChildren.push_back(this);
    Font = FParent->Font;
  }
}

TControl::~TControl() {
  // Children are not destroyed here; they lose their parent, so their own destructors return early
  // and never reach into this object.
  for (TControl* c : FChildren) c->FParent = nullptr;
  if (!FParent) return;
  if (TForm* f = Form()) {
    if (f->FActive == this) f->FActive = nullptr;
    if (f->FCapture == this) f->FCapture = nullptr;
    f->InvalidateRect(ScreenRect());
  }
  auto& siblings = FParent->FChildren;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
}

TForm* TControl::Form() {
  TControl* c = this;
  while (c->FParent) c = c->FParent;
  return dynamic_cast<TForm*>(c);
}

TControl* TControl::FindControl(const std::string& name) {
  if (Name == name) return this;
  for (TControl* c : FChildren)
    if (TControl* found = c->FindControl(name)) return found;
  return nullptr;
}

TRect TControl::ScreenRect() {
  if (!FParent) return {0, 0, Width(), Height()};
  const TRect p = FParent->ScreenRect();
  return FBounds.Offset(p.Left, p.Top);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  Invalidate();
  FBounds = Bounds(left, top, width, height);
  Invalidate();
  UpdateViews();
}

void TControl::SetVisible(bool visible) {
  if (visible == FVisible) return;
  // Invalidate does nothing while FVisible is false, so hiding must report the area before the
  // flag changes and showing after it.
  if (!visible) Invalidate();
  FVisible = visible;
  if (visible) Invalidate();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  Invalidate();
}

void TControl::SetCaption(const std::string& caption) {
  FCaption = caption;
  Invalidate();
}

bool TControl::Focused() {
  TForm* f = Form();
  return f && f->ActiveControl() == this;
}

void TControl::Invalidate() {
  if (!FVisible) return;
  if (TForm* f = Form()) f->InvalidateRect(ScreenRect());
}

TCanvas& TControl::Canvas() {
  if (!FCanvas) {
    TForm* f = Form();
    if (!f) throw EInvalidOperation("Control " + Name + " has no form");
    FCanvas = std::make_unique<TCanvas>(f->Buffer());
    FCanvas->OnChanged = [f](const TRect& r) { f->Drawn(r); };
    UpdateViews();
  }
  return *FCanvas;
}

void TControl::UpdateViews() {
  if (FCanvas) {
    const TRect s = ScreenRect();
    // Clipped to every parent, as a child window is.
    TRect clip{0, 0, Width(), Height()};
    // Parent rectangles are shifted into this control's coordinates: a parent ending at 110 with
    // this control starting at 90 leaves 20 pixels of width.
    for (TControl* p = FParent; p; p = p->FParent) clip = clip.Intersect(p->ScreenRect().Offset(-s.Left, -s.Top));
    FCanvas->SetView({s.Left, s.Top}, clip);
    FCanvas->Font = Font;
  }
  for (TControl* c : FChildren) c->UpdateViews();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(*this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(*this, button, shift, x, y);
}

void TControl::Click() {
  if (OnClick) OnClick(*this);
}
