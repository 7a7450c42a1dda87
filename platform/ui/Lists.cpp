/*
 * Keeps items with a selected row, shown as a box of rows or as a field whose list opens over the
 * form. In both controls the selection is an index into Items, or -1 for none. Opening the combo
 * box registers it as the form's popup, which receives mouse input ahead of the controls, and
 * FDropped decides how keys are read. While it is open, FHot is the highlighted row and FTopRow
 * the first in view; FItemIndex changes only once a row is chosen. OnDrawItem paints on the
 * control's own canvas, whose view is put back afterwards.
 */
#include "platform/ui/Lists.h"

#include <algorithm>

#include "platform/os/Errors.h"
#include "platform/ui/Forms.h"

// ---- item lists ----

const std::string& TItemList::operator[](int i) const {
  // Valid indexes run from 0 to Count() - 1. The -1 that means no selection raises here too, so
  // callers test for it first.
  if (i < 0 || i >= Count()) throw EStringListError("List index out of bounds (" + std::to_string(i) + ")");
  return FItems[std::size_t(i)].Text;
}

int TItemList::Objects(int i) const {
  if (i < 0 || i >= Count()) throw EStringListError("List index out of bounds (" + std::to_string(i) + ")");
  return FItems[std::size_t(i)].Object;
}

// ---- TListBox ----

TListBox::TListBox(TControl* parent, std::string name) : TControl(parent, std::move(name)) { Color = clWindow; }

void TListBox::SetItemIndex(int index) {
  // An index outside the list is stored as -1 rather than raising, so FItemIndex fits the items
  // present at this moment.
  FItemIndex = index >= 0 && index < Items.Count() ? index : -1;
  Invalidate();
}

void TListBox::ClearItems() {
  Items.Clear();
  FItemIndex = -1;
  Invalidate();
}

void TListBox::Paint(TCanvas& canvas) {
  const TRect r{0, 0, Width(), Height()};
  DrawSunkenBorder(canvas, r);
  const TRect client{2, 2, Width() - 2, Height() - 2};
  canvas.Brush.Color = Color;
  canvas.FillRect(client);
  canvas.Font = Font;
  TCanvas& own = Canvas();
  for (int i = 0; i < Items.Count(); ++i) {
    const TRect row{client.Left, client.Top + i * ItemHeight, client.Right, client.Top + (i + 1) * ItemHeight};
    // A row that starts inside the box is still drawn when its lower part is cut off; the first
    // one starting below the edge ends the loop.
    if (row.Top >= client.Bottom) break;
    if (OnDrawItem) {
      // The handler draws on the list's own canvas, clipped to the list's inside.
      const TRect keep = own.ClipRect();
      own.SetView(own.Origin(), keep.Intersect(client));
      OnDrawItem(*this, i, row, {i == FItemIndex, i == FItemIndex && Focused()});
      own.SetView(own.Origin(), keep);
    } else {
      canvas.Font.Color = i == FItemIndex ? clWhite : clBlack;
      canvas.Brush.Style = TBrushStyle::bsClear;
      canvas.TextOut(row.Left + 2, row.Top, Items[i]);
      canvas.Brush.Style = TBrushStyle::bsSolid;
    }
  }
}

// ---- TComboBox ----

TComboBox::TComboBox(TControl* parent, std::string name) : TControl(parent, std::move(name)) {}

TComboBox::~TComboBox() {
  // The form holds a plain pointer to its popup, so it must be cleared before this object goes, or
  // the next input event would call into a destroyed control.
  if (TForm* f = Form(); f && f->Popup() == this) f->SetPopup(nullptr);
}

void TComboBox::SetItemIndex(int index) {
  FItemIndex = index >= 0 && index < Items.Count() ? index : -1;
  Invalidate();
}

void TComboBox::ClearItems() {
  // Closing comes first because DropDownRect depends on the item count: with the items already
  // gone, too small an area would be repainted and the old rows would stay on screen.
  SetDroppedDown(false);
  Items.Clear();
  FItemIndex = -1;
  Invalidate();
}

