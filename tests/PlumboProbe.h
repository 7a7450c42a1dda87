#pragma once
// Lays cells straight into the bucket, so tests can start from any stack.
#include "engine/Plumbo.h"

struct TPlumboProbe {
  static void SetCell(TPlumbo& e, int col, int row, std::int32_t v) { e.At(col, row) = v; }
};
