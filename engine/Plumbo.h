#pragma once
// TPlumbo: the bucket, the falling and the next piece, the rules of play and
// the drawing of every changed square onto the bucket and preview surfaces.
#include <array>
#include <cstdint>
#include <functional>

#include "engine/PlayEvent.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/ImageList.h"

inline constexpr int BucketCols = 10;
inline constexpr int BucketRows = 25;
inline constexpr int CellSize = 16;
// The bucket as stored: its cells with a border of wall and floor around them,
// column by column.
inline constexpr int BorderedCols = BucketCols + 2;
inline constexpr int BorderedRows = BucketRows + 2;

// Every this many rows removed the level rises by one.
inline constexpr std::int32_t LinesPerLevel = 25;

// Points for the rows removed by one lock.
inline constexpr std::array<std::int32_t, 5> LineScores = {0, 150, 300, 700, 1500};

class TPlumbo {
 public:
  using TNotifyEvent = std::function<void(TPlumbo& sender)>;

  // The surfaces and the tile set belong to the caller and must outlive the engine.
  TPlumbo(TCanvas& bucketBox, TCanvas& nextBox, const TImageList& images);

  void NewGame();
  void StepDown();  // one gravity step; also the fast-down action
  void MoveLeft() { Shift(-1); }
  void MoveRight() { Shift(+1); }
  void Rotate() { Turn(+1); }    // a quarter turn counter-clockwise
  void RotateCW() { Turn(-1); }  // a quarter turn clockwise
  void Drop();    // falls as far as it fits; locks at the next StepDown
  void DrawBucket();
  void DrawNext();

  std::int32_t Score() const { return FScore; }
  std::int32_t Lines() const { return FLines; }
  std::int32_t Level() const { return FLevel; }
  bool Paused() const { return FPaused; }      // nothing moves
  bool GameOver() const { return FGameOver; }  // no game running
  // Play is halted and let go again from outside only by the window: its pause
  // command and its dialogs. The rules set the flag themselves at a new game and
  // at the end of one; nothing else of the state is the window's to write.
  void SetPaused(bool paused) { FPaused = paused; }
  // The player's quit ends a running game as its own end would: nothing moves
  // any more, and the window does not enter its score a second time.
  void EndGame() { FPaused = FGameOver = true; }

  TNotifyEvent OnChange;    // score, lines or level may have changed
  TNotifyEvent OnGameOver;  // a new piece found no room
  TNotifyEvent OnLine;      // once for every row removed
  // What happened in play, as it happens (the sounds listen).
  std::function<void(TPlayEvent)> OnPlay;

  // Where new pieces come from; tests put a fixed sequence here.
  std::function<int()> PieceSource;

  // Cell values: 0 empty, 1 wall or floor, 48..103 a tile character code.
  // Columns -1..10 and rows -1..25, the border included.
  std::int32_t Cell(int col, int row) const { return FBucket[Index(col, row)]; }
  std::int32_t NextCell(int x, int y) const { return FNextCells[std::size_t(x * 4 + y)]; }
  int Piece() const { return FPiece; }
  int Rotation() const { return FRotation; }
  int Col() const { return FCol; }
  int Row() const { return FRow; }
  int NextPiece() const { return FNextPiece; }

 private:
  static std::size_t Index(int col, int row) { return std::size_t((col + 1) * BorderedRows + (row + 1)); }
  std::int32_t& At(int col, int row) { return FBucket[Index(col, row)]; }

  // Calls f(x, y, tileChar) for each covered cell of the box, column by column.
  template <class F>
  static void ForEachCell(int piece, int rotation, F&& f);

  void StampPiece(int piece, int rotation, int col, int row, std::int32_t value);
  void PlacePiece(int piece, int rotation, int col, int row);
  void ErasePiece(int piece, int rotation, int col, int row);
  bool PieceFits(int piece, int rotation, int col, int row) const;
  void Lift() { StampPiece(FPiece, FRotation, FCol, FRow, 0); }
  void PutBack();
  bool SpawnPiece();
  void ClearBucket();
  void RemoveFullRows();
  void ShowNextPiece();
  void Shift(int d);
  void Turn(int step);

  friend struct TPlumboProbe;  // tests lay out a bucket and counters directly

  void DrawTile(TCanvas& canvas, int tile, int x, int y);
  void PaintBlack(TCanvas& canvas, int x, int y);
  void Fire(const TNotifyEvent& event) {
    if (event) event(*this);
  }
  void Report(TPlayEvent event) {
    if (OnPlay) OnPlay(event);
  }

  std::int32_t FScore = 0;
  std::int32_t FLines = 0;
  std::int32_t FLevel = 0;
  bool FPaused = true;
  bool FGameOver = true;
  std::array<std::int32_t, BorderedCols * BorderedRows> FBucket{};
  std::array<std::int32_t, 16> FNextCells{};
  int FPiece = 0;
  int FRotation = 0;
  int FCol = 0;
  int FRow = 0;
  int FNextPiece = 0;
  TCanvas& FBucketBox;
  TCanvas& FNextBox;
  const TImageList& FImages;
  TBitmap FTile;
};
