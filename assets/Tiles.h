#pragma once
// The 56 tile pictures, made from the piece colours and the band rule at start.
#include <array>

#include "platform/gfx/ImageList.h"

// The sides on which a tile joins another square of its piece.
struct TJoins {
  bool Up = false, Down = false, Left = false, Right = false;
  friend bool operator==(const TJoins&, const TJoins&) = default;
};

// The light band, the base and the dark band of piece p's colour (0..6).
struct TPieceColors {
  TColor Light, Base, Dark;
};
TPieceColors PieceColorsOf(int piece);

struct TTileKind {
  int Piece = -1;  // -1 for the two tiles no piece uses
  TJoins Joins;
};

// What each tile shows, read off the shape table: the piece it belongs to and
// the neighbours it has in its box.
std::array<TTileKind, 56> TileKinds();

// A 16 x 16 picture of tile n.
TBitmap MakeTile(int n);

// Fills `list` (16 x 16) with tiles 0 to 55.
void MakeTileSet(TImageList& list);
