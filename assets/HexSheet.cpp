// Writes a picture of the hexagonal game: a board with a few pieces and a
// zig-zag row about to go, and beside it the seven pieces in their six turns.
//   plumbo_hexsheet OUT.png [SCALE]
#include <cstdio>
#include <cstdlib>
#include <algorithm>

#include "assets/HexTiles.h"
#include "engine/Sixtile.h"
#include "platform/gfx/Png.h"

namespace {

// Lays hexagon `tile` with its box at (x, y), only its own pixels.
void PutHex(TBitmap& sheet, const TBitmap& tile, int x, int y) {
  for (int ty = 0; ty < HexHeight; ++ty)
    for (int tx = 0; tx < HexWidth; ++tx)
      if (InHexBox(tx, ty)) sheet.ScanLine(y + ty)[x + tx] = tile.Pixel(tx, ty);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s OUT.png [SCALE]\n", argv[0]);
    return 2;
  }
  const int scale = argc == 3 ? std::atoi(argv[2]) : 2;
  if (scale < 1 || scale > 8) return 2;
  TImageList tiles(HexWidth, HexHeight);
  MakeHexTileSet(tiles);

  // The board: a bottom row one cell short of full, and a piece about to fill it.
  TBitmap bucket(160, 401), next(64, 64);
  TCanvas bucketCanvas(bucket), nextCanvas(next);
  TSixtile game(bucketCanvas, nextCanvas, tiles);
  int n = 0;
  game.PieceSource = [&n] { return n++ % HexPieceCount; };
  game.NewGame();
  for (int c = 0; c < HexCols; ++c)
    if (c != 7 && c != 8) game.SetCell(c, HexRows - 1, 1 + c % HexPieceCount);
  for (int c = 0; c < 5; ++c) game.SetCell(c, HexRows - 2, 1 + (c + 3) % HexPieceCount);
  for (int i = 0; i < 6; ++i) game.StepDown();
  game.DrawBucket();

  const int pitchX = 64, pitchY = 64, gap = 12;
  const int width = 160 + gap + HexTurns * pitchX, height = std::max(401, 64 + gap + HexPieceCount * pitchY);
  TBitmap sheet(width, height);
  TCanvas canvas(sheet);
  canvas.Brush.Color = RGB(64, 64, 64);
  canvas.FillRect({0, 0, width, height});
  canvas.Draw(0, 0, bucket);
  canvas.Draw(160 + gap, 0, next);
  TBitmap tile;
  for (int p = 0; p < HexPieceCount; ++p) {
    tiles.GetBitmap(p, tile);
    for (int t = 0; t < HexTurns; ++t) {
      // Each turn centred in its 64 x 64 place, as the preview shows a piece.
      int left = 64, top = 64, right = -64, bottom = -64;
      for (const THexCell& c : HexPiece(p, t)) {
        left = std::min(left, c.Dq * HexPitch), right = std::max(right, c.Dq * HexPitch + HexWidth);
        top = std::min(top, c.Dd * HalfHex), bottom = std::max(bottom, c.Dd * HalfHex + HexHeight);
      }
      for (const THexCell& c : HexPiece(p, t))
        PutHex(sheet, tile, 160 + gap + t * pitchX + (64 - right - left) / 2 + c.Dq * HexPitch,
               64 + gap + p * pitchY + (64 - bottom - top) / 2 + c.Dd * HalfHex);
    }
  }
  TBitmap scaled(width * scale, height * scale);
  for (int y = 0; y < scaled.Height(); ++y)
    for (int x = 0; x < scaled.Width(); ++x) scaled.ScanLine(y)[x] = sheet.Pixel(x / scale, y / scale);
  return SavePng(scaled, argv[1]) ? 0 : 1;
}
