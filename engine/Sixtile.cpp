#include "engine/Sixtile.h"

#include <algorithm>
#include <cstring>

#include "engine/Blocks.h"
#include "engine/Plumbo.h"

namespace {

// The places a turn tries after its own, in order: one column aside, half a
// cell lower before half a cell higher, left before right.
constexpr std::pair<int, int> TurnKicks[] = {{-1, +1}, {+1, +1}, {-1, -1}, {+1, -1}};

// The pixel where a cell's box starts, from its column and line.
TPoint CellBox(int col, int line) { return {HexLeft(col), line * HalfHex}; }

}  // namespace

TSixtile::TSixtile(TCanvas& bucketBox, TCanvas& nextBox, const TImageList& tiles)
    : PieceSource(RandomPiece), FBucketBox(bucketBox), FNextBox(nextBox), FTiles(tiles) {
  FScratch.SetSize(HexWidth, HexHeight);
}

std::pair<int, int> TSixtile::FallingCell(int k) const {
  const THexCell& c = HexPiece(FPiece, FTurn)[std::size_t(k)];
  const int col = FCol + c.Dq;
  return {col, HexRowOfLine(col, FLine + c.Dd)};
}

bool TSixtile::Fits(int piece, int turn, int col, int line) const {
  if (FPaused) return false;
  for (const THexCell& c : HexPiece(piece, turn)) {
    const int q = col + c.Dq, d = line + c.Dd;
    if (q < 0 || q >= HexCols || d < (q & 1) || d > HexLastLine) return false;
    if (Cell(q, HexRowOfLine(q, d)) != 0) return false;
  }
  return true;
}

void TSixtile::ShowPiece(bool shown) {
  for (const THexCell& c : HexPiece(FPiece, FTurn)) {
    const TPoint at = CellBox(FCol + c.Dq, FLine + c.Dd);
    DrawHex(FBucketBox, shown ? FPiece : HexEmptyTile, at.X, at.Y);
  }
}

bool TSixtile::MoveTo(int col, int line, int turn) {
  if (!Fits(FPiece, turn, col, line)) return false;
  ShowPiece(false);  // blank the old cells first: the ones both places share end up drawn
  FCol = col;
  FLine = line;
  FTurn = turn;
  ShowPiece(true);
  return true;
}

void TSixtile::NewGame() {
  FBoard.fill(0);
  FFalling = false;
  FPaused = false;
  FGameOver = false;
  FScore = FLines = FLevel = 0;
  FNextPiece = PieceSource();
  SpawnPiece();
  DrawBucket();
  Fire(OnChange);
}

bool TSixtile::SpawnPiece() {
  FPiece = FNextPiece;
  FNextPiece = PieceSource();
  FHasNext = true;
  ShowNextPiece();
  FTurn = 0;
  FCol = HexEntryCol;
  // As high as the piece goes in the entry column: its top cell in row 0.
  int top = 0;
  for (const THexCell& c : HexPiece(FPiece, 0)) top = std::min(top, c.Dd - ((FCol + c.Dq) & 1));
  FLine = -top;
  if ((FLine - FCol) & 1) ++FLine;  // a column's lines keep its parity
  if (!Fits(FPiece, FTurn, FCol, FLine)) return false;
  FFalling = true;
  ShowPiece(true);
  return true;
}

void TSixtile::ShowNextPiece() {
  // Centred in the preview: the piece's boxes as one rectangle, placed so its
  // margins differ by at most a pixel. The pivot's column is taken as even.
  const THexShape& shape = HexPiece(FNextPiece, 0);
  int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
  for (const THexCell& c : shape) {
    left = std::min(left, c.Dq * HexPitch);
    right = std::max(right, c.Dq * HexPitch + HexWidth);
    top = std::min(top, c.Dd * HalfHex);
    bottom = std::max(bottom, c.Dd * HalfHex + HexHeight);
  }
  const int ox = (FNextBox.ClipRect().Width() - (right - left)) / 2 - left;
  const int oy = (FNextBox.ClipRect().Height() - (bottom - top)) / 2 - top;
  for (std::size_t k = 0; k < 4; ++k) FNextAt[k] = {ox + shape[k].Dq * HexPitch, oy + shape[k].Dd * HalfHex};
  DrawNext();
}

void TSixtile::StepDown() {
  if (FPaused) return;
  if (MoveTo(FCol, FLine + 2, FTurn)) return;
  Lock();
  if (!SpawnPiece()) {
    // The handler runs with play halted but the game not yet marked over.
    FPaused = true;
    Play(TPlayEvent::GameOver);
    Fire(OnGameOver);
    FGameOver = true;
  }
}

void TSixtile::Shift(int d) {
  if (FPaused) return;
  // As low as it goes in the next column: half a cell down, else half a cell up.
  if (MoveTo(FCol + d, FLine + 1, FTurn) || MoveTo(FCol + d, FLine - 1, FTurn)) Play(TPlayEvent::Move);
}

