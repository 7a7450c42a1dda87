/*
 * Places a window on one screen: the overlap area picks the screen, the gap breaks a tie at zero
 * overlap, and each axis is then fitted separately.
 */
#include "window/OnScreen.h"

#include <cstdint>

namespace {
std::int64_t Overlap(const TRect& a, const TRect& b) {
  // Widened to 64 bits before subtracting, so far-off stored coordinates cannot overflow.
  const std::int64_t w = std::int64_t(std::min(a.Right, b.Right)) - std::max(a.Left, b.Left);
  const std::int64_t h = std::int64_t(std::min(a.Bottom, b.Bottom)) - std::max(a.Top, b.Top);
  return w > 0 && h > 0 ? w * h : 0;
}

double Gap(const TRect& a, const TRect& b) {
  const double dx = std::max({0.0, double(b.Left) - a.Right, double(a.Left) - b.Right});
  const double dy = std::max({0.0, double(b.Top) - a.Bottom, double(a.Top) - b.Bottom});
  // The squared distance is enough, as gaps are only compared.
  return dx * dx + dy * dy;
}

// The start that puts [start, start + size) inside [low, high), or low.
int Fit(int start, int size, int low, int high) {
  std::int64_t s = start;
  // The low edge is checked last and wins: size 2000 in 0 to 1920 gives -80, then 0.
  if (s + size > high) s = std::int64_t(high) - size;
  if (s < low) s = low;
  return int(s);
}
}  // namespace

TPoint OnScreen(const TRect& window, const std::vector<TRect>& screens) {
  if (screens.empty()) return {window.Left, window.Top};
  const TRect* best = &screens.front();
  for (const TRect& s : screens) {
    const std::int64_t o = Overlap(window, s), bestOverlap = Overlap(window, *best);
    if (o > bestOverlap || (bestOverlap == 0 && o == 0 && Gap(window, s) < Gap(window, *best))) best = &s;
  }
  return {Fit(window.Left, window.Width(), best->Left, best->Right),
          Fit(window.Top, window.Height(), best->Top, best->Bottom)};
}
