#pragma once
// The pieces of the hexagonal game: every shape of four hexagons joined side to
// side, a shape and its mirror image counted once, each turnable in 60 degree
// steps. The catalogue is worked out from the grid's geometry at start, not
// typed in: all shapes are grown cell by cell and told apart by turning and
// mirroring.
#include <array>

inline constexpr int HexPieceCount = 7;
inline constexpr int HexTurns = 6;

// A cell relative to a piece's pivot, in the board's units: columns and lines
// (a line is half a row; see HexGrid.h). Dq and Dd have the same parity.
struct THexCell {
  int Dq = 0, Dd = 0;
  friend bool operator==(const THexCell&, const THexCell&) = default;
  friend auto operator<=>(const THexCell&, const THexCell&) = default;
};
using THexShape = std::array<THexCell, 4>;

// A sixth of a turn about the pivot, counter-clockwise and clockwise as the
// player sees it (rows grow downwards).
THexCell TurnCCW(THexCell c);
THexCell TurnCW(THexCell c);
// The mirror image across the pivot's column.
THexCell Mirror(THexCell c);

// Piece p (0..6) in turn t (0..5): turn t + 1 is turn t a sixth of a turn
// counter-clockwise about the pivot cell, which is always the cell (0, 0).
// Turn 0 is the flattest way the piece lies; it enters the board that way.
const THexShape& HexPiece(int piece, int turn);
