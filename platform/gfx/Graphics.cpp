/*
 * Keeps 32-bit pixel buffers and draws fills, copies, lines, arcs and focus rectangles on them.
 * Shapes arrive in canvas coordinates, are cut to the clip, moved by the origin and cut again to
 * the bitmap, so what lies outside is dropped without an error. What was touched is then reported
 * through Changed in bitmap coordinates. The canvas refers to its bitmap without owning it, and
 * its clip stays as set when the bitmap changes size, until SetView gives a new one.
 */
#include "platform/gfx/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FWidth && height == FHeight) return;
  FWidth = width;
  FHeight = height;
  // Clears every pixel, so a change of size also loses the old picture.
  FPixels.assign(std::size_t(width) * height, 0);
}

void TBitmap::Assign(const TBitmap& source) {
  FWidth = source.FWidth;
  FHeight = source.FHeight;
  FPixels.assign(source.FPixels.begin(), source.FPixels.end());
}

TCanvas::TCanvas(TBitmap& target)
    : FTarget(target), FClip{0, 0, target.Width(), target.Height()} {}

TCanvas::TCanvas(TBitmap& target, TPoint origin, TRect clip)
    : FTarget(target), FOrigin(origin), FClip(clip) {}

void TCanvas::SetView(TPoint origin, TRect clip) {
  FOrigin = origin;
  FClip = clip;
}

TRect TCanvas::ToTarget(const TRect& r) const {
  TRect bitmap{0, 0, FTarget.Width(), FTarget.Height()};
  // The clip is in canvas coordinates and must be applied before the offset. With origin (10, 10)
  // and a clip from (0, 0), a left edge of -5 becomes 0, then 10 on the bitmap.
  return r.Intersect(FClip).Offset(FOrigin.X, FOrigin.Y).Intersect(bitmap);
}

void TCanvas::FillRect(const TRect& r) {
  TRect t = ToTarget(r);
  if (t.IsEmpty()) return;
  const std::uint32_t p = ColorToPixel(Brush.Color);
  if (t.Width() == 16) {  // a square of the bucket: a fill of known size
    for (int y = t.Top; y < t.Bottom; ++y) std::fill_n(FTarget.ScanLine(y) + t.Left, 16, p);
  } else {
    for (int y = t.Top; y < t.Bottom; ++y) std::fill_n(FTarget.ScanLine(y) + t.Left, t.Width(), p);
  }
  Changed(t);
}

void TCanvas::Draw(int x, int y, const TBitmap& source) {
  CopyRect(Bounds(x, y, source.Width(), source.Height()), source,
           {0, 0, source.Width(), source.Height()});
}

TRect TCanvas::CopyTarget(const TRect& dest, TSize source, const TRect& src, TPoint& from) const {
  // Clip in the destination, then shift the source by what was cut away.
  TRect srcBounds = src.Intersect({0, 0, source.cx, source.cy});
  // Where src reaches outside the source, dest shrinks by as much: src.Left -3 and dest.Left 10
  // give want.Left 13.
  TRect want{dest.Left + (srcBounds.Left - src.Left), dest.Top + (srcBounds.Top - src.Top),
             dest.Left + (srcBounds.Right - src.Left), dest.Top + (srcBounds.Bottom - src.Top)};
  want = want.Intersect(dest);
  const TRect t = ToTarget(want);
  // Undoes the origin to find how far the left and top edges moved. In the same example, with
  // origin 0, from.X is -3 + (13 - 10) = 0, the source's first column.
  from = {src.Left + (t.Left - FOrigin.X - dest.Left), src.Top + (t.Top - FOrigin.Y - dest.Top)};
  return t;
}

void TCanvas::CopyRect(const TRect& dest, const TBitmap& source, const TRect& src) {
  TPoint s;
  const TRect t = CopyTarget(dest, {source.Width(), source.Height()}, src, s);
  if (t.IsEmpty()) return;
  auto rows = [&](std::size_t bytes) {
    for (int row = 0; row < t.Height(); ++row)
      std::memcpy(FTarget.ScanLine(t.Top + row) + t.Left, source.ScanLine(s.Y + row) + s.X, bytes);
  };
  // The game's tiles are 16 pixels wide: a copy of known size is a few moves.
  if (t.Width() == 16)
    rows(16 * 4);
  else
    rows(std::size_t(t.Width()) * 4);
  Changed(t);
}

void TCanvas::CopyRect(const TRect& dest, const TPixelSource& source, const TRect& src) {
  TPoint s;
  const TRect t = CopyTarget(dest, {source.Width(), source.Height()}, src, s);
  if (t.IsEmpty()) return;
  // CopyTarget has already cut the piece to the source's size, which Row relies on.
  for (int row = 0; row < t.Height(); ++row) source.Row(s.X, s.Y + row, t.Width(), FTarget.ScanLine(t.Top + row) + t.Left);
  Changed(t);
}

void TCanvas::SetPixel(int x, int y, TColor c) {
  if (!FClip.Contains(x, y)) return;
  const int tx = x + FOrigin.X, ty = y + FOrigin.Y;
  if (tx < 0 || ty < 0 || tx >= FTarget.Width() || ty >= FTarget.Height()) return;
  FTarget.ScanLine(ty)[tx] = ColorToPixel(c);
  Changed({tx, ty, tx + 1, ty + 1});
}

