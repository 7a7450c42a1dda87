#pragma once
// The game's icon, drawn from its own tiles: a T dropping onto a bar and a
// square, on a grid of 4 x 4 cells, transparent where no square is.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Graphics.h"

struct TIcon {
  TBitmap Picture;
  std::vector<std::uint8_t> Alpha;  // one per pixel, row by row: 0 or 255
};

// The sizes a desktop looks for (hicolor theme), each a whole number of pixels per cell.
inline constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// size x size pixels, size a multiple of 4. At 64 each cell is a tile as the
// game draws it; other sizes are that picture scaled, every pixel the mean of
// the part of the 64-pixel picture it covers.
TIcon DrawIcon(int size);

// The same picture as a scalable SVG document: the 64-pixel picture's opaque
// pixels as rectangles of one colour each (a run along a row, stacked with
// equal runs below it), on a 64 x 64 view box, drawn with crisp edges.
std::string IconSvg();