TRect TComboBox::ButtonRect() const { return {Width() - 2 - 17, 2, Width() - 2, Height() - 2}; }

TRect TComboBox::DropDownRect() {
  const TRect s = ScreenRect();
  const int rows = std::min(Items.Count(), DropDownCount);
  const int h = rows * ItemHeight + 2;
  TRect r{s.Left, s.Bottom, s.Right, s.Bottom + h};
  TForm* f = Form();
  // The list opens upwards only if it would pass the form's bottom and fits above. In a form 300
  // high, a field from 250 to 271 with 8 rows of 16 needs 130 pixels: 401 is too low, so it takes
  // 120 to 250.
  if (f && r.Bottom > f->Height() && s.Top - h >= 0) r = {s.Left, s.Top - h, s.Right, s.Top};
  return r;
}

void TComboBox::SetDroppedDown(bool dropped) {
  if (dropped == FDropped) return;
  TForm* f = Form();
  if (!f) return;
  if (FDropped) f->InvalidateRect(DropDownRect());
  // An empty list never opens, so code that runs while FDropped is set can count on at least one
  // item at opening.
  FDropped = dropped && Items.Count() > 0;
  if (FDropped) {
    FHot = FItemIndex;
    const int rows = std::min(Items.Count(), DropDownCount);
    // The selected row is placed last in view where possible: with 20 items, 8 rows and item 10
    // selected, the top row is 3 and rows 3 to 10 show. No selection gives top row 0.
    FTopRow = std::clamp(FItemIndex - rows + 1, 0, std::max(Items.Count() - rows, 0));
    if (FItemIndex >= 0 && FItemIndex < FTopRow) FTopRow = FItemIndex;
    f->InvalidateRect(DropDownRect());
  }
  if (FDropped)
    f->SetPopup(this);
  else if (f->Popup() == this)
    f->SetPopup(nullptr);
  Invalidate();
}

void TComboBox::Paint(TCanvas& canvas) {
  const TRect r{0, 0, Width(), Height()};
  DrawSunkenBorder(canvas, r);
  canvas.Brush.Color = Color;
  canvas.FillRect({2, 2, Width() - 2, Height() - 2});
  // The arrow button.
  const TRect b = ButtonRect();
  canvas.Brush.Color = clBtnFace;
  canvas.FillRect(b);
  DrawEdge(canvas, b, FDropped ? TBevelCut::bvLowered : TBevelCut::bvRaised);
  canvas.Pen = {Enabled() ? clBlack : clGrayText, 1};
  const int cx = (b.Left + b.Right) / 2, cy = (b.Top + b.Bottom) / 2 - 1;
  // Four lines shrink by a pixel at both ends, spanning 7, 5, 3 and 1, which makes a triangle
  // pointing down.
  for (int i = 0; i < 4; ++i) {
    canvas.MoveTo(cx - 3 + i, cy + i);
    canvas.LineTo(cx + 4 - i, cy + i);
  }
  if (FItemIndex < 0 || !OnDrawItem) return;
  const TRect item{3, 3, b.Left - 1, std::min(3 + ItemHeight, Height() - 3)};
  TCanvas& own = Canvas();
  const TRect keep = own.ClipRect();
  own.SetView(own.Origin(), keep.Intersect(item));
  // The field loses its highlight while the list is open, since the highlighted row is then shown
  // there.
  OnDrawItem(*this, FItemIndex, item, {Focused() && !FDropped, Focused() && !FDropped});
  own.SetView(own.Origin(), keep);
}

