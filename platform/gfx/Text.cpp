// The canvas's text operations; kept apart so that drawing without text needs
// no font renderer.
#include <algorithm>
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
  const TRect filled = ToTarget(box);
  if (inked.IsEmpty() || filled.IsEmpty()) {
    Changed(inked.IsEmpty() ? filled : inked);
    return;
  }
  Changed({std::min(inked.Left, filled.Left), std::min(inked.Top, filled.Top), std::max(inked.Right, filled.Right),
           std::max(inked.Bottom, filled.Bottom)});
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

}  // namespace

int TCanvas::DrawText(const std::string& text, TRect& r, unsigned flags) {
  const bool prefixes = !(flags & DT_NOPREFIX);
  const int width = r.Width();
  const int lineHeight = TextExtent("").cy;

  // Hard lines first (CR, LF or CR LF), then words within them.
  std::vector<std::string> hard;
  if (flags & DT_SINGLELINE) {
    hard.push_back(text);
  } else {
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
  }

  std::vector<TLine> lines;
  for (const std::string& h : hard) {
    if (!(flags & DT_WORDBREAK)) {
      lines.push_back(Unprefix(h, prefixes));
      continue;
    }
    // Greedy: add words while the line fits; a word alone wider than the
    // rectangle stands on its own line.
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
      if (any && TextWidth(Unprefix(candidate, prefixes).Text) > width) {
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

  int widest = 0;
  for (const TLine& l : lines) widest = std::max(widest, TextWidth(l.Text));
  const int height = int(lines.size()) * lineHeight;
  if (flags & DT_CALCRECT) {
    r.Right = r.Left + widest;
    r.Bottom = r.Top + height;
    return height;
  }
  const TBrushStyle keep = Brush.Style;
  Brush.Style = TBrushStyle::bsClear;
  int y = r.Top;
  for (const TLine& l : lines) {
    const int w = TextWidth(l.Text);
    const int x = flags & DT_CENTER ? r.Left + (width - w) / 2 : r.Left;
    TextOut(x, y, l.Text);
    if (l.Underline >= 0) {
      const int ux = x + TextWidth(l.Text.substr(0, std::size_t(l.Underline)));
      const int uw = TextWidth(l.Text.substr(std::size_t(l.Underline), 1));
      const TPen keepPen = Pen;
      Pen = {Font.Color, 1};
      MoveTo(ux, y + lineHeight - 3);
      LineTo(ux + uw, y + lineHeight - 3);
      Pen = keepPen;
    }
    y += lineHeight;
  }
  Brush.Style = keep;
  return height;
}
