// Writes every tile and every piece in its four rotations into one PNG, to look at.
//   plumbo_tilesheet OUT.png
#include <cstdio>

#include "assets/Tiles.h"
#include "engine/Blocks.h"
#include "platform/gfx/Png.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  TImageList tiles(16, 16);
  MakeTileSet(tiles);
  const int scale = 3, gap = 8;
  // Unscaled, four 72-pixel columns make 288 across; 68 for the tile rows, the gap and seven
  // 72-pixel pieces make 580 down.
  TBitmap sheet(4 * (4 * 16 + gap) * scale, (4 * 17 + gap + PieceCount * (4 * 16 + gap)) * scale);
  TCanvas canvas(sheet);
  canvas.Brush.Color = RGB(64, 64, 64);
  canvas.FillRect({0, 0, sheet.Width(), sheet.Height()});
  TBitmap tile;
  // Takes x and y in unscaled pixels and leaves the brush in the tile's last colour, so the grey
  // background must be filled first.
  auto put = [&](int n, int x, int y) {
    tiles.GetBitmap(n, tile);
    for (int ty = 0; ty < 16; ++ty)
      for (int tx = 0; tx < 16; ++tx) {
        canvas.Brush.Color = tile.Color(tx, ty);
        canvas.FillRect(Bounds((x + tx) * scale, (y + ty) * scale, scale, scale));
      }
  };
  // A pitch of 17 leaves a grey line between tiles; tile 15 lands at (17, 17).
  for (int n = 0; n < TileCount; ++n) put(n, (n % 14) * 17, (n / 14) * 17);
  for (int p = 0; p < PieceCount; ++p)
    for (int q = 0; q < 4; ++q)
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
          const char c = ShapeCell(p, q, y, x);
          // Tile numbers run on past '9' as characters: 'D' is tile 20.
          if (c != EmptyCell) put(c - '0', q * (64 + gap) + x * 16, 4 * 17 + gap + p * (64 + gap) + y * 16);
        }
  return SavePng(sheet, argv[1]) ? 0 : 1;
}
