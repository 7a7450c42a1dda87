/*
 * Plays the game on a bordered grid in which the falling piece is stored just like the locked
 * ones. A move therefore lifts the piece out of the grid, tests the new place, and then either
 * erases and places it or puts it back. StepDown locks a piece that can't fall, removes full rows
 * and spawns the next one. Each move checks FPaused before lifting, because PieceFits refuses
 * everything while paused.
 */
#include "engine/Plumbo.h"

#include <algorithm>

#include "engine/Blocks.h"

// The flags start as paused and over, so moves do nothing until NewGame has built the border and
// spawned a piece.
TPlumbo::TPlumbo(TCanvas& bucketBox, TCanvas& nextBox, const TImageList& images)
    : PieceSource(RandomPiece), FBucketBox(bucketBox), FNextBox(nextBox), FImages(images) {}

template <class F>
void TPlumbo::ForEachCell(int piece, int rotation, F&& f) {
  for (const TPieceCell& cell : PieceCells(piece, rotation)) f(cell.X, cell.Y, cell.Tile);
}

// Changes the grid only; the picture keeps the piece, so a failed move needs no redraw.
void TPlumbo::StampPiece(int piece, int rotation, int col, int row, std::int32_t value) {
  ForEachCell(piece, rotation, [&](int x, int y, char) { At(col + x, row + y) = value; });
}

void TPlumbo::PlacePiece(int piece, int rotation, int col, int row) {
  ForEachCell(piece, rotation, [&](int x, int y, char c) {
    At(col + x, row + y) = c;
    DrawTile(FBucketBox, c - '0', (col + x) * CellSize, (row + y) * CellSize);
  });
}

void TPlumbo::ErasePiece(int piece, int rotation, int col, int row) {
  ForEachCell(piece, rotation, [&](int x, int y, char) {
    At(col + x, row + y) = 0;
    PaintBlack(FBucketBox, (col + x) * CellSize, (row + y) * CellSize);
  });
}

// The piece in play must be lifted first, or it would collide with its own squares.
bool TPlumbo::PieceFits(int piece, int rotation, int col, int row) const {
  if (FPaused) return false;
  bool fits = true;
  // Walking left to right, a piece reaching past a wall meets the wall cell first,
  // so no test leaves the bordered grid.
  ForEachCell(piece, rotation, [&](int x, int y, char) {
    // Testing fits first stops the reads at the first taken cell. A flat bar at column 7 ends on
    // the wall in column 10.
    if (fits && Cell(col + x, row + y) != 0) fits = false;
  });
  return fits;
}

void TPlumbo::PutBack() {
  ForEachCell(FPiece, FRotation, [&](int x, int y, char c) { At(FCol + x, FRow + y) = c; });
}

// Row -1 stays empty between the walls, as RemoveFullRows copies it into row 0.
void TPlumbo::ClearBucket() {
  for (int c = -1; c <= BucketCols; ++c)
    for (int r = -1; r < BucketRows; ++r) At(c, r) = (c < 0 || c == BucketCols) ? 1 : 0;
  for (int c = -1; c <= BucketCols; ++c) At(c, BucketRows) = 1;
}

void TPlumbo::NewGame() {
  ClearBucket();
  FPaused = false;
  FGameOver = false;
  FScore = FLines = FLevel = 0;
  // SpawnPiece moves this piece into play and draws another for the preview. FPaused must already
  // be false, or the spawn would fail.
  FNextPiece = PieceSource();
  SpawnPiece();
  DrawBucket();
  Fire(OnChange);
}

bool TPlumbo::SpawnPiece() {
  FPiece = FNextPiece;
  FNextPiece = PieceSource();
  ShowNextPiece();
  FRotation = 0;
  FCol = 3;
  FRow = 0;
  if (!PieceFits(FPiece, FRotation, FCol, FRow)) return false;
  PlacePiece(FPiece, FRotation, FCol, FRow);
  return true;
}

void TPlumbo::ShowNextPiece() {
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) {
      const char c = ShapeCell(FNextPiece, 0, y, x);
      FNextCells[std::size_t(x * 4 + y)] = c == EmptyCell ? 0 : c;
    }
  DrawNext();
}

