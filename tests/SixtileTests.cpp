// TSixtile, the hexagonal game: entry, moves against walls, floor and other
// cells, turns both ways, zig-zag rows, scoring, the end, and the pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>

#include "assets/Tiles.h"
#include "engine/Plumbo.h"

#include "SixtileFixture.h"

namespace {

using TCell = std::pair<int, int>;
using TCellSet = std::set<TCell>;

std::size_t Count(const std::vector<TPlayEvent>& events, TPlayEvent e) {
  return std::size_t(std::count(events.begin(), events.end(), e));
}

TEST_F(SixtileTest, BeforeTheFirstGameTheBoardIsEmptyAndNothingMoves) {
  engine->DrawBucket();
  engine->DrawNext();
  ExpectSurfaceMatchesBoard();
  // Beside the outer columns and above and below the shifted ones: only black.
  std::vector<bool> inCell(160 * 401);
  for (int c = 0; c < HexCols; ++c)
    for (int r = 0; r < HexRows; ++r)
      for (int y = 0; y < HexHeight; ++y)
        for (int x = 0; x < HexWidth; ++x)
          if (InHexBox(x, y)) inCell[std::size_t((HexTop(c, r) + y) * 160 + HexLeft(c) + x)] = true;
  int outside = 0;
  for (int y = 0; y < 401; ++y)
    for (int x = 0; x < 160; ++x)
      if (!inCell[std::size_t(y * 160 + x)]) {
        ++outside;
        ASSERT_EQ(bucket.Pixel(x, y), 0u) << x << ", " << y;
      }
  EXPECT_GT(outside, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(next.Pixel(x, y), 0u);
  engine->StepDown();
  engine->MoveLeft();
  engine->Rotate();
  engine->RotateCW();
  engine->Drop();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(changes, 0);
}

TEST_F(SixtileTest, ANewPieceEntersAtTheTopOfTheMiddleColumn) {
  for (int p = 0; p < HexPieceCount; ++p) {
    Start({p, (p + 1) % HexPieceCount});
    EXPECT_EQ(engine->Col(), HexEntryCol);
    EXPECT_EQ(engine->Turn(), 0);
    int top = HexRows;
    for (auto [c, r] : Falling()) {
      EXPECT_GE(c, 0);
      EXPECT_LT(c, HexCols);
      top = std::min(top, r);
    }
    EXPECT_EQ(top, 0) << "piece " << p;
    EXPECT_TRUE(Settled().empty());
    ExpectSurfaceMatchesBoard();
  }
}

TEST_F(SixtileTest, ThePreviewShowsTheNextPieceCentred) {
  for (int p = 0; p < HexPieceCount; ++p) {
    Start({0, p});
    int left = 64, right = -1, top = 64, bottom = -1, base = 0;
    const TPieceColors colours = PieceColorsOf(p);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        if (next.Pixel(x, y) == 0) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        base += next.Color(x, y) == colours.Base;
      }
    EXPECT_LE(std::abs(left - (63 - right)), 1) << "piece " << p;
    EXPECT_LE(std::abs(top - (63 - bottom)), 1) << "piece " << p;
    EXPECT_GT(base, 4 * 20) << "piece " << p;  // four hexagons of its colour
  }
}

TEST_F(SixtileTest, MovesStopAtTheWallsAndStepHalfACellDownWhereTheyCan) {
  Start({StraightPiece()});
  UprightAt(6);
  const int line = engine->Line();
  events.clear();
  for (int i = 0; i < 10; ++i) engine->MoveLeft();
  EXPECT_EQ(engine->Col(), 0);
  EXPECT_EQ(engine->Line(), line + 6);  // half a cell down at each of six moves
  EXPECT_EQ(Count(events, TPlayEvent::Move), 6u);
  for (int i = 0; i < 20; ++i) engine->MoveRight();
  EXPECT_EQ(engine->Col(), HexCols - 1);
  EXPECT_EQ(engine->Line(), line + 18);
  EXPECT_EQ(Count(events, TPlayEvent::Move), 18u);
  ExpectSurfaceMatchesBoard();
}

// The straight piece upright in column 6 (rows 2 to 5), moved one column with
// cells in the way: half a cell down where that fits, else half a cell up.
struct TSideStep {
  const char* name;
  int d;                    // -1 left, +1 right
  std::vector<TCell> cells;  // settled cells in the way
  int col, lineChange;      // where it ends (lineChange 0: it did not move)
};

TEST_F(SixtileTest, SideStepsFollowTheHalfCellRule) {
  const TSideStep steps[] = {
      {"free, right", +1, {}, 7, +1},
      {"free, left", -1, {}, 5, +1},
      {"lower place taken, right", +1, {{7, 5}}, 7, -1},
      {"lower place taken, left", -1, {{5, 5}}, 5, -1},
      {"both taken", +1, {{7, 5}, {7, 1}}, 6, 0},
      {"the cell beside the top only", +1, {{7, 1}}, 7, +1},
  };
  for (const TSideStep& s : steps) {
    Start({StraightPiece()});
    UprightAt(6);
    ASSERT_EQ(Falling(), (TCellSet{{6, 2}, {6, 3}, {6, 4}, {6, 5}}));
    for (auto [c, r] : s.cells) engine->SetCell(c, r, 5);
    const int line = engine->Line();
    events.clear();
    s.d < 0 ? engine->MoveLeft() : engine->MoveRight();
    EXPECT_EQ(engine->Col(), s.col) << s.name;
    EXPECT_EQ(engine->Line(), line + s.lineChange) << s.name;
    EXPECT_EQ(Count(events, TPlayEvent::Move), s.col == 6 ? 0u : 1u) << s.name;
    engine->DrawBucket();
    ExpectSurfaceMatchesBoard();
  }
}

TEST_F(SixtileTest, DropFallsToTheFloorScoresItsRowsAndLocksAtTheNextStep) {
  Start({StraightPiece(), 2});
  UprightAt(6);
  const std::int32_t score = engine->Score();
  engine->Drop();
  EXPECT_EQ(Falling(), (TCellSet{{6, 24}, {6, 25}, {6, 26}, {6, 27}}));
  EXPECT_EQ(engine->Score(), score + 27 - 5);  // from rows 2..5 to 24..27
  EXPECT_EQ(Count(events, TPlayEvent::Drop), 1u);
  engine->Drop();  // nowhere to go: no points, but the drop was made
  EXPECT_EQ(engine->Score(), score + 22);
  EXPECT_EQ(Count(events, TPlayEvent::Drop), 2u);
  engine->MoveLeft();  // it still slides
  EXPECT_EQ(engine->Col(), 5);
  EXPECT_TRUE(Settled().empty());
  engine->StepDown();
  EXPECT_EQ(Count(events, TPlayEvent::Land), 1u);
  EXPECT_EQ(Settled(), (TCellSet{{5, 24}, {5, 25}, {5, 26}, {5, 27}}));
  EXPECT_EQ(engine->Piece(), 2);
  EXPECT_EQ(engine->Score(), score + 22);  // a step and a lock give nothing
  ExpectSurfaceMatchesBoard();
}

// Turns of the upright straight piece against the walls, both ways: where it
// does not fit it tries one column aside, half a cell lower, then higher.
struct TWallTurn {
  const char* name;
  int wallCol;               // 0 or 12
  bool clockwise;
  std::vector<TCell> cells;  // settled cells in the way
  int col, lineChange;       // where it ends
  bool turned;
};

TEST_F(SixtileTest, TurnsAtAWallTryOneColumnAsideTheSameWayBothDirections) {
  const TWallTurn turns[] = {
      {"left wall, clockwise: one column right, lower", 0, true, {}, 1, +1, true},
      {"left wall, counter-clockwise: needs two columns", 0, false, {}, 0, 0, false},
      {"right wall, counter-clockwise: one column left, lower", 12, false, {}, 11, +1, true},
      {"right wall, clockwise: needs two columns", 12, true, {}, 12, 0, false},
      {"left wall, clockwise, the lower place taken: higher", 0, true, {{0, 8}}, 1, -1, true},
  };
  for (const TWallTurn& t : turns) {
    Start({StraightPiece()});
    UprightAt(6);
    for (int i = 0; i < 8; ++i) t.wallCol == 0 ? engine->MoveLeft() : engine->MoveRight();
    ASSERT_EQ(engine->Col(), t.wallCol);
    ASSERT_EQ(engine->Line(), 14);  // rows 5 to 8
    for (auto [c, r] : t.cells) engine->SetCell(c, r, 5);
    const TCellSet before = Falling();
    events.clear();
    t.clockwise ? engine->RotateCW() : engine->Rotate();
    const int want = (UprightTurn() + (t.clockwise ? HexTurns - 1 : 1)) % HexTurns;
    EXPECT_EQ(engine->Turn(), t.turned ? want : UprightTurn()) << t.name;
    EXPECT_EQ(engine->Col(), t.col) << t.name;
    EXPECT_EQ(engine->Line(), 14 + t.lineChange) << t.name;
    EXPECT_EQ(Count(events, TPlayEvent::Turn), t.turned ? 1u : 0u) << t.name;
    if (!t.turned) {
      EXPECT_EQ(Falling(), before) << t.name;
    }
    for (auto [c, r] : Falling()) {
      EXPECT_GE(c, 0) << t.name;
      EXPECT_LT(c, HexCols) << t.name;
      EXPECT_EQ(engine->Cell(c, r), 0) << t.name;
    }
    engine->DrawBucket();
    ExpectSurfaceMatchesBoard();
  }
}

TEST_F(SixtileTest, TurningSixTimesEitherWayComesBackInOpenSpace) {
  for (int p = 0; p < HexPieceCount; ++p) {
    Start({p});
    for (int i = 0; i < 6; ++i) engine->StepDown();
    const TCellSet start = Falling();
    for (int i = 0; i < HexTurns; ++i) engine->Rotate();
    EXPECT_EQ(Falling(), start) << "piece " << p;
    for (int i = 0; i < HexTurns; ++i) engine->RotateCW();
    EXPECT_EQ(Falling(), start) << "piece " << p;
    engine->Rotate();
    engine->RotateCW();
    EXPECT_EQ(Falling(), start) << "piece " << p;
    ExpectSurfaceMatchesBoard();
  }
}

TEST_F(SixtileTest, AFullZigZagRowVanishesAndTheColumnsAboveMoveDown) {
  Start({StraightPiece(), 1});
  UprightAt(6);
  FillRow(27, {6});
  engine->SetCell(3, 26, 5);  // above the row, one column
  engine->SetCell(3, 25, 2);
  engine->SetCell(3, 0, 6);  // up to the top of the column
  engine->Drop();
  const std::int32_t dropped = engine->Score();
  engine->StepDown();
  EXPECT_EQ(engine->Lines(), 1);
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(engine->Score(), dropped + 150);
  EXPECT_EQ(Count(events, TPlayEvent::Lines1), 1u);
  EXPECT_EQ(Settled(), (TCellSet{{3, 27}, {3, 26}, {3, 1}, {6, 25}, {6, 26}, {6, 27}}));
  EXPECT_EQ(engine->Cell(3, 27), 5);
  EXPECT_EQ(engine->Cell(3, 26), 2);
  EXPECT_EQ(engine->Cell(3, 1), 6);
  EXPECT_EQ(engine->Cell(6, 27), StraightPiece() + 1);
  ExpectSurfaceMatchesBoard();
}

// The other zig-zag: the even columns' lowest cells and the odd columns' cells
// above theirs. Each column loses its cell of the row; what lies below stays.
TEST_F(SixtileTest, TheOtherZigZagIsARowToo) {
  Start({StraightPiece(), 1});
  UprightAt(6);
  for (int c = 0; c < HexCols; ++c)
    if (c != 6) engine->SetCell(c, c % 2 ? 26 : 27, 4);
  engine->SetCell(5, 27, 2);  // below the row in an odd column
  engine->SetCell(5, 25, 6);  // above it
  engine->Drop();
  engine->StepDown();
  EXPECT_EQ(engine->Lines(), 1);
  EXPECT_EQ(Settled(), (TCellSet{{5, 27}, {5, 26}, {6, 25}, {6, 26}, {6, 27}}));
  EXPECT_EQ(engine->Cell(5, 27), 2);
  EXPECT_EQ(engine->Cell(5, 26), 6);
  ExpectSurfaceMatchesBoard();
}

TEST_F(SixtileTest, OneToFourRowsAtOnceScoreAsPlumbosDo) {
  for (int n = 1; n <= 4; ++n) {
    Start({StraightPiece(), 1});
    events.clear();
    lines = 0;
    UprightAt(6);
    for (int r = 27; r > 27 - n; --r) FillRow(r, {6});
    engine->Drop();
    const std::int32_t dropped = engine->Score();
    engine->StepDown();
    EXPECT_EQ(engine->Lines(), n);
    EXPECT_EQ(lines, n);
    EXPECT_EQ(engine->Score(), dropped + LineScores[std::size_t(n)]) << n << " rows";
    EXPECT_EQ(Count(events, TPlayEvent(int(TPlayEvent::Lines1) + n - 1)), 1u);
    TCellSet left;  // what the straight piece keeps of itself, at the bottom
    for (int k = 0; k < 4 - n; ++k) left.insert({6, 27 - k});
    EXPECT_EQ(Settled(), left) << n << " rows";
    ExpectSurfaceMatchesBoard();
  }
}

TEST_F(SixtileTest, TheLevelRisesEveryTwentyFiveRows) {
  struct {
    std::int32_t lines;
    int rows;
    std::int32_t level;
  } cases[] = {{24, 1, 1}, {23, 4, 1}, {20, 4, 0}, {49, 1, 2}};
  for (auto k : cases) {
    Start({StraightPiece(), 1});
    engine->SetCounters(0, k.lines, k.lines / 25);
    events.clear();
    UprightAt(6);
    for (int r = 27; r > 27 - k.rows; --r) FillRow(r, {6});
    engine->Drop();
    engine->StepDown();
    EXPECT_EQ(engine->Lines(), k.lines + k.rows);
    EXPECT_EQ(engine->Level(), k.level);
    EXPECT_EQ(Count(events, TPlayEvent::LevelUp), k.level > k.lines / 25 ? 1u : 0u);
  }
}

TEST_F(SixtileTest, TheGameEndsWhenANewPieceHasNoRoom) {
  Start({StraightPiece(), StraightPiece(), 2});
  const TCellSet entry = Falling();
  engine->Drop();
  for (auto [c, r] : entry) engine->SetCell(c, r, 7);
  int overs = 0;
  engine->OnGameOver = [&](TGame& g) {
    ++overs;
    EXPECT_TRUE(g.Paused());
    EXPECT_FALSE(g.GameOver());
  };
  engine->StepDown();
  EXPECT_EQ(overs, 1);
  EXPECT_TRUE(engine->GameOver());
  EXPECT_FALSE(engine->Falling());
  EXPECT_EQ(engine->NextPiece(), 2);  // the preview already shows the piece after
  EXPECT_EQ(Count(events, TPlayEvent::GameOver), 1u);
  ExpectSurfaceMatchesBoard();  // the piece that found no room is not drawn
  const TCellSet settled = Settled();
  events.clear();
  engine->StepDown();
  engine->MoveLeft();
  engine->Rotate();
  engine->Drop();
  EXPECT_EQ(Settled(), settled);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(overs, 1);
}

TEST_F(SixtileTest, WhilePausedNothingMoves) {
  Start({3, 4});
  engine->StepDown();
  engine->SetPaused(true);
  const TCellSet before = Falling();
  const int drawn = changes;
  events.clear();
  engine->StepDown();
  engine->MoveLeft();
  engine->MoveRight();
  engine->Rotate();
  engine->RotateCW();
  engine->Drop();
  EXPECT_EQ(Falling(), before);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(changes, drawn);
}

// A long game from a fixed piece sequence and a fixed stream of moves: twice
// over, the same board, counters and pixels.
TEST_F(SixtileTest, TheSamePiecesAndMovesGiveTheSameGame) {
  auto play = [](TSixtile& game) {
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, int(seed >> 24); };
    int piece = 0;
    game.PieceSource = [&piece] { return piece++ * 3 % HexPieceCount; };
    game.NewGame();
    for (int i = 0; i < 1500 && !game.GameOver(); ++i) switch (next() % 7) {
        case 0: game.MoveLeft(); break;
        case 1: game.MoveRight(); break;
        case 2: game.Rotate(); break;
        case 3: game.RotateCW(); break;
        case 4: game.Drop(); break;
        default: game.StepDown();
      }
  };
  play(*engine);
  TBitmap bucket2(160, 401), next2(64, 64);
  TCanvas b2(bucket2), n2(next2);
  TSixtile second(b2, n2, tiles);
  play(second);
  EXPECT_GT(engine->Score(), 0);
  EXPECT_EQ(engine->Score(), second.Score());
  EXPECT_EQ(engine->Lines(), second.Lines());
  for (int c = 0; c < HexCols; ++c)
    for (int r = 0; r < HexRows; ++r) ASSERT_EQ(engine->Cell(c, r), second.Cell(c, r));
  for (int y = 0; y < 401; ++y)
    for (int x = 0; x < 160; ++x) ASSERT_EQ(bucket.Pixel(x, y), bucket2.Pixel(x, y));
  ExpectSurfaceMatchesBoard();
}

