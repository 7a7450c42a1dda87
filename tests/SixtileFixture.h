#pragma once
// The hexagonal game's engine on two bitmaps with the real hexagon pictures
// and a scripted piece sequence, and ways to find pieces by their shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "assets/HexTiles.h"
#include "engine/Sixtile.h"

#include "PieceQueue.h"

// The piece whose four cells lie on one line.
inline int StraightPiece() {
  for (int p = 0; p < HexPieceCount; ++p) {
    const THexShape& s = HexPiece(p, 0);
    bool line = true;
    for (std::size_t i = 2; i < 4; ++i)
      line = line && (s[1].Dq - s[0].Dq) * (s[i].Dd - s[0].Dd) == (s[1].Dd - s[0].Dd) * (s[i].Dq - s[0].Dq);
    if (line) return p;
  }
  return -1;
}

// The turn in which the straight piece stands upright in one column.
inline int UprightTurn() {
  for (int t = 0; t < HexTurns; ++t) {
    const THexShape& s = HexPiece(StraightPiece(), t);
    if (std::all_of(s.begin(), s.end(), [](const THexCell& c) { return c.Dq == 0; })) return t;
  }
  return -1;
}

class SixtileTest : public ::testing::Test {
 protected:
  SixtileTest() : bucket(160, 401), next(64, 64), bucketCanvas(bucket), nextCanvas(next), tiles(HexWidth, HexHeight) {
    MakeHexTileSet(tiles);
    engine = std::make_unique<TSixtile>(bucketCanvas, nextCanvas, tiles);
    engine->PieceSource = pieces.Source();
    engine->OnChange = [this](TGame&) { ++changes; };
    engine->OnLine = [this](TGame&) { ++lines; };
    engine->OnPlay = [this](TPlayEvent e) { events.push_back(e); };
  }

  void Start(const std::vector<int>& sequence) {
    pieces.Set(sequence);
    engine->NewGame();
  }

  // The falling piece's cells as (column, row).
  std::set<std::pair<int, int>> Falling() const {
    std::set<std::pair<int, int>> cells;
    for (int k = 0; k < 4; ++k) cells.insert(engine->FallingCell(k));
    return cells;
  }
  std::set<std::pair<int, int>> Settled() const {
    std::set<std::pair<int, int>> cells;
    for (int c = 0; c < HexCols; ++c)
      for (int r = 0; r < HexRows; ++r)
        if (engine->Cell(c, r) != 0) cells.insert({c, r});
    return cells;
  }
  // Fills a row of the board (one cell of every column) but for the columns given.
  void FillRow(int row, std::set<int> except = {}, int value = 3) {
    for (int c = 0; c < HexCols; ++c)
      if (!except.count(c)) engine->SetCell(c, row, value);
  }

  // The falling straight piece upright, its pivot in column `col`, as high as it goes.
  // It first steps down three rows, where it has room to stand up.
  void UprightAt(int col) {
    for (int i = 0; i < 3; ++i) engine->StepDown();
    for (int i = 0; i < HexTurns && engine->Turn() != UprightTurn(); ++i) engine->Rotate();
    for (int i = 0; i < HexCols && engine->Col() > col; ++i) engine->MoveLeft();
    for (int i = 0; i < HexCols && engine->Col() < col; ++i) engine->MoveRight();
    ASSERT_EQ(engine->Turn(), UprightTurn());
    ASSERT_EQ(engine->Col(), col);
  }

  // True when cell (c, r)'s hexagon shows picture `tile`, pixel for pixel.
  ::testing::AssertionResult Shows(int c, int r, int tile) const {
    static const std::vector<TBitmap> pictures = [] {
      std::vector<TBitmap> all;
      for (int n = 0; n < HexTileCount; ++n) all.push_back(MakeHexTile(n));
      return all;
    }();
    const TBitmap& want = pictures[std::size_t(tile)];
    for (int y = 0; y < HexHeight; ++y)
      for (int x = 0; x < HexWidth; ++x)
        if (InHexBox(x, y) && bucket.Pixel(HexLeft(c) + x, HexTop(c, r) + y) != want.Pixel(x, y))
          return ::testing::AssertionFailure() << "cell (" << c << ", " << r << ") is not picture " << tile;
    return ::testing::AssertionSuccess();
  }
  // Every cell shows what it holds, the falling piece over the settled ones.
  void ExpectSurfaceMatchesBoard() const {
    const std::set<std::pair<int, int>> falling = engine->Falling() ? Falling() : std::set<std::pair<int, int>>{};
    for (int c = 0; c < HexCols; ++c)
      for (int r = 0; r < HexRows; ++r) {
        const int v = engine->Cell(c, r);
        const int tile = falling.count({c, r}) ? engine->Piece() : v == 0 ? HexEmptyTile : v - 1;
        EXPECT_TRUE(Shows(c, r, tile));
      }
  }

  TBitmap bucket, next;
  TCanvas bucketCanvas, nextCanvas;
  TImageList tiles;
  std::unique_ptr<TSixtile> engine;
  TPieceQueue pieces;
  std::vector<TPlayEvent> events;
  int changes = 0, lines = 0;
};
