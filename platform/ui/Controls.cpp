/*
 * Implements the control tree and the standard controls built on it, such as labels, lists, combo
 * boxes and edit fields. Input methods change a control's state and call Invalidate, which passes
 * its screen rectangle to the form; the Paint methods draw from that state. List and combo rows
 * can be drawn by an OnDrawItem handler on the control's own Canvas, so its view is narrowed
 * around the call and then put back. A combo's open list lies outside its bounds, so it is
 * registered with the form and painted in form coordinates.
 */
#include "platform/ui/Controls.h"

#include <algorithm>

#include "platform/os/Errors.h"
#include "platform/gfx/Fonts.h"
#include "platform/ui/Forms.h"

// ---- TControl ----

TControl::TControl(TControl* parent, std::string name) : Name(std::move(name)), FParent(parent) {
  if (FParent) {
    FParent->FChildren.push_back(this);
    // The font is taken over once, at construction; later changes to the parent's Font are not
    // passed down by UpdateViews.
    Font = FParent->Font;
  }
}

TControl::~TControl() {
  for (TControl* c : FChildren) c->FParent = nullptr;
  if (!FParent) return;
  // The form drops its pointers to this control (focus, mouse capture, open list) before the
  // object is gone, and the area is reported while ScreenRect can still use the parent.
  if (TForm* f = Form()) {
    if (f->FActive == this) f->FActive = nullptr;
    if (f->FCapture == this) f->FCapture = nullptr;
    if (f->FDropped == this) f->FDropped = nullptr;
    f->InvalidateRect(ScreenRect());
  }
  auto& siblings = FParent->FChildren;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
}

TForm* TControl::Form() {
  TControl* c = this;
  while (c->FParent) c = c->FParent;
  // A root that is not a TForm gives null, so callers must be ready for a control without a form.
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
  // FBounds is relative to the parent: a button at 5,5 in a panel at 10,20 on the form gives
  // 15,25.
  return FBounds.Offset(p.Left, p.Top);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // The old area is reported before the move and the new one after it, so the place left behind is
  // repainted too.
  Invalidate();
  FBounds = Bounds(left, top, width, height);
  Invalidate();
  UpdateViews();
}