void TSixtile::TurnBy(int d) {
  if (FPaused) return;
  const int turn = (FTurn + d + HexTurns) % HexTurns;
  bool turned = MoveTo(FCol, FLine, turn);
  for (auto [dq, dd] : TurnKicks)
    if (!turned) turned = MoveTo(FCol + dq, FLine + dd, turn);
  if (turned) Play(TPlayEvent::Turn);
}

void TSixtile::Drop() {
  if (FPaused) return;
  int line = FLine;
  while (Fits(FPiece, FTurn, FCol, line + 2)) line += 2;
  const int rows = (line - FLine) / 2;
  MoveTo(FCol, line, FTurn);
  FScore += rows;  // one point per row fallen
  Play(TPlayEvent::Drop);
  Fire(OnChange);
}

void TSixtile::Lock() {
  for (int k = 0; k < 4; ++k) {
    const auto [col, row] = FallingCell(k);
    SetCell(col, row, FPiece + 1);
  }
  FFalling = false;
  Play(TPlayEvent::Land);
  RemoveFullRows();
}

// Band `line` is the zig-zag row of the cells on lines `line` and `line` + 1:
// one cell of every column, each half a row from its neighbours'.
bool TSixtile::BandFull(int line) const {
  for (int c = 0; c < HexCols; ++c) {
    const int row = HexRowOfLine(c, line + ((line - c) & 1));
    if (row >= HexRows || Cell(c, row) == 0) return false;
  }
  return true;
}

// Every column loses its cell of the band; what lies above it moves down one cell.
void TSixtile::RemoveBand(int line) {
  for (int c = 0; c < HexCols; ++c) {
    const int row = HexRowOfLine(c, line + ((line - c) & 1));
    for (int r = row; r > 0; --r) SetCell(c, r, Cell(c, r - 1));
    SetCell(c, 0, 0);
  }
}

void TSixtile::RemoveFullRows() {
  int removed = 0;
  const std::int32_t level = FLevel;
  // The lowest full band first, then look again from the bottom: a band that
  // shared cells with a removed one now holds other cells.
  for (bool found = true; found;) {
    found = false;
    for (int line = HexLastLine - 1; line >= 0 && !found; --line)
      if (BandFull(line)) {
        found = true;
        RemoveBand(line);
        ++removed;
        ++FLines;
        if (FLines % LinesPerLevel == 0) ++FLevel;
        Fire(OnLine);
      }
  }
  FScore += LineScores[std::size_t(std::min(removed, 4))];
  if (removed > 0) Play(RowsEvent(removed));
  if (FLevel != level) Play(TPlayEvent::LevelUp);
  DrawBucket();
  Fire(OnChange);
}

void TSixtile::DrawBucket() {
  // The corners no cell covers (beside the outer columns, above and below the
  // shifted ones) stay black.
  FBucketBox.Brush.Color = clBlack;
  FBucketBox.FillRect(FBucketBox.ClipRect());
  for (int c = 0; c < HexCols; ++c)
    for (int r = 0; r < HexRows; ++r) DrawCell(c, r);
  if (FFalling) ShowPiece(true);
}

void TSixtile::DrawCell(int col, int row) {
  const int v = Cell(col, row);
  DrawHex(FBucketBox, v == 0 ? HexEmptyTile : v - 1, HexLeft(col), HexTop(col, row));
}

void TSixtile::DrawNext() {
  FNextBox.Brush.Color = clBlack;
  FNextBox.FillRect(FNextBox.ClipRect());
  if (!FHasNext) return;  // no game yet
  for (const TPoint& at : FNextAt) DrawHex(FNextBox, FNextPiece, at.X, at.Y);
}

// Lays one hexagon on the surface: only the pixels of the hexagon change, and
// the box goes out as one rectangle. The box is read back from the surface
// and the hexagon's rows copied over it.
void TSixtile::DrawHex(TCanvas& canvas, int tile, int x, int y) {
  FTiles.GetBitmap(tile, FTile);
  TBitmap& target = canvas.Target();
  const TPoint o = canvas.Origin();
  const int tx = o.X + x, ty = o.Y + y;
  const bool inside = tx >= 0 && ty >= 0 && tx + HexWidth <= target.Width() && ty + HexHeight <= target.Height();
  for (int row = 0; row < HexHeight; ++row) {
    std::uint32_t* out = FScratch.ScanLine(row);
    if (inside) {
      std::memcpy(out, target.ScanLine(ty + row) + tx, HexWidth * sizeof *out);
    } else {  // a box over the surface's edge (no cell of the board has one)
      for (int col = 0; col < HexWidth; ++col) {
        const int px = tx + col, py = ty + row;
        const bool in = px >= 0 && py >= 0 && px < target.Width() && py < target.Height();
        out[col] = in ? target.Pixel(px, py) : 0;
      }
    }
    const THexSpan span = HexSpans[std::size_t(row)];
    std::memcpy(out + span.Left, FTile.ScanLine(row) + span.Left, std::size_t(span.Right - span.Left + 1) * sizeof *out);
  }
  canvas.Draw(x, y, FScratch);
}
