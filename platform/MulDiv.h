#pragma once
// a * b / c in 64 bits, rounded to the nearest integer, halves away from zero;
// -1 when c is 0, as the Windows function answers.
#include <cstdint>

inline int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t n = std::int64_t(a) * b;
  const bool negative = (n < 0) != (c < 0);
  const std::int64_t an = n < 0 ? -n : n, ac = c < 0 ? -std::int64_t(c) : c;
  const std::int64_t q = (2 * an + ac) / (2 * ac);
  return int(negative ? -q : q);
}
