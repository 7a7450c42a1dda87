#pragma once
// Lays cells and counters straight into the engine, so tests can start from any
// stack and any score.
#include "engine/Plumbo.h"

struct TPlumboProbe {
  static void SetCell(TPlumbo& e, int col, int row, std::int32_t v) { e.At(col, row) = v; }
  static void SetScore(TPlumbo& e, std::int32_t score) { e.FScore = score; }
  static void SetLines(TPlumbo& e, std::int32_t lines) { e.FLines = lines; }
  static void SetLevel(TPlumbo& e, std::int32_t level) { e.FLevel = level; }
};
