#pragma once
// The piece catalogue: the seven pieces in their four rotations, and the rule
// that picks the next piece.
#include <array>
#include <cstdint>
#include <string_view>

inline constexpr int PieceCount = 7;
inline constexpr int TileCount = 56;
inline constexpr char EmptyCell = '.';

// PieceShapes[piece * 16 + row * 4 + rotation]: one row of a 4 x 4 box; character
// k is box column k. "." is empty, any other character is tile (code - 48).
extern const std::array<std::string_view, 112> PieceShapes;

// The tile character of one box cell, or EmptyCell.
inline char ShapeCell(int piece, int rotation, int row, int col) {
  return PieceShapes[std::size_t(piece * 16 + row * 4 + rotation)][std::size_t(col)];
}

// The four squares of a piece in one rotation, column by column as the engine
// walks them: box column, box row and tile character. Read off PieceShapes once.
struct TPieceCell {
  int X, Y;
  char Tile;
};
const std::array<TPieceCell, 4>& PieceCells(int piece, int rotation);

// Seeds the program's generator; the main window does this once, from the clock.
void RandomizePieces(std::uint64_t seed);
// A piece number 0..6, uniformly; repeats are as likely as anything else.
int RandomPiece();