void TPlumbo::StepDown() {
  if (FPaused) return;
  // Only the grid is cleared here; both paths below write the piece again.
  Lift();
  if (PieceFits(FPiece, FRotation, FCol, FRow + 1)) {
    ErasePiece(FPiece, FRotation, FCol, FRow);
    ++FRow;
    PlacePiece(FPiece, FRotation, FCol, FRow);
    return;
  }
  PlacePiece(FPiece, FRotation, FCol, FRow);
  Report(TPlayEvent::Land);
  // Must come before SpawnPiece, which resets the FRow that the row scan starts from.
  RemoveFullRows();
  if (!SpawnPiece()) {
    // The handler runs with play halted but the game not yet marked over.
    FPaused = true;
    Report(TPlayEvent::GameOver);
    Fire(OnGameOver);
    FGameOver = true;
  }
}

void TPlumbo::Shift(int d) {
  if (FPaused) return;
  Lift();
  if (PieceFits(FPiece, FRotation, FCol + d, FRow)) {
    ErasePiece(FPiece, FRotation, FCol, FRow);
    FCol += d;
    PlacePiece(FPiece, FRotation, FCol, FRow);
    Report(TPlayEvent::Move);
  } else {
    PutBack();
  }
}

// One step through the rotations, which follow each other counter-clockwise:
// +1 turns that way, -1 back, clockwise. Either turn happens in place or not
// at all.
void TPlumbo::Turn(int step) {
  if (FPaused) return;
  Lift();
  // Adding 4 keeps the remainder from going negative: from 0, a step of -1 gives 3.
  const int q = (FRotation + step + 4) % 4;
  if (PieceFits(FPiece, q, FCol, FRow)) {
    ErasePiece(FPiece, FRotation, FCol, FRow);
    FRotation = q;
    PlacePiece(FPiece, FRotation, FCol, FRow);
    Report(TPlayEvent::Turn);
  } else {
    PutBack();
  }
}

void TPlumbo::Drop() {
  if (FPaused) return;
  Lift();
  const int start = FRow;
  while (PieceFits(FPiece, FRotation, FCol, FRow + 1)) ++FRow;
  // FRow has already moved, so the old picture is erased at start. A fall from row 0 to row 20
  // scores 20.
  ErasePiece(FPiece, FRotation, FCol, start);
  PlacePiece(FPiece, FRotation, FCol, FRow);
  FScore += FRow - start;
  Report(TPlayEvent::Drop);
  Fire(OnChange);
}

void TPlumbo::RemoveFullRows() {
  int removed = 0;
  const std::int32_t level = FLevel;
  // Only rows the piece reached can have become full, so at most four go and removed stays within
  // LineScores. Going downwards, a removal shifts only rows already checked.
  for (int r = FRow; r < BucketRows; ++r) {
    bool full = true;
    for (int c = 0; c < BucketCols && full; ++c) full = Cell(c, r) != 0;
    if (!full) continue;
    // Copies from the bottom up, so each row is read before it is overwritten.
    for (int rr = r; rr >= 0; --rr)
      for (int c = 0; c < BucketCols; ++c) At(c, rr) = Cell(c, rr - 1);
    ++removed;
    ++FLines;
    // Tested after each row, so a lock that takes FLines from 24 to 26 still raises the level.
    if (FLines % LinesPerLevel == 0) ++FLevel;
    Fire(OnLine);
  }
  FScore += LineScores[std::size_t(removed)];
  if (removed > 0) Report(RowsEvent(removed));
  if (FLevel != level) Report(TPlayEvent::LevelUp);
  DrawBucket();
  Fire(OnChange);
}

void TPlumbo::DrawBucket() {
  for (int r = 0; r < BucketRows; ++r)
    for (int c = 0; c < BucketCols; ++c) {
      const std::int32_t v = Cell(c, r);
      // Tile characters count from '0', so a stored '4' (52) draws tile 4.
      if (v != 0)
        DrawTile(FBucketBox, v - '0', c * CellSize, r * CellSize);
      else
        PaintBlack(FBucketBox, c * CellSize, r * CellSize);
    }
}

void TPlumbo::DrawNext() {
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const std::int32_t v = NextCell(x, y);
      if (v != 0)
        DrawTile(FNextBox, v - '0', x * CellSize, y * CellSize);
      else
        PaintBlack(FNextBox, x * CellSize, y * CellSize);
    }
}

void TPlumbo::DrawTile(TCanvas& canvas, int tile, int x, int y) {
  FImages.GetBitmap(tile, FTile);
  canvas.Draw(x, y, FTile);
}

void TPlumbo::PaintBlack(TCanvas& canvas, int x, int y) {
  canvas.Brush.Color = clBlack;
  canvas.FillRect(Bounds(x, y, CellSize, CellSize));
}