void TComboBox::PaintDropDown(TCanvas& formCanvas) {
  const TRect d = DropDownRect();
  formCanvas.Brush.Color = Color;
  formCanvas.FillRect(d);
  formCanvas.Pen = {clBlack, 1};
  formCanvas.MoveTo(d.Left, d.Top);
  formCanvas.LineTo(d.Right - 1, d.Top);
  formCanvas.LineTo(d.Right - 1, d.Bottom - 1);
  formCanvas.LineTo(d.Left, d.Bottom - 1);
  formCanvas.LineTo(d.Left, d.Top);
  if (!OnDrawItem) return;
  // The rows are drawn by the same handler, on the list's canvas moved onto the open list.
  TCanvas& own = Canvas();
  const TPoint keepOrigin = own.Origin();
  const TRect keepClip = own.ClipRect();
  // The clip is replaced, not intersected, because the open list lies outside the control's own
  // bounds. The origin sits inside the one-pixel frame, so the handler sees rows starting at 0, 0.
  own.SetView({d.Left + 1, d.Top + 1}, {0, 0, d.Width() - 2, d.Height() - 2});
  const int rows = std::min(Items.Count() - FTopRow, DropDownCount);
  for (int i = 0; i < rows; ++i) {
    const int index = FTopRow + i;
    OnDrawItem(*this, index, {0, i * ItemHeight, d.Width() - 2, (i + 1) * ItemHeight}, {index == FHot, index == FHot});
  }
  own.SetView(keepOrigin, keepClip);
}

void TComboBox::Choose(int index) {
  const bool changed = index != FItemIndex;
  SetItemIndex(index);
  // The handler runs after the new index is stored, and choosing the current row again does not
  // call it.
  if (changed && OnChange) OnChange(*this);
}

void TComboBox::Track(int index) {
  index = std::clamp(index, 0, Items.Count() - 1);
  FHot = index;
  const int rows = std::min(Items.Count(), DropDownCount);
  if (FHot < FTopRow) FTopRow = FHot;
  // Scrolls just far enough to show the highlight: with 8 rows from top row 3, moving to row 12
  // makes the top row 5.
  if (FHot >= FTopRow + rows) FTopRow = FHot - rows + 1;
  if (TForm* f = Form()) f->InvalidateRect(DropDownRect());
}

void TComboBox::DropDownScroll(int rows) {
  const int visible = std::min(Items.Count(), DropDownCount);
  // Only the view moves; FHot may scroll out of sight until the next Track brings it back into
  // view.
  FTopRow = std::clamp(FTopRow + rows, 0, std::max(Items.Count() - visible, 0));
  if (TForm* f = Form()) f->InvalidateRect(DropDownRect());
}

bool TComboBox::DropDownClick(int formX, int formY) {
  const TRect d = DropDownRect();
  if (!d.Contains(formX, formY)) return false;
  const int row = (formY - d.Top - 1) / ItemHeight;
  // The subtracted pixel is the frame's top line. With 8 rows of 16, a press on the bottom line
  // gives 128 / 16 = 8, which the clamp turns into row 7.
  const int index = FTopRow + std::clamp(row, 0, DropDownCount - 1);
  // The list closes before Choose, so OnChange runs with the popup already released.
  SetDroppedDown(false);
  if (index < Items.Count()) Choose(index);
  return true;
}

void TComboBox::PopupMouseDown(int formX, int formY) {
  // A press on the open list chooses; anywhere else it only closes the list.
  if (!DropDownClick(formX, formY)) SetDroppedDown(false);
}

void TComboBox::PopupMouseMove(int formX, int formY) {
  const TRect d = DropDownRect();
  if (d.Contains(formX, formY)) Track(FTopRow + (formY - d.Top - 1) / ItemHeight);
}

void TComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TControl::MouseDown(button, shift, x, y);
  // A press while the list is open goes from the form to PopupMouseDown instead, so pressing the
  // field again closes the list without reopening it here.
  if (button == TMouseButton::mbLeft) SetDroppedDown(!FDropped);
}

bool TComboBox::KeyDown(std::uint16_t key, TShiftState shift) {
  return FDropped ? DroppedKeyDown(key, shift) : ClosedKeyDown(key, shift);
}

