#pragma once
// An engine on two bitmaps with the real tile set and a scripted piece sequence.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "assets/Tiles.h"
#include "engine/Blocks.h"
#include "engine/Plumbo.h"

#include "PieceQueue.h"
#include "PlumboProbe.h"

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : bucket(160, 400), next(64, 64), bucketCanvas(bucket), nextCanvas(next), tiles(16, 16) {
    MakeTileSet(tiles);
    engine = std::make_unique<TPlumbo>(bucketCanvas, nextCanvas, tiles);
    engine->PieceSource = pieces.Source();
    bucketCanvas.OnChanged = [this](const TRect& r) { drawn.push_back(r); };
    engine->OnChange = [this](TPlumbo&) { ++changes; };
    engine->OnLine = [this](TPlumbo&) { ++lines; };
  }

  // New game whose falling piece is `first` and whose next pieces follow.
  void Start(std::vector<int> sequence) {
    pieces.Set(sequence);
    engine->NewGame();
  }

  std::set<std::pair<int, int>> Covered() const {
    std::set<std::pair<int, int>> cells;
    for (int c = 0; c < BucketCols; ++c)
      for (int r = 0; r < BucketRows; ++r)
        if (engine->Cell(c, r) != 0) cells.insert({c, r});
    return cells;
  }

  // Fills columns [from, to] of a row with a settled square.
  void Fill(int row, int from, int to) {
    for (int c = from; c <= to; ++c) TPlumboProbe::SetCell(*engine, c, row, 'J');
  }

  // True when the bucket square (c, r) shows tile n pixel for pixel.
  ::testing::AssertionResult ShowsTile(const TBitmap& surface, int c, int r, int n) const {
    const TBitmap tile = MakeTile(n);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (surface.Pixel(c * 16 + x, r * 16 + y) != tile.Pixel(x, y))
          return ::testing::AssertionFailure() << "square (" << c << ", " << r << ") is not tile " << n;
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult IsBlack(const TBitmap& surface, int c, int r) const {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (surface.Pixel(c * 16 + x, r * 16 + y) != 0)
          return ::testing::AssertionFailure() << "square (" << c << ", " << r << ") is not black";
    return ::testing::AssertionSuccess();
  }
  // Every visible square shows what its cell holds.
  void ExpectSurfaceMatchesCells() const {
    for (int c = 0; c < BucketCols; ++c)
      for (int r = 0; r < BucketRows; ++r) {
        const int v = engine->Cell(c, r);
        if (v == 0)
          EXPECT_TRUE(IsBlack(bucket, c, r));
        else
          EXPECT_TRUE(ShowsTile(bucket, c, r, v - '0'));
      }
  }

  TBitmap bucket, next;
  TCanvas bucketCanvas, nextCanvas;
  TImageList tiles;
  std::unique_ptr<TPlumbo> engine;
  TPieceQueue pieces;
  std::vector<TRect> drawn;
  int changes = 0, lines = 0;
};
