#pragma once
// Window shapes as rows of pixel spans.
#include <vector>

struct TSpan {
  int Y, Left, Right;  // pixels Left..Right-1 of row Y
};

// The rectangle (0, 0)-(right, bottom), right and bottom outside, with corners
// rounded by ellipses `corner` pixels wide and high: CreateRoundRectRgn's shape.
std::vector<TSpan> RoundRectSpans(int right, int bottom, int corner);
