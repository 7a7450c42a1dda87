// Draws the game's icon from its own tiles: a T dropping onto a bar and a
// square, 64 x 64, as a PNG for the desktop's application menu.
//   plumbo_icon OUT.png
#include <cstdio>

#include "assets/Tiles.h"
#include "engine/Blocks.h"
#include "platform/Png.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  TImageList tiles(16, 16);
  MakeTileSet(tiles);
  TBitmap icon(64, 64);
  TCanvas canvas(icon);
  TBitmap tile;
  // Piece, rotation, and where its 4 x 4 box stands, in cells.
  const struct {
    int piece, rotation, col, row;
  } pieces[] = {{4, 2, 0, -1}, {1, 0, 0, 0}, {0, 0, 1, 1}};
  for (const auto& p : pieces)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const char c = ShapeCell(p.piece, p.rotation, y, x);
        const int cx = p.col + x, cy = p.row + y;
        if (c == EmptyCell || cx < 0 || cx > 3 || cy < 0 || cy > 3) continue;
        tiles.GetBitmap(c - '0', tile);
        canvas.Draw(cx * 16, cy * 16, tile);
      }
  return SavePng(icon, argv[1]) ? 0 : 1;
}
