#pragma once
// The hexagon pictures of the hexagonal game, drawn from the piece colours:
// each piece's hexagon raised by a light band along its upper-left sides and
// a dark one along its lower-right sides, and the empty cell, black inside a
// dim outline so the player sees the columns.
#include "platform/gfx/ImageList.h"

// A HexWidth x HexHeight picture: tile 0..6 the pieces, HexEmptyTile the empty
// cell. Pixels outside the hexagon are black and never drawn.
TBitmap MakeHexTile(int n);

// Fills `list` (HexWidth x HexHeight) with the HexTileCount hexagon pictures.
void MakeHexTileSet(TImageList& list);