void TControl::SetVisible(bool visible) {
  if (visible == FVisible) return;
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
    // Each ancestor's rectangle is moved into this control's coordinates before the cut. A control
    // 40 wide starting at x 90, in a panel that ends at 110, keeps a clip 20 wide.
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

// ---- drawing helpers ----

void DrawEdge(TCanvas& canvas, const TRect& r, TBevelCut cut) {
  if (cut == TBevelCut::bvNone) return;
  const TColor tl = cut == TBevelCut::bvRaised ? clBtnHighlight : clBtnShadow;
  const TColor br = cut == TBevelCut::bvRaised ? clBtnShadow : clBtnHighlight;
  canvas.Pen = {tl, 1};
  canvas.MoveTo(r.Left, r.Bottom - 1);
  canvas.LineTo(r.Left, r.Top);
  canvas.LineTo(r.Right - 1, r.Top);
  canvas.Pen = {br, 1};
  canvas.LineTo(r.Right - 1, r.Bottom - 1);
  canvas.LineTo(r.Left - 1, r.Bottom - 1);
}

namespace {
// The two-pixel sunken border of list, combo and edit boxes.
void DrawSunkenBorder(TCanvas& canvas, const TRect& r) {
  DrawEdge(canvas, r, TBevelCut::bvLowered);
  canvas.Pen = {0x404040, 1};
  canvas.MoveTo(r.Left + 1, r.Bottom - 2);
  canvas.LineTo(r.Left + 1, r.Top + 1);
  canvas.LineTo(r.Right - 1, r.Top + 1);
  canvas.Pen = {clBtnFace, 1};
  canvas.MoveTo(r.Right - 2, r.Top + 1);
  canvas.LineTo(r.Right - 2, r.Bottom - 2);
  canvas.LineTo(r.Left, r.Bottom - 2);
}

// Disabled text is drawn engraved: white one pixel down-right, grey on top.
void DrawCaption(TCanvas& canvas, const std::string& text, TRect r, unsigned flags, bool enabled) {
  canvas.Brush.Style = TBrushStyle::bsClear;
  if (!enabled) {
    const TColor keep = canvas.Font.Color;
    TRect shadow = r.Offset(1, 1);
    canvas.Font.Color = clBtnHighlight;
    canvas.DrawText(text, shadow, flags);
    canvas.Font.Color = clGrayText;
    canvas.DrawText(text, r, flags);
    canvas.Font.Color = keep;
  } else {
    canvas.DrawText(text, r, flags);
  }
  canvas.Brush.Style = TBrushStyle::bsSolid;
}
}  // namespace

// ---- TLabel ----

void TLabel::SetCaption(const std::string& caption) {
  TControl::SetCaption(caption);
  if (AutoSize) AdjustSize();
}

void TLabel::AdjustSize() {
  TForm* f = Form();
  if (!f) return;
  // A separate canvas is used for measuring, so the font and view of the one from Canvas stay
  // untouched.
  TCanvas measure(f->Buffer());
  measure.Font = Font;
  TRect r{0, 0, WordWrap ? Width() : 0, 0};
  // An empty caption is measured as a blank so the label keeps the height of a line. With WordWrap
  // the width is given and the height follows from the wrapped text; without it both come from the
  // text.
  measure.DrawText(FCaption.empty() ? " " : FCaption, r, DT_CALCRECT | (WordWrap ? DT_WORDBREAK : 0));
  TControl::SetBounds(Left(), Top(), WordWrap ? Width() : r.Width(), r.Height());
}

void TLabel::Paint(TCanvas& canvas) {
  if (!Transparent) {
    canvas.Brush.Color = Color;
    canvas.FillRect({0, 0, Width(), Height()});
  }
  canvas.Font = Font;
  DrawCaption(canvas, FCaption, {0, 0, Width(), Height()}, WordWrap ? DT_WORDBREAK : 0, Enabled());
}

// ---- TPanel ----

TPanel::TPanel(TControl* parent, std::string name) : TControl(parent, std::move(name)) {}

void TPanel::SetBevelOuter(TBevelCut cut) {
  if (cut == BevelOuter) return;
  BevelOuter = cut;
  Invalidate();
}

void TPanel::Paint(TCanvas& canvas) {
  const TRect r{0, 0, Width(), Height()};
  canvas.Brush.Color = Color;
  canvas.FillRect(r);
  DrawEdge(canvas, r, BevelOuter);
  if (FCaption.empty()) return;
  canvas.Font = Font;
  const int h = canvas.TextHeight(FCaption);
  // Centres one line by hand: a height of 40 with text 16 high gives a band from 12 to 28.
  TRect text{0, (Height() - h) / 2, Width(), (Height() - h) / 2 + h};
  DrawCaption(canvas, FCaption, text, DT_CENTER | DT_SINGLELINE, Enabled());
}

// ---- TPaintBox and TBevel ----

void TPaintBox::Paint(TCanvas&) {
  if (OnPaint) OnPaint(*this);
}

void TBevel::Paint(TCanvas& canvas) {
  // A lowered separator: a shadow line over a highlight line.
  canvas.Pen = {clBtnShadow, 1};
  canvas.MoveTo(0, 0);
  canvas.LineTo(Width(), 0);
  canvas.Pen = {clBtnHighlight, 1};
  canvas.MoveTo(0, 1);
  canvas.LineTo(Width(), 1);
}

// ---- item lists ----

const std::string& TItemList::operator[](int i) const {
  // Valid indexes are 0 to Count() - 1. The controls' mark for no selection, -1, throws here, so
  // it must be checked before.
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
    // Rows are counted from the inner top at 2: with ItemHeight 16, row 2 runs from 34 to 50.
    const TRect row{client.Left, client.Top + i * ItemHeight, client.Right, client.Top + (i + 1) * ItemHeight};
    if (row.Top >= client.Bottom) break;
    if (OnDrawItem) {
      // The handler draws on the list's own canvas, clipped to the list's inside.
      const TRect keep = own.ClipRect();
      own.SetView(own.Origin(), keep.Intersect(client));
      OnDrawItem(*this, i, row, {i == FItemIndex, i == FItemIndex && Focused()});
      // The canvas outlives this paint, so its full clip is put back for the next row and for
      // drawing done elsewhere.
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

void TComboBox::SetItemIndex(int index) {
  FItemIndex = index >= 0 && index < Items.Count() ? index : -1;
  Invalidate();
}

void TComboBox::ClearItems() {
  // The list is closed while the items are still there, because DropDownRect takes its height from
  // their count and the area to repaint would otherwise come out too small.
  SetDroppedDown(false);
  Items.Clear();
  FItemIndex = -1;
  Invalidate();
}

// The button is 17 pixels wide inside the two-pixel border: a combo 100 wide has it from 81 to 98.
TRect TComboBox::ButtonRect() const { return {Width() - 2 - 17, 2, Width() - 2, Height() - 2}; }

// The result is in form coordinates, below the combo by default. The height is the visible rows
// plus a one-pixel frame at top and bottom: 5 rows of 16 give 82. If that passes the form's lower
// edge and there is room above, the list opens upwards.
TRect TComboBox::DropDownRect() {
  const TRect s = ScreenRect();
  const int rows = std::min(Items.Count(), DropDownCount);
  const int h = rows * ItemHeight + 2;
  TRect r{s.Left, s.Bottom, s.Right, s.Bottom + h};
  TForm* f = Form();
  if (f && r.Bottom > f->Height() && s.Top - h >= 0) r = {s.Left, s.Top - h, s.Right, s.Top};
  return r;
}

void TComboBox::SetDroppedDown(bool dropped) {
  if (dropped == FDropped) return;
  TForm* f = Form();
  if (!f) return;
  // The list lies outside the combo's own rectangle, so Invalidate alone would not cover the area
  // it leaves.
  if (FDropped) f->InvalidateRect(DropDownRect());
  FDropped = dropped && Items.Count() > 0;
  if (FDropped) {
    FHot = FItemIndex;
    const int rows = std::min(Items.Count(), DropDownCount);
    // Scrolls just far enough to show the selected row last: with 20 items, 8 rows and index 10,
    // the top row is 3 and rows 3 to 10 show. With no selection the clamp gives 0.
    FTopRow = std::clamp(FItemIndex - rows + 1, 0, std::max(Items.Count() - rows, 0));
    if (FItemIndex >= 0 && FItemIndex < FTopRow) FTopRow = FItemIndex;
    f->InvalidateRect(DropDownRect());
  }
  // On closing, the form's entry is cleared when it names this combo; another combo's entry is
  // kept.
  f->SetDroppedCombo(FDropped ? this : (f->DroppedCombo() == this ? nullptr : f->DroppedCombo()));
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
  // Each line is a pixel shorter at either end than the one above, which makes a triangle pointing
  // down.
  for (int i = 0; i < 4; ++i) {
    canvas.MoveTo(cx - 3 + i, cy + i);
    canvas.LineTo(cx + 4 - i, cy + i);
  }
  if (FItemIndex < 0 || !OnDrawItem) return;
  const TRect item{3, 3, b.Left - 1, std::min(3 + ItemHeight, Height() - 3)};
  TCanvas& own = Canvas();
  const TRect keep = own.ClipRect();
  own.SetView(own.Origin(), keep.Intersect(item));
  // The closed field shows the highlight while it has the focus; with the list open, the hot row
  // carries it instead.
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
  // The origin moves inside the frame and the clip covers the list alone, since the combo's normal
  // clip ends at its own bounds. The handler then gets rows counted from 0,0.
  own.SetView({d.Left + 1, d.Top + 1}, {0, 0, d.Width() - 2, d.Height() - 2});
  const int rows = std::min(Items.Count() - FTopRow, DropDownCount);
  for (int i = 0; i < rows; ++i) {
    const int index = FTopRow + i;
    OnDrawItem(*this, index, {0, i * ItemHeight, d.Width() - 2, (i + 1) * ItemHeight}, {index == FHot, index == FHot});
  }
  own.SetView(keepOrigin, keepClip);
}

void TComboBox::Choose(int index) {
  // Compared before SetItemIndex overwrites the index, and reported after it, so the handler reads
  // the new choice. Picking the same row again raises no event.
  const bool changed = index != FItemIndex;
  SetItemIndex(index);
  if (changed && OnChange) OnChange(*this);
}

void TComboBox::Track(int index) {
  index = std::clamp(index, 0, Items.Count() - 1);
  FHot = index;
  const int rows = std::min(Items.Count(), DropDownCount);
  if (FHot < FTopRow) FTopRow = FHot;
  if (FHot >= FTopRow + rows) FTopRow = FHot - rows + 1;
  if (TForm* f = Form()) f->InvalidateRect(DropDownRect());
}

void TComboBox::DropDownScroll(int rows) {
  const int visible = std::min(Items.Count(), DropDownCount);
  // The last page stays full: with 20 items and 8 rows visible the top row stops at 12. The hot
  // row does not move.
  FTopRow = std::clamp(FTopRow + rows, 0, std::max(Items.Count() - visible, 0));
  if (TForm* f = Form()) f->InvalidateRect(DropDownRect());
}

bool TComboBox::DropDownClick(int formX, int formY) {
  const TRect d = DropDownRect();
  if (!d.Contains(formX, formY)) return false;
  // Takes off the one-pixel frame before dividing: with the list at 100 and rows of 16, a click at
  // 133 gives row 2. The clamp below keeps a click on the lower frame from counting as a row
  // beyond the page.
  const int row = (formY - d.Top - 1) / ItemHeight;
  const int index = FTopRow + std::clamp(row, 0, DropDownCount - 1);
  SetDroppedDown(false);
  if (index < Items.Count()) Choose(index);
  return true;
}

void TComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TControl::MouseDown(button, shift, x, y);
  if (button == TMouseButton::mbLeft) SetDroppedDown(!FDropped);
}

bool TComboBox::KeyDown(std::uint16_t key, TShiftState shift) {
  const int last = Items.Count() - 1;
  const int page = DropDownCount - 1;
  if (FDropped) {
    switch (key) {
      case VK_UP: Track(FHot - 1); return true;
      case VK_DOWN:
        // Alt+Down leaves the switch and reaches the code below, which closes the list and takes
        // the hot row.
        if (shift & ssAlt) break;
        Track(FHot + 1);
        return true;
      case VK_PRIOR: Track(FHot - page); return true;
      case VK_NEXT: Track(FHot + page); return true;
      case VK_HOME: Track(0); return true;
      case VK_END: Track(last); return true;
      case VK_ESCAPE: SetDroppedDown(false); return true;
      case VK_RETURN: {
        const int hot = FHot;
        SetDroppedDown(false);
        if (hot >= 0) Choose(hot);
        return true;
      }
      default: break;
    }
    if ((key == VK_DOWN || key == VK_UP) && (shift & ssAlt)) {
      const int hot = FHot;
      SetDroppedDown(false);
      if (hot >= 0) Choose(hot);
      return true;
    }
    // While open, the combo claims the remaining keys as used too; Tab is the exception and is
    // reported as unused.
    return key != VK_TAB;
  }
  if (last < 0) return false;
  if ((key == VK_DOWN && (shift & ssAlt)) || key == VK_F4) {
    SetDroppedDown(true);
    return true;
  }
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
  Choose(std::clamp(target, 0, last));
  return true;
}

namespace {
// Windows-1252 letters compared without regard to case.
unsigned char FoldCase(unsigned char c) {
  // These lower-case letters sit 0x20 above their capitals: 0xE9 becomes 0xC9. 0xF7 is the
  // division sign and has no case.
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
      // With 5 items and row 3 current, the order is 4, 0, 1, 2, 3, so the current row comes last.
      // With none current it starts at 0.
      const int i = (std::max(from, -1) + k) % n;
      const std::string& text = Items[i];
      if (text.empty() || FoldCase(static_cast<unsigned char>(text[0])) != FoldCase(static_cast<unsigned char>(typed)))
        continue;
      // An open list moves the hot row and waits for it to be confirmed; a closed one changes the
      // selection at once.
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

// ---- TEdit ----

namespace {
// Room between the field's inner edge and the text, on either side.
constexpr int EditMargin = 4;
}  // namespace

TEdit::TEdit(TControl* parent, std::string name) : TControl(parent, std::move(name)) { Color = clWindow; }

std::vector<int> TEdit::CharStarts() const {
  // Widths add up, so one pass over the characters measures every prefix.
  std::vector<int> at(FText.size() + 1, 0);
  // Entry i is where character i starts, and the last entry is the full width: widths 6, 4 and 7
  // give 0, 6, 10, 17.
  for (std::size_t i = 0; i < FText.size(); ++i) at[i + 1] = at[i] + MeasureText(Font, FText.substr(i, 1)).cx;
  return at;
}

void TEdit::SetText(const std::string& text) {
  FText = text;
  // A shorter text may end before the old caret, so the caret is pulled back; setting both ends
  // equal drops the selection.
  FCaret = FAnchor = std::min(FCaret, int(FText.size()));
  ScrollToCaret();
  Invalidate();
}

void TEdit::SetSelStart(int pos) { MoveCaret(pos, false); }

void TEdit::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  ScrollToCaret();  // a new width may show more, or less
}

void TEdit::MoveCaret(int pos, bool select) {
  FCaret = std::clamp(pos, 0, int(FText.size()));
  // FAnchor is the fixed end of the selection and FCaret the moving one. Leaving the anchor in
  // place extends the selection; setting both equal clears it.
  if (!select) FAnchor = FCaret;
  ScrollToCaret();
  Invalidate();
}

void TEdit::ScrollToCaret() {
  const int view = Width() - 2 * EditMargin;
  const std::vector<int> at = CharStarts();
  // Never more hidden on the left than it takes to show the end of the text.
  std::size_t k = 0;
  while (k + 1 < at.size() && at.back() - at[k] > view) ++k;
  // With a view of 50 and ten characters of 10, the scroll is at most 50. Deleting text lowers
  // that limit, which brings hidden characters back on the left.
  FScroll = std::min(FScroll, at[k]);
  const std::size_t caret = std::size_t(FCaret);
  if (at[caret] < FScroll) FScroll = at[caret];
  if (at[caret] - FScroll > view) {
    // Not even a field too narrow for one character scrolls past the caret.
    for (k = 0; k < caret && at[caret] - at[k] > view;) ++k;
    // In the same field, a caret at 70 with no scroll gives k = 2 and a scroll of 20, putting it
    // on the view's right edge.
    FScroll = at[k];
  }
}

void TEdit::DeleteSelection() {
  // The start is read before the text and both selection ends change. Callers scroll and repaint
  // afterwards through MoveCaret.
  const int start = SelStart();
  FText.erase(std::size_t(start), std::size_t(SelLength()));
  FCaret = FAnchor = start;
}

bool TEdit::KeyDown(std::uint16_t key, TShiftState shift) {
  const bool select = shift & ssShift;
  const int len = int(FText.size());
  switch (key) {
    // Without Shift, a selection collapses to the side the key points to.
    case VK_LEFT: MoveCaret(select || !SelLength() ? FCaret - 1 : SelStart(), select); return true;
    case VK_RIGHT: MoveCaret(select || !SelLength() ? FCaret + 1 : SelStart() + SelLength(), select); return true;
    case VK_HOME: MoveCaret(0, select); return true;
    case VK_END: MoveCaret(len, select); return true;
    case VK_BACK:
      if (SelLength())
        DeleteSelection();
      else if (FCaret > 0)
        FText.erase(std::size_t(--FCaret), 1), FAnchor = FCaret;
      // The caret is already in place; this call scrolls and repaints now that the text may be
      // shorter.
      MoveCaret(FCaret, false);
      return true;
    case VK_DELETE:
      if (SelLength())
        DeleteSelection();
      else if (FCaret < len)
        FText.erase(std::size_t(FCaret), 1);
      MoveCaret(FCaret, false);
      return true;
    default: return false;
  }
}

void TEdit::KeyPress(const std::string& cp1252) {
  bool typed = false;
  for (char c : cp1252) {
    if (static_cast<unsigned char>(c) < 32) continue;
    // A character that would make the text longer than allowed is refused, and
    // the selection it would have replaced stays.
    if (MaxLength > 0 && int(FText.size()) - SelLength() + 1 > MaxLength) break;
    // The first accepted character removes the selection; after that there is none, so later
    // characters are simply inserted one after another.
    if (SelLength()) DeleteSelection();
    FText.insert(std::size_t(FCaret), 1, c);
    FAnchor = ++FCaret;
    typed = true;
  }
  if (typed) MoveCaret(FCaret, false);
}

void TEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TControl::MouseDown(button, shift, x, y);
  // The caret goes to the character boundary nearest the click.
  const int target = x - EditMargin + FScroll;
  const std::vector<int> at = CharStarts();
  // Ties keep the left boundary. With 10-pixel characters and a scroll of 20, a click at 27
  // becomes 43 in the text and picks boundary 4.
  std::size_t best = 0;
  for (std::size_t i = 1; i < at.size(); ++i)
    if (std::abs(at[i] - target) < std::abs(at[best] - target)) best = i;
  SetSelStart(int(best));
}

void TEdit::Paint(TCanvas& canvas) {
  DrawSunkenBorder(canvas, {0, 0, Width(), Height()});
  const TRect inner{2, 2, Width() - 2, Height() - 2};
  canvas.Brush.Color = Color;
  canvas.FillRect(inner);
  canvas.Font = Font;
  if (!Enabled()) canvas.Font.Color = clGrayText;
  const int h = canvas.TextHeight(FText);
  const int y = (Height() - h) / 2;
  const int left = EditMargin - FScroll;
  const std::vector<int> at = CharStarts();
  // The text stays inside the border; scrolled, it starts at the margin, so no
  // sliver of a character out of view shows.
  const TRect keep = canvas.ClipRect();
  const TRect text{FScroll > 0 ? EditMargin : inner.Left, inner.Top, inner.Right, inner.Bottom};
  canvas.SetView(canvas.Origin(), keep.Intersect(text));
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.TextOut(left, y, FText);
  const bool focused = Focused();
  if (focused && SelLength()) {
    const std::string selected = FText.substr(std::size_t(SelStart()), std::size_t(SelLength()));
    const int x = left + at[std::size_t(SelStart())];
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = clHighlight;
    canvas.Font.Color = clHighlightText;
    canvas.TextOut(x, y, selected);
    // The caret below takes its pen colour from the canvas font, so the highlight's text colour
    // must not stay.
    canvas.Font.Color = Font.Color;
  }
  canvas.Brush.Style = TBrushStyle::bsSolid;
  if (focused) {
    const int x = left + at[std::size_t(FCaret)];
    canvas.Pen = {canvas.Font.Color, 1};
    canvas.MoveTo(x, y + 1);
    canvas.LineTo(x, y + h - 1);
  }
  canvas.SetView(canvas.Origin(), keep);
}

// ---- TCheckBox and TRadioButton ----

void TCheckBox::Paint(TCanvas& canvas) {
  // The box is 13 pixels square and centred in height: a control 17 high has it from 2 to 15.
  const TRect box{0, (Height() - 13) / 2, 13, (Height() - 13) / 2 + 13};
  DrawSunkenBorder(canvas, box);
  canvas.Brush.Color = Enabled() ? clWindow : clBtnFace;
  canvas.FillRect({box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2});
  if (Checked) {
    canvas.Pen = {Enabled() ? clBlack : clGrayText, 1};
    for (int i = 0; i < 3; ++i) {  // the tick
      canvas.MoveTo(box.Left + 3, box.Top + 5 + i);
      canvas.LineTo(box.Left + 5, box.Top + 7 + i);
      canvas.LineTo(box.Left + 10, box.Top + 2 + i);
    }
  }
  canvas.Font = Font;
  DrawCaption(canvas, FCaption, {17, 0, Width(), Height()}, DT_SINGLELINE, Enabled());
}

void TCheckBox::Click() {
  if (!Enabled()) return;
  // Toggled before the event is raised, so an OnClick handler reads the new state.
  Checked = !Checked;
  Invalidate();
  TControl::Click();
}

void TRadioButton::Paint(TCanvas& canvas) {
  const int top = (Height() - 12) / 2;
  canvas.Pen = {clBtnShadow, 1};
  // The two arcs use the same end points in swapped order, so each draws the half of the ring the
  // other leaves.
  canvas.Arc(0, top, 12, top + 12, 12, top, 0, top + 12);
  canvas.Pen = {clBtnHighlight, 1};
  canvas.Arc(0, top, 12, top + 12, 0, top + 12, 12, top);
  canvas.Brush.Color = Enabled() ? clWindow : clBtnFace;
  canvas.FillRect({3, top + 3, 9, top + 9});
  if (Checked) {
    canvas.Brush.Color = Enabled() ? clBlack : clGrayText;
    canvas.FillRect({4, top + 4, 8, top + 8});
  }
  canvas.Font = Font;
  const int h = canvas.TextHeight(FCaption);
  DrawCaption(canvas, FCaption, {16, (Height() - h) / 2, Width() + 200, (Height() - h) / 2 + h}, DT_SINGLELINE,
              Enabled());
}

void TRadioButton::Click() {
  if (!Enabled()) return;
  if (FParent)
    for (TControl* c : FParent->Children())
      if (auto* r = dynamic_cast<TRadioButton*>(c); r && r != this && r->Checked) {
        // Radio buttons directly under the same parent form one group; the others are cleared
        // without their OnClick being called.
        r->Checked = false;
        r->Invalidate();
      }
  // Set after the others are cleared and before the event, so the handler sees a group with one
  // button checked.
  Checked = true;
  Invalidate();
  TControl::Click();
}
