#include "assets/Tiles.h"

#include "engine/Blocks.h"
#include "platform/gfx/Types.h"

namespace {

// Light band, base and dark band of each piece, as red, green, blue.
const std::array<TPieceColors, PieceCount> PieceColors = {{
    {RGB(0, 255, 0), RGB(0, 175, 0), RGB(0, 80, 0)},        // square
    {RGB(0, 0, 255), RGB(0, 0, 175), RGB(0, 0, 80)},        // bar
    {RGB(255, 0, 0), RGB(175, 0, 0), RGB(80, 0, 0)},        // S
    {RGB(255, 0, 255), RGB(175, 0, 175), RGB(80, 0, 80)},   // Z
    {RGB(0, 255, 255), RGB(0, 175, 175), RGB(0, 80, 80)},   // T
    {RGB(255, 255, 0), RGB(175, 175, 0), RGB(80, 80, 0)},   // L
    {RGB(255, 127, 0), RGB(175, 80, 0), RGB(80, 47, 0)},    // J
}};

constexpr int Band = 4;
constexpr int Size = 16;
constexpr int SquarePiece = 0;

// Where two colours meet in a 4 x 4 corner on the diagonal from its top-right
// to its bottom-left, the upper-left side takes three of the four 2 x 2 steps.
bool UpperLeftStep(int i, int j) { return i / 2 + j / 2 <= 1; }

TColor TilePixel(int piece, const TJoins& j, int x, int y) {
  const TPieceColors& k = PieceColors[std::size_t(piece)];
  const bool top = y < Band, bottom = y >= Size - Band;
  const bool left = x < Band, right = x >= Size - Band;
  const bool vZone = top || bottom, hZone = left || right;
  const bool vJoined = top ? j.Up : j.Down;
  const bool hJoined = left ? j.Left : j.Right;
  const TColor vBand = top ? k.Light : k.Dark;  // the band along the top or bottom edge
  const TColor hBand = left ? k.Light : k.Dark;  // the band along the left or right edge
  if (vZone && hZone) {
    const bool upperLeft = UpperLeftStep(left ? x : x - (Size - Band), top ? y : y - (Size - Band));
    if (!vJoined && !hJoined)  // outer corner: light meets dark on the diagonal
      return vBand == hBand ? vBand : (upperLeft ? k.Light : k.Dark);
    if (!vJoined) return vBand;  // a band runs on where its neighbour joins
    if (!hJoined) return hBand;
    if (piece == SquarePiece) return k.Base;  // its diagonal neighbour is filled too
    // Inner corner: the neighbours' bands meet here, so the notch carries the band
    // from above (or below) on its upper-left side and the side band on the other.
    if (vBand == hBand) return vBand;
    return upperLeft ? k.Dark : k.Light;
  }
  if (vZone && !vJoined) return vBand;
  if (hZone && !hJoined) return hBand;
  return k.Base;
}

// The square piece has a small sunken square at its centre, shared by its four tiles.
TColor SunkenSquare(const TJoins& j, int x, int y, TColor inside) {
  const TPieceColors& k = PieceColors[SquarePiece];
  const int px = x + (j.Left ? Size : 0), py = y + (j.Up ? Size : 0);  // in the 32 x 32 piece
  const int lo = 12, hi = 20, edge = 2;
  if (px < lo || px >= hi || py < lo || py >= hi) return inside;
  if ((py < lo + edge && px < hi - edge) || (px < lo + edge && py < hi - edge)) return k.Dark;
  if (px >= hi - edge || py >= hi - edge) return k.Light;
  return k.Base;
}

}  // namespace

TPieceColors PieceColorsOf(int piece) { return PieceColors[std::size_t(piece)]; }

std::array<TTileKind, 56> TileKinds() {
  std::array<TTileKind, 56> kinds{};
  for (int p = 0; p < PieceCount; ++p)
    for (int q = 0; q < 4; ++q)
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
          const char c = ShapeCell(p, q, y, x);
          if (c == EmptyCell) continue;
          auto filled = [&](int xx, int yy) {
            return xx >= 0 && xx < 4 && yy >= 0 && yy < 4 && ShapeCell(p, q, yy, xx) != EmptyCell;
          };
          kinds[std::size_t(c - '0')] = {
              p, {filled(x, y - 1), filled(x, y + 1), filled(x - 1, y), filled(x + 1, y)}};
        }
  return kinds;
}

TBitmap MakeTile(int n) {
  static const std::array<TTileKind, 56> kinds = TileKinds();
  TBitmap tile(Size, Size);
  if (n == 48) return MakeTile(49);  // kept only so that later tiles keep their numbers
  const TTileKind& kind = kinds[std::size_t(n)];
  TCanvas canvas(tile);
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) {
      TColor c = clWhite;  // tile 30, which no piece uses
      if (kind.Piece >= 0) {
        c = TilePixel(kind.Piece, kind.Joins, x, y);
        if (kind.Piece == SquarePiece) c = SunkenSquare(kind.Joins, x, y, c);
      }
      canvas.SetPixel(x, y, c);
    }
  return tile;
}

void MakeTileSet(TImageList& list) {
  for (int n = 0; n < TileCount; ++n) list.Add(MakeTile(n));
}
