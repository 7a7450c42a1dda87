#pragma once
// TSixtile: the hexagonal game. Pieces of four hexagons fall down the columns
// of a board of 13 columns by 28 rows (HexGrid.h); a full zig-zag row, one cell
// of every column, vanishes and the columns above it move down one cell. It
// scores, counts rows and levels as TPlumbo does, and draws every changed cell
// straight onto the bucket and preview surfaces.
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/Game.h"
#include "engine/HexGrid.h"
#include "engine/HexPieces.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/ImageList.h"

// The hexagon pictures in the tile set: one per piece, then the empty cell.
inline constexpr int HexEmptyTile = HexPieceCount;
inline constexpr int HexTileCount = HexPieceCount + 1;
// The column a new piece enters with its pivot, the middle one.
inline constexpr int HexEntryCol = HexCols / 2;

class TSixtile : public TGame {
 public:
  // The surfaces and the tiles (HexWidth x HexHeight, HexTileCount of them)
  // belong to the caller and must outlive the engine.
  TSixtile(TCanvas& bucketBox, TCanvas& nextBox, const TImageList& tiles);

  void NewGame() override;
  void StepDown() override;
  void MoveLeft() override { Shift(-1); }
  void MoveRight() override { Shift(+1); }
  void Rotate() override { TurnBy(+1); }
  void RotateCW() override { TurnBy(-1); }
  void Drop() override;
  void DrawBucket() override;
  void DrawNext() override;

  std::int32_t Score() const override { return FScore; }
  std::int32_t Lines() const override { return FLines; }
  std::int32_t Level() const override { return FLevel; }
  bool Paused() const override { return FPaused; }
  bool GameOver() const override { return FGameOver; }
  void SetPaused(bool paused) override { FPaused = paused; }
  void EndGame() override { FPaused = FGameOver = true; }

  // Where new pieces come from; tests put a fixed sequence here.
  std::function<int()> PieceSource;

  // The settled cells: 0 empty, 1 + piece. The falling piece is not among them.
  int Cell(int col, int row) const { return FBoard[Index(col, row)]; }
  void SetCell(int col, int row, int value) { FBoard[Index(col, row)] = std::int8_t(value); }
  int Piece() const { return FPiece; }
  int Turn() const { return FTurn; }
  int Col() const { return FCol; }    // the pivot's column
  int Line() const { return FLine; }  // the pivot's line (2 * row + column parity)
  int NextPiece() const { return FNextPiece; }
  bool Falling() const { return FFalling; }
  // The falling piece's cell k as (column, row).
  std::pair<int, int> FallingCell(int k) const;
  // Where the preview draws the next piece's cell k, its box's top-left pixel.
  TPoint NextCellAt(int k) const { return FNextAt[std::size_t(k)]; }
  // Counters, for tests that start from a given score, row count or level.
  void SetCounters(std::int32_t score, std::int32_t lines, std::int32_t level) {
    FScore = score;
    FLines = lines;
    FLevel = level;
  }

 private:
  static std::size_t Index(int col, int row) { return std::size_t(col * HexRows + row); }
  bool Fits(int piece, int turn, int col, int line) const;
  // Draws or blanks the falling piece's cells at its place.
  void ShowPiece(bool shown);
  // The piece to (col, line, turn), drawn there, if it fits there.
  bool MoveTo(int col, int line, int turn);
  void Shift(int d);
  void TurnBy(int d);
  bool SpawnPiece();
  void ShowNextPiece();
  void Lock();
  void RemoveFullRows();
  bool BandFull(int line) const;
  void RemoveBand(int line);
  void DrawCell(int col, int row);
  void DrawHex(TCanvas& canvas, int tile, int x, int y);

  std::int32_t FScore = 0;
  std::int32_t FLines = 0;
  std::int32_t FLevel = 0;
  bool FPaused = true;
  bool FGameOver = true;
  bool FFalling = false;  // a piece falls: it is drawn over the settled cells
  bool FHasNext = false;  // a game has chosen a next piece, which the preview shows
  std::array<std::int8_t, HexCols * HexRows> FBoard{};
  int FPiece = 0;
  int FTurn = 0;
  int FCol = 0;
  int FLine = 0;
  int FNextPiece = 0;
  std::array<TPoint, 4> FNextAt{};
  TCanvas& FBucketBox;
  TCanvas& FNextBox;
  const TImageList& FTiles;
  TBitmap FTile;     // one hexagon picture, fetched from the tiles
  TBitmap FScratch;  // a box of the surface with a hexagon laid on it
};
