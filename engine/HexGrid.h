#pragma once
// The board of the hexagonal game: flat-topped hexagons standing in columns,
// each odd column half a cell lower than its neighbours, and the pixels each
// cell covers on the bucket surface.
//
// A hexagon is 16 px across its corners and 14 px high; columns stand 12 px
// apart, so neighbouring columns share a 4 px strip where their slanted sides
// interlock. Cell (c, r) of the board covers the rows 14r + 7(c & 1) to that
// + 13 and, in row y of its box, the pixels 12c + HexSpan(y).Left to
// 12c + HexSpan(y).Right. The spans are chosen so that the hexagons of all
// columns tile the plane: no pixel belongs to two cells and none lies between
// them.
//
// Positions of cells in play are doubled rows: cell (c, r) lies on line
// d = 2r + (c & 1), so d and c have the same parity, one cell down is d + 2,
// and a neighbour in the next column is half a cell up (d - 1) or down (d + 1).
#include <array>

inline constexpr int HexCols = 13;
inline constexpr int HexRows = 28;
inline constexpr int HexWidth = 16;
inline constexpr int HexHeight = 14;
inline constexpr int HexPitch = 12;            // from one column to the next
inline constexpr int HalfHex = HexHeight / 2;  // the odd columns' drop
// The lowest line a cell reaches: row 27 of an odd column.
inline constexpr int HexLastLine = 2 * (HexRows - 1) + 1;

struct THexSpan {
  int Left, Right;  // the first and last pixel of one row of a hexagon, inclusive
};

// Row y (0..13) of a hexagon's 16 x 14 box. The slanted sides step in by
// 4 - 4y/7 rounded, so the top and bottom edges are 8 px, and a side's step in
// one row and its neighbour's step in the row beside it add up to the 4 px strip.
inline constexpr std::array<THexSpan, HexHeight> HexSpans = {{
    {4, 11}, {3, 12}, {3, 12}, {2, 13}, {1, 14}, {1, 14}, {0, 15},
    {0, 15}, {1, 14}, {1, 14}, {2, 13}, {3, 12}, {3, 12}, {4, 11},
}};

inline constexpr bool InHexBox(int x, int y) {
  return y >= 0 && y < HexHeight && x >= HexSpans[std::size_t(y)].Left && x <= HexSpans[std::size_t(y)].Right;
}

// The top-left corner of the box of cell (c, r) on the bucket surface.
inline constexpr int HexLeft(int c) { return c * HexPitch; }
inline constexpr int HexTop(int c, int r) { return r * HexHeight + (c & 1) * HalfHex; }

// Line and row of a column's cell.
inline constexpr int HexLine(int c, int r) { return 2 * r + (c & 1); }
inline constexpr int HexRowOfLine(int c, int line) { return (line - (c & 1)) / 2; }