void TComboBox::ChooseHot() {
  const int hot = FHot;
  SetDroppedDown(false);
  // FHot is still -1 if the list opened with no selection and nothing was highlighted since; then
  // it just closes.
  if (hot >= 0) Choose(hot);
}

// The open list takes every key but Tab: the arrows and paging keys move the
// highlight, Enter or Alt+Down chooses, Esc closes.
bool TComboBox::DroppedKeyDown(std::uint16_t key, TShiftState shift) {
  // One less than a full page, so a row of the previous view stays visible as context.
  const int page = DropDownCount - 1;
  if (key == VK_DOWN && (shift & ssAlt)) {
    ChooseHot();
    return true;
  }
  switch (key) {
    case VK_UP: Track(FHot - 1); return true;
    case VK_DOWN: Track(FHot + 1); return true;
    case VK_PRIOR: Track(FHot - page); return true;
    case VK_NEXT: Track(FHot + page); return true;
    case VK_HOME: Track(0); return true;
    case VK_END: Track(Items.Count() - 1); return true;
    case VK_ESCAPE: SetDroppedDown(false); return true;
    case VK_RETURN: ChooseHot(); return true;
    // Unused keys count as handled so they go no further; Tab does not, which lets the focus move
    // on, and FocusChanged then closes the list.
    default: return key != VK_TAB;
  }
}

// The closed list chooses with the arrows and paging keys at once; Alt+Down
// and F4 open it.
bool TComboBox::ClosedKeyDown(std::uint16_t key, TShiftState shift) {
  const int last = Items.Count() - 1;
  // Besides declining the key, this keeps the clamp below valid, as its upper bound would
  // otherwise be -1.
  if (last < 0) return false;
  if ((key == VK_DOWN && (shift & ssAlt)) || key == VK_F4) {
    SetDroppedDown(true);
    return true;
  }
  const int page = DropDownCount - 1;
  int target = FItemIndex;
  switch (key) {
    case VK_UP: case VK_LEFT: target = FItemIndex < 0 ? 0 : FItemIndex - 1; break;
    case VK_DOWN: case VK_RIGHT: target = FItemIndex + 1; break;
    case VK_PRIOR: target = FItemIndex - page; break;
    case VK_NEXT: target = FItemIndex + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = last; break;
    default: return false;
  }
  // At either end the clamp yields the current row, so the key is still consumed but OnChange
  // stays quiet.
  Choose(std::clamp(target, 0, last));
  return true;
}

namespace {
// Windows-1252 letters compared without regard to case.
unsigned char FoldCase(unsigned char c) {
  // Capitals lie 0x20 lower, so 0xE9 becomes 0xC9. 0xF7 is the division sign, not a letter, and is
  // left alone.
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c == 0x9A || c == 0x9C || c == 0x9E) return c - 0x10;  // š œ ž
  if (c == 0xFF) return 0x9F;                                 // ÿ
  return c;
}
}  // namespace

void TComboBox::KeyPress(const std::string& cp1252) {
  const int n = Items.Count();
  for (char typed : cp1252) {
    if (static_cast<unsigned char>(typed) <= ' ' || n == 0) continue;
    // The search starts after the row the player sees and wraps round, so the
    // same letter again steps through every row that starts with it.
    const int from = FDropped ? FHot : FItemIndex;
    for (int k = 1; k <= n; ++k) {
      // With 5 items and row 3 current, the order is 4, 0, 1, 2, 3: the current row comes last, so
      // a sole match finds itself. With no row, the search starts at 0.
      const int i = (std::max(from, -1) + k) % n;
      const std::string& text = Items[i];
      if (text.empty() || FoldCase(static_cast<unsigned char>(text[0])) != FoldCase(static_cast<unsigned char>(typed)))
        continue;
      if (FDropped)
        Track(i);
      else
        Choose(i);
      break;
    }
  }
}

void TComboBox::FocusChanged() {
  if (!Focused()) SetDroppedDown(false);
  Invalidate();
}
