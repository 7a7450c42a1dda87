#include "assets/HexTiles.h"

#include "assets/Tiles.h"
#include "engine/HexGrid.h"
#include "engine/Sixtile.h"

namespace {

constexpr int Band = 2;                      // the light and dark bands' width
const TColor EmptyEdge = RGB(48, 48, 48);  // the empty cell's outline

// Whether a pixel lies within `width` pixels of the hexagon's outside.
bool NearEdge(int x, int y, int width) {
  for (int dy = -width; dy <= width; ++dy)
    for (int dx = -width; dx <= width; ++dx)
      if (!InHexBox(x + dx, y + dy)) return true;
  return false;
}

// The upper-left half of the hexagon, cut along the line through its centre
// that joins its upper-right and lower-left corners: the top, the upper-left
// and the lower-left sides face the light. Pixel centres never lie on the line.
bool FacesLight(int x, int y) {
  const double dx = x + 0.5 - HexWidth / 2.0, dy = y + 0.5 - HexHeight / 2.0;
  return 1.7320508075688772 * dx + dy < 0;
}

}  // namespace

TBitmap MakeHexTile(int n) {
  TBitmap tile(HexWidth, HexHeight);
  TCanvas canvas(tile);
  for (int y = 0; y < HexHeight; ++y)
    for (int x = 0; x < HexWidth; ++x) {
      TColor c = clBlack;
      if (!InHexBox(x, y)) {
        // outside: never drawn
      } else if (n == HexEmptyTile) {
        c = NearEdge(x, y, 1) ? EmptyEdge : clBlack;
      } else {
        const TPieceColors k = PieceColorsOf(n);
        c = !NearEdge(x, y, Band) ? k.Base : FacesLight(x, y) ? k.Light : k.Dark;
      }
      canvas.SetPixel(x, y, c);
    }
  return tile;
}

void MakeHexTileSet(TImageList& list) {
  for (int n = 0; n < HexTileCount; ++n) list.Add(MakeHexTile(n));
}
