#pragma once
// a * b / c in 64 bits, rounded to the nearest integer, halves away from zero;
// -1 when c is 0 or the result does not fit in 32 bits, as the Windows function
// answers.
#include <cstdint>
#include <limits>

inline int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t n = std::int64_t(a) * b;
  const bool negative = (n < 0) != (c < 0);
  const std::int64_t an = n < 0 ? -n : n, ac = c < 0 ? -std::int64_t(c) : c;
  const std::int64_t rest = an % ac;
  const std::int64_t q = an / ac + (2 * rest >= ac ? 1 : 0);
  const std::int64_t r = negative ? -q : q;
  if (r > std::numeric_limits<int>::max() || r < std::numeric_limits<int>::min()) return -1;
  return int(r);
}
