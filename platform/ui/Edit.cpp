#include "platform/ui/Edit.h"

#include "platform/gfx/Fonts.h"

namespace {
// Room between the field's inner edge and the text, on either side.
constexpr int EditMargin = 4;
}  // namespace

TEdit::TEdit(TControl* parent, std::string name) : TControl(parent, std::move(name)) { Color = clWindow; }

std::vector<int> TEdit::CharStarts() const {
  // Widths add up, so one pass over the characters measures every prefix.
  std::vector<int> at(FText.size() + 1, 0);
  for (std::size_t i = 0; i < FText.size(); ++i) at[i + 1] = at[i] + MeasureText(Font, FText.substr(i, 1)).cx;
  return at;
}

void TEdit::SetText(const std::string& text) {
  FText = text;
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
  FScroll = std::min(FScroll, at[k]);
  const std::size_t caret = std::size_t(FCaret);
  if (at[caret] < FScroll) FScroll = at[caret];
  if (at[caret] - FScroll > view) {
    // Not even a field too narrow for one character scrolls past the caret.
    for (k = 0; k < caret && at[caret] - at[k] > view;) ++k;
    FScroll = at[k];
  }
}

void TEdit::DeleteSelection() {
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