// Play by a simple player that aims each piece at the deepest column, with
// random turns and slips, checked after every action: the falling piece lies
// inside the board on empty cells, no zig-zag row stays full after a lock,
// the counters follow the rules, and every so often the pixels show the board.
TEST_F(SixtileTest, PlayKeepsTheRulesAfterEveryAction) {
  std::uint32_t seed = 99;
  auto random = [&seed] { return seed = seed * 1103515245u + 12345u, int(seed >> 16); };
  // Mostly straight pieces, which stood upright in the deepest column fill rows;
  // now and then another, which leaves holes and overhangs.
  int piece = 0;
  engine->PieceSource = [&piece] { return ++piece % 4 ? StraightPiece() : piece / 4 % HexPieceCount; };
  // The column whose top settled cell lies lowest.
  auto deepest = [this] {
    int best = 0, depth = -1;
    for (int c = 0; c < HexCols; ++c) {
      int r = 0;
      while (r < HexRows && engine->Cell(c, r) == 0) ++r;
      if (r > depth) best = c, depth = r;
    }
    return best;
  };
  auto check = [this] {
    if (engine->Falling())
      for (auto [c, r] : Falling()) {
        ASSERT_TRUE(c >= 0 && c < HexCols && r >= 0 && r < HexRows) << c << ", " << r;
        ASSERT_EQ(engine->Cell(c, r), 0) << c << ", " << r;
      }
    // No row of either zig-zag is full: one cell of every column, the even
    // columns high (row r throughout) or the odd ones (row r + 1 in the even).
    for (int r = 0; r + 1 < HexRows; ++r)
      for (int odd = 0; odd < 2; ++odd) {
        bool full = true;
        for (int c = 0; c < HexCols && full; ++c) full = engine->Cell(c, r + (odd && c % 2 == 0 ? 1 : 0)) != 0;
        ASSERT_FALSE(full) << "a full row at " << r << (odd ? " (odd columns high)" : "");
      }
  };
  int games = 0, cleared = 0, actions = 0;
  for (int n = 0; n < 400; ++n) {
    if (engine->GameOver()) {
      ++games;
      engine->NewGame();
    }
    const std::int32_t score = engine->Score(), rows = engine->Lines();
    const bool straight = engine->Piece() == StraightPiece();
    const int target = straight ? deepest() : random() % HexCols;
    std::vector<std::function<void()>> moves;
    for (int i = 0; i < 3; ++i) moves.push_back([this] { engine->StepDown(); });  // room to turn
    for (int t = straight ? UprightTurn() : random() % 3; t > 0; --t) moves.push_back([this] { engine->Rotate(); });
    if (!straight && random() % 2) moves.push_back([this] { engine->RotateCW(); });
    for (int i = 0; i < HexCols; ++i)
      moves.push_back([this, target] {
        if (engine->Col() > target) engine->MoveLeft();
        else if (engine->Col() < target) engine->MoveRight();
      });
    moves.push_back([this] { engine->Drop(); });
    moves.push_back([this] { engine->StepDown(); });
    for (const auto& move : moves) {
      move();
      ++actions;
      check();
      if (HasFatalFailure()) return;
      if (actions % 150 == 0) ExpectSurfaceMatchesBoard();
    }
    ASSERT_GE(engine->Score(), score);
    ASSERT_LE(engine->Lines() - rows, 4);
    ASSERT_EQ(engine->Level(), engine->Lines() / 25);
    cleared += engine->Lines() > rows;
  }
  EXPECT_GT(games, 1);
  EXPECT_GT(cleared, 5);  // rows did go, so the check above had something to see
}

}  // namespace
