/*
 * Draws edges, sunken borders and captions straight onto a canvas the caller supplies, in that
 * canvas's coordinates. DrawSunkenBorder puts a second ring inside the one from DrawEdge. The pen
 * is left changed, while DrawCaption puts the font colour back and leaves the brush solid.
 */
#include "platform/ui/ControlPaint.h"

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
  // Aims one pixel past the corner, which suits a line whose end point is left undrawn, as in GDI.
  canvas.LineTo(r.Left - 1, r.Bottom - 1);
}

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

void DrawCaption(TCanvas& canvas, const std::string& text, TRect r, unsigned flags, bool enabled) {
  // A clear brush keeps the text from painting a box over the background.
  canvas.Brush.Style = TBrushStyle::bsClear;
  if (!enabled) {
    // Engraved: white one pixel down-right, grey on top.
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
