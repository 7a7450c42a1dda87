/*
 * Draws the simple controls and turns their keys into clicks. Each Paint draws in the control's
 * own coordinates from its current fields, so a change of state calls Invalidate to have it drawn
 * again. For the check box and radio button, Space goes through Click, which updates Checked
 * before calling TControl::Click, so whatever the base class does there already finds the new
 * state.
 */
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Forms.h"

// ---- TLabel ----

void TLabel::SetCaption(const std::string& caption) {
  TControl::SetCaption(caption);
  if (AutoSize) AdjustSize();
}

// Measures the caption on a canvas over the form's buffer, so a label without a form keeps its
// size. With WordWrap the width is fixed and only the height follows the text; otherwise both do.
void TLabel::AdjustSize() {
  TForm* f = Form();
  if (!f) return;
  TCanvas measure(f->Buffer());
  measure.Font = Font;
  TRect r{0, 0, WordWrap ? Width() : 0, 0};
  // A space stands in for an empty caption, so the label keeps the height of one line instead of
  // collapsing.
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

// ---- TCheckBox and TRadioButton ----

void TCheckBox::Paint(TCanvas& canvas) {
  // The box is 13 pixels square and centred vertically: a Height of 17 gives a top of 2 and a
  // bottom of 15.
  const TRect box{0, (Height() - 13) / 2, 13, (Height() - 13) / 2 + 13};
  DrawSunkenBorder(canvas, box);
  canvas.Brush.Color = Enabled() ? clWindow : clBtnFace;
  canvas.FillRect({box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2});
  if (Checked) {
    canvas.Pen = {Enabled() ? clBlack : clGrayText, 1};
    // The same stroke is drawn three times, each one pixel lower, which makes the tick three
    // pixels thick.
    for (int i = 0; i < 3; ++i) {  // the tick
      canvas.MoveTo(box.Left + 3, box.Top + 5 + i);
      canvas.LineTo(box.Left + 5, box.Top + 7 + i);
      canvas.LineTo(box.Left + 10, box.Top + 2 + i);
    }
  }
  if (Focused()) canvas.DrawFocusRect({box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2});
  canvas.Font = Font;
  DrawCaption(canvas, FCaption, {17, 0, Width(), Height()}, DT_SINGLELINE, Enabled());
}

bool TCheckBox::KeyDown(std::uint16_t key, TShiftState shift) {
  if (key != VK_SPACE || shift != 0) return false;
  Click();
  return true;
}

void TCheckBox::Click() {
  if (!Enabled()) return;
  Checked = !Checked;
  Invalidate();
  TControl::Click();
}

void TRadioButton::Paint(TCanvas& canvas) {
  const int top = (Height() - 12) / 2;
  canvas.Pen = {clBtnShadow, 1};
  // The two arcs share one circle with their end points swapped, so each draws the half the other
  // leaves: one in shadow, one in highlight.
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
  // The text rectangle reaches 200 pixels past the control's width, while the focus rectangle
  // below is held to Width.
  const TRect text{16, (Height() - h) / 2, Width() + 200, (Height() - h) / 2 + h};
  DrawCaption(canvas, FCaption, text, DT_SINGLELINE, Enabled());
  if (Focused()) canvas.DrawFocusRect({14, text.Top, std::min(Width(), 18 + canvas.TextWidth(FCaption)), text.Bottom});
}

bool TRadioButton::KeyDown(std::uint16_t key, TShiftState shift) {
  if (shift != 0) return false;
  if (key == VK_SPACE) {
    Click();
    return true;
  }
  const int step = key == VK_DOWN || key == VK_RIGHT ? 1 : key == VK_UP || key == VK_LEFT ? -1 : 0;
  if (step == 0 || !FParent) return false;
  // This button joins the group even if it can't take the focus, so the find below always succeeds
  // and the group is never empty.
  std::vector<TRadioButton*> group;
  for (TControl* c : FParent->Children())
    if (auto* r = dynamic_cast<TRadioButton*>(c); r && (r == this || r->CanFocus())) group.push_back(r);
  // A stable sort leaves buttons with equal TabOrder in the order of the parent's children.
  std::stable_sort(group.begin(), group.end(), [](TControl* a, TControl* b) { return a->TabOrder < b->TabOrder; });
  const auto at = std::find(group.begin(), group.end(), this) - group.begin();
  // Adding the size before the remainder keeps the index from going negative: in a group of three,
  // up from 0 gives (0 - 1 + 3) % 3 = 2.
  TRadioButton* next = group[std::size_t((at + step + std::ptrdiff_t(group.size())) % std::ptrdiff_t(group.size()))];
  if (TForm* f = Form()) f->SetActiveControl(next);
  next->Click();
  return true;
}

void TRadioButton::Click() {
  if (!Enabled()) return;
  // Only direct children of the same parent form a group; the others are cleared first, so one
  // stays checked. Clicking a button already checked still reaches TControl::Click.
  if (FParent)
    for (TControl* c : FParent->Children())
      if (auto* r = dynamic_cast<TRadioButton*>(c); r && r != this && r->Checked) {
        r->Checked = false;
        r->Invalidate();
      }
  Checked = true;
  Invalidate();
  TControl::Click();
}