// Reports nothing itself: LineTo and Arc call it for many points and report once at the end. A
// width of 3 covers x - 1 to x + 1, a width of 2 covers x - 1 and x.
void TCanvas::PlotPen(int x, int y, std::uint32_t pixel) {
  // A wide pen covers a square whose top-left pixel is one half-width up and left.
  const int w = std::max(Pen.Width, 1);
  const int x0 = x - w / 2, y0 = y - w / 2;
  for (int dy = 0; dy < w; ++dy)
    for (int dx = 0; dx < w; ++dx) {
      const int px = x0 + dx, py = y0 + dy;
      if (!FClip.Contains(px, py)) continue;
      const int tx = px + FOrigin.X, ty = py + FOrigin.Y;
      if (tx < 0 || ty < 0 || tx >= FTarget.Width() || ty >= FTarget.Height()) continue;
      FTarget.ScanLine(ty)[tx] = pixel;
    }
}

void TCanvas::LineTo(int x, int y) {
  // Level and upright lines are rectangles, the pen's width across.
  if ((x == FPenPos.X || y == FPenPos.Y) && (x != FPenPos.X || y != FPenPos.Y)) {
    const int w = std::max(Pen.Width, 1), h0 = w / 2;
    // The + 1 terms leave out the end point in both directions: from 5 to 9 fills pixels 5 to 8,
    // from 9 to 5 fills 6 to 9.
    TRect r = x == FPenPos.X ? TRect{x - h0, std::min(FPenPos.Y, y + 1), x - h0 + w, std::max(FPenPos.Y + 1, y)}
                             : TRect{std::min(FPenPos.X, x + 1), y - h0, std::max(FPenPos.X + 1, x), y - h0 + w};
    // FillRect paints with the brush, so the pen's colour is lent to it and the brush's own put
    // back after.
    const TColor keep = Brush.Color;
    Brush.Color = Pen.Color;
    FillRect(r);
    Brush.Color = keep;
    FPenPos = {x, y};
    return;
  }
  // Bresenham from the pen position to (x, y), leaving out (x, y) itself.
  const std::uint32_t p = ColorToPixel(Pen.Color);
  int x0 = FPenPos.X, y0 = FPenPos.Y;
  const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
  const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
  int err = dx + dy;
  const int w = std::max(Pen.Width, 1);
  TRect touched{std::min(x0, x) - w, std::min(y0, y) - w, std::max(x0, x) + w + 1,
                std::max(y0, y) + w + 1};
  while (x0 != x || y0 != y) {
    PlotPen(x0, y0, p);
    // Both tests use the error from before the step, so one pass can move along both axes. From
    // (0, 0) to (3, 1) this plots (0, 0), (1, 0) and (2, 1).
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
  FPenPos = {x, y};
  Changed(ToTarget(touched));
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  // x2 and y2 lie outside the box, hence the - 1: from 0 to 11 the centre is 5 and the radius 5,
  // touching pixels 0 to 10.
  const double cx = (x1 + x2 - 1) / 2.0, cy = (y1 + y2 - 1) / 2.0;
  const double rx = (x2 - x1 - 1) / 2.0, ry = (y2 - y1 - 1) / 2.0;
  if (rx <= 0 || ry <= 0) return;
  // Angles as on paper, y growing upward, so counter-clockwise means increasing.
  const double a0 = std::atan2(cy - y3, x3 - cx);
  double a1 = std::atan2(cy - y4, x4 - cx);
  // Makes the end angle the larger one, so the loop runs counter-clockwise; two equal rays give
  // the whole ellipse.
  if (a1 <= a0) a1 += 2 * M_PI;
  // About a quarter of a pixel along the longer radius, so the curve has no gaps. Pixels plotted
  // again just get the same colour.
  const double step = 0.25 / std::max(rx, ry);
  const std::uint32_t p = ColorToPixel(Pen.Color);
  for (double a = a0; a <= a1; a += step)
    PlotPen(int(std::lround(cx + rx * std::cos(a))), int(std::lround(cy - ry * std::sin(a))), p);
  const int w = std::max(Pen.Width, 1);
  Changed(ToTarget({x1 - w, y1 - w, x2 + w, y2 + w}));
}

void TCanvas::DrawFocusRect(const TRect& r) {
  auto invert = [&](int x, int y) {
    if (!FClip.Contains(x, y)) return;
    const int tx = x + FOrigin.X, ty = y + FOrigin.Y;
    if (tx < 0 || ty < 0 || tx >= FTarget.Width() || ty >= FTarget.Height()) return;
    // Inverts the three colour bytes and leaves the fourth at 0; the same call again restores the
    // pixel.
    FTarget.ScanLine(ty)[tx] ^= 0xFFFFFF;
  };
  for (int x = r.Left; x < r.Right; x += 2) {
    invert(x, r.Top);
    invert(x, r.Bottom - 1);
  }
  // The sides skip the top and bottom rows, since inverting a corner again would turn it back.
  for (int y = r.Top + 1; y < r.Bottom - 1; y += 2) {
    invert(r.Left, y);
    invert(r.Right - 1, y);
  }
  Changed(ToTarget(r));
}
