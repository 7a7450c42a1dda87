// The canvas's text operations; kept apart so that drawing without text needs
// no font renderer.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/Fonts.h"
#include "platform/gfx/Graphics.h"

TSize TCanvas::TextExtent(const std::string& text) const { return MeasureText(Font, text); }

void TCanvas::TextOut(int x, int y, const std::string& text) {
  const TSize size = TextExtent(text);
  const TRect box = Bounds(x, y, size.cx, size.cy);
  if (Brush.Style == TBrushStyle::bsSolid) FillRect(box);
  // The glyphs may overhang the box by a pixel; what they touched is shown too.
  const TRect inked = RenderText(FTarget, ToTarget(FClip), x + FOrigin.X, y + FOrigin.Y, Font, text);
  Changed(ToTarget(box).Union(inked));
}

namespace {

struct TLine {
  std::string Text;       // as shown, prefixes resolved
  int Underline = -1;     // index of the accelerator character, or -1
};

// Resolves "&&" to "&" and "&x" to an underlined x.
TLine Unprefix(const std::string& raw, bool prefixes) {
  TLine line;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (prefixes && raw[i] == '&' && i + 1 < raw.size()) {
      ++i;
      if (raw[i] != '&') line.Underline = int(line.Text.size());
    }
    line.Text += raw[i];
  }
  return line;
}

// The hard lines of a text: broken at CR, LF or CR LF, unless it is one line.
std::vector<std::string> HardLines(const std::string& text, bool singleLine) {
  if (singleLine) return {text};
  std::vector<std::string> hard;
  std::string cur;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      hard.push_back(cur);
      cur.clear();
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur += text[i];
    }
  }
  hard.push_back(cur);
  return hard;
}

// Breaks one hard line between words, greedily: words are added while the line
// fits the width; a word alone wider than it stands on its own line.
void WrapWords(const TCanvas& canvas, const std::string& h, int width, bool prefixes, std::vector<TLine>& lines) {
  std::string cur;
  std::size_t i = 0;
  bool any = false;
  while (i < h.size()) {
    std::size_t j = i;
    while (j < h.size() && h[j] == ' ') ++j;
    if (j == h.size()) break;  // blanks at the end take no room, nor a line
    std::size_t k = j;
    while (k < h.size() && h[k] != ' ') ++k;
    const std::string candidate = cur + h.substr(i, k - i);
    if (any && canvas.TextWidth(Unprefix(candidate, prefixes).Text) > width) {
      lines.push_back(Unprefix(cur, prefixes));
      cur = h.substr(j, k - j);
    } else {
      cur = candidate;
    }
    any = true;
    i = k;
  }
  // Blanks at the end of a line take no room.
  while (!cur.empty() && cur.back() == ' ') cur.pop_back();
  lines.push_back(Unprefix(cur, prefixes));
}

}  // namespace

int TCanvas::DrawText(const std::string& text, TRect& r, unsigned flags) {
  const bool prefixes = !(flags & DT_NOPREFIX);
  const int width = r.Width();
  const int lineHeight = TextExtent("").cy;

  std::vector<TLine> lines;
  for (const std::string& h : HardLines(text, (flags & DT_SINGLELINE) != 0)) {
    if (flags & DT_WORDBREAK)
      WrapWords(*this, h, width, prefixes, lines);
    else
      lines.push_back(Unprefix(h, prefixes));
  }

  const int height = int(lines.size()) * lineHeight;
  if (flags & DT_CALCRECT) {
    int widest = 0;
    for (const TLine& l : lines) widest = std::max(widest, TextWidth(l.Text));
    r.Right = r.Left + widest;
    r.Bottom = r.Top + height;
    return height;
  }
  const TBrushStyle keep = Brush.Style;
  Brush.Style = TBrushStyle::bsClear;
  int y = r.Top;
  for (const TLine& l : lines) {
    const int w = TextWidth(l.Text);
    DrawLine(l.Text, l.Underline, flags & DT_CENTER ? r.Left + (width - w) / 2 : r.Left, y);
    y += lineHeight;
  }
  Brush.Style = keep;
  return height;
}

void TCanvas::DrawLine(const std::string& text, int underline, int x, int y) {
  TextOut(x, y, text);
  if (underline < 0) return;
  const int lineHeight = TextExtent("").cy;
  const int ux = x + TextWidth(text.substr(0, std::size_t(underline)));
  const int uw = TextWidth(text.substr(std::size_t(underline), 1));
  const TPen keepPen = Pen;
  Pen = {Font.Color, 1};
  MoveTo(ux, y + lineHeight - 3);
  LineTo(ux + uw, y + lineHeight - 3);
  Pen = keepPen;
}
