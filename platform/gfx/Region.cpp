/*
 * Works out a rounded rectangle row by row, leaving out rows with no pixels.
 */
#include "platform/gfx/Region.h"

#include <algorithm>
#include <cmath>

std::vector<TSpan> RoundRectSpans(int right, int bottom, int corner) {
  std::vector<TSpan> spans;
  const double a = std::min({double(corner), double(right), double(bottom)}) / 2.0;
  for (int y = 0; y < bottom; ++y) {
    // Distance of the row's centre from the corner ellipses' centre line.
    const double cy = y + 0.5;
    double dy = 0;
    if (cy < a) dy = a - cy;
    if (cy > bottom - a) dy = cy - (bottom - a);
    int inset = 0;
    if (dy > 0) {
      const double dx = a * std::sqrt(std::max(0.0, 1.0 - (dy / a) * (dy / a)));
      // A pixel counts when its centre is inside the ellipse: for corner 4, row 0 has dx 1.32 and
      // inset 1, row 1 inset 0.
      inset = int(std::ceil(a - dx - 0.5));
    }
    if (right - 2 * inset > 0) spans.push_back({y, inset, right - inset});
  }
  return spans;
}
