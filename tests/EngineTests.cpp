#include "EngineFixture.h"

namespace {

using Cells = std::set<std::pair<int, int>>;

enum { Square, Bar, S, Z, T, L, J };

struct EntryCase {
  int piece;
  Cells cells;
};

class EntryPlace : public EngineTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryPlace, NewPieceEntersWithItsBoxAtColumnThreeRowZero) {
  Start({GetParam().piece, Square});
  EXPECT_EQ(Covered(), GetParam().cells);
  EXPECT_EQ(engine->Col(), 3);
  EXPECT_EQ(engine->Row(), 0);
  ExpectSurfaceMatchesCells();
}

INSTANTIATE_TEST_SUITE_P(AllPieces, EntryPlace,
                         ::testing::Values(EntryCase{Square, {{4, 0}, {5, 0}, {4, 1}, {5, 1}}},
                                           EntryCase{Bar, {{3, 3}, {4, 3}, {5, 3}, {6, 3}}},
                                           EntryCase{S, {{4, 1}, {5, 1}, {3, 2}, {4, 2}}},
                                           EntryCase{Z, {{3, 1}, {4, 1}, {4, 2}, {5, 2}}},
                                           EntryCase{T, {{4, 1}, {3, 2}, {4, 2}, {5, 2}}},
                                           EntryCase{L, {{5, 1}, {3, 2}, {4, 2}, {5, 2}}},
                                           EntryCase{J, {{3, 1}, {3, 2}, {4, 2}, {5, 2}}}));

TEST_F(EngineTest, NewGameLaysBorderResetsCountersAndShowsNextPiece) {
  Start({Square, Bar});
  EXPECT_FALSE(engine->Paused());
  EXPECT_FALSE(engine->GameOver());
  EXPECT_EQ(changes, 1);
  for (int r = -1; r < BucketRows; ++r) {
    EXPECT_EQ(engine->Cell(-1, r), 1);
    EXPECT_EQ(engine->Cell(BucketCols, r), 1);
  }
  for (int c = -1; c <= BucketCols; ++c) EXPECT_EQ(engine->Cell(c, BucketRows), 1);
  EXPECT_EQ(engine->NextPiece(), Bar);
  // The lying bar fills the preview's bottom row with tiles 4, 5, 5, 6.
  for (int x = 0; x < 4; ++x) EXPECT_TRUE(ShowsTile(next, x, 3, x == 0 ? 4 : x == 3 ? 6 : 5));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(IsBlack(next, x, y));
}

struct DropCase {
  int piece;
  int rows;
};
class DropDistance : public EngineTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropDistance, HardDropEarnsOnePointPerRow) {
  Start({GetParam().piece, Square});
  engine->Drop();
  EXPECT_EQ(engine->Row(), GetParam().rows);
  EXPECT_EQ(engine->Score(), GetParam().rows);
  EXPECT_EQ(changes, 2);
  ExpectSurfaceMatchesCells();
  // A second drop cannot move: no points, nothing new on screen, still OnChange.
  const Cells before = Covered();
  engine->Drop();
  EXPECT_EQ(engine->Score(), GetParam().rows);
  EXPECT_EQ(Covered(), before);
  EXPECT_EQ(changes, 3);
}

INSTANTIATE_TEST_SUITE_P(SquareAndBar, DropDistance,
                         ::testing::Values(DropCase{Square, 23}, DropCase{Bar, 21}));

TEST_F(EngineTest, DroppedPieceStillMovesAndLocksAtTheNextStep) {
  Start({Square, T, Bar});
  engine->Drop();
  engine->MoveLeft();
  EXPECT_EQ(Covered(), (Cells{{3, 23}, {4, 23}, {3, 24}, {4, 24}}));
  engine->StepDown();  // no room below: locks, and the T enters
  EXPECT_EQ(engine->Piece(), T);
  EXPECT_EQ(engine->Row(), 0);
  EXPECT_EQ(engine->NextPiece(), Bar);
  EXPECT_EQ(engine->Score(), 23);  // locking earns nothing
  ExpectSurfaceMatchesCells();
}

TEST_F(EngineTest, WallStopsMovesAndNothingChangesAtIt) {
  Start({Square, Square});
  for (int i = 0; i < 4; ++i) engine->MoveLeft();
  EXPECT_EQ(engine->Col(), -1);
  EXPECT_EQ(Covered(), (Cells{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  drawn.clear();
  engine->MoveLeft();
  EXPECT_EQ(engine->Col(), -1);
  EXPECT_EQ(Covered(), (Cells{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  EXPECT_TRUE(drawn.empty());
  for (int i = 0; i < 20; ++i) engine->MoveRight();
  EXPECT_EQ(engine->Col(), 7);
  EXPECT_EQ(Covered(), (Cells{{8, 0}, {9, 0}, {8, 1}, {9, 1}}));
  engine->DrawBucket();
  ExpectSurfaceMatchesCells();
}

struct StandingBarCase {
  int moves;  // negative: left
  int boxCol;
};
class StandingBarAtWall : public EngineTest, public ::testing::WithParamInterface<StandingBarCase> {};

TEST_P(StandingBarAtWall, CannotTurnBecauseTheLyingBarWouldCrossTheWall) {
  Start({Bar, Square});
  engine->Rotate();
  ASSERT_EQ(engine->Rotation(), 1);
  for (int i = 0; i < std::abs(GetParam().moves); ++i)
    GetParam().moves < 0 ? engine->MoveLeft() : engine->MoveRight();
  ASSERT_EQ(engine->Col(), GetParam().boxCol);
  const Cells before = Covered();
  drawn.clear();
  engine->Rotate();
  EXPECT_EQ(engine->Rotation(), 1);
  EXPECT_EQ(Covered(), before);
  EXPECT_TRUE(drawn.empty());
}

INSTANTIATE_TEST_SUITE_P(BothWalls, StandingBarAtWall,
                         ::testing::Values(StandingBarCase{5, 8}, StandingBarCase{-4, -1}));

TEST_F(EngineTest, TurnIsBlockedByAnotherPieceAndHappensInPlaceOtherwise) {
  Start({T, Square});
  engine->Rotate();
  EXPECT_EQ(Covered(), (Cells{{5, 0}, {4, 1}, {5, 1}, {5, 2}}));
  Fill(2, 4, 4);  // under the T's box: rotation 2 needs (4, 2)
  engine->Rotate();
  EXPECT_EQ(engine->Rotation(), 1);
  EXPECT_EQ(engine->Cell(4, 2), 'J');
  engine->MoveLeft();  // the same square is in the way one column to the left
  EXPECT_EQ(engine->Col(), 3);
  engine->MoveRight();
  engine->Rotate();
  EXPECT_EQ(engine->Rotation(), 2);
  EXPECT_EQ(Covered(), (Cells{{4, 1}, {5, 1}, {6, 1}, {5, 2}, {4, 2}}));
}

// Turns both ways from the same place: each direction's expected cells worked
// out by hand from the shape table. A clockwise turn goes back one rotation
// (q - 1), tested in place like the counter-clockwise one (q + 1): it never
// passes through the rotations in between.
struct TurnCase {
  const char* name;
  int piece;
  int turns;   // counter-clockwise turns at the entry place, before the moves
  int moves;   // columns to the right (negative: left)
  bool drop;   // then down to the floor
  Cells stack;  // settled squares laid after the moves
  Cells before, clockwise, counterClockwise;  // the piece's squares
  int rotationBefore;
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
class TurnBothWays : public EngineTest,
                     public ::testing::WithParamInterface<std::tuple<TurnCase, bool>> {};

TEST_P(TurnBothWays, TurnsWhereTheNewRotationFitsAndNowhereElse) {
  const auto& [c, clockwise] = GetParam();
  Start({c.piece, Square, Square});
  for (int i = 0; i < c.turns; ++i) engine->Rotate();
  for (int i = 0; i < std::abs(c.moves); ++i) c.moves < 0 ? engine->MoveLeft() : engine->MoveRight();
  for (const auto& [col, row] : c.stack) TPlumboProbe::SetCell(*engine, col, row, 'J');
  engine->DrawBucket();  // the laid squares on the surface too
  if (c.drop) engine->Drop();
  Cells with = c.before;
  with.insert(c.stack.begin(), c.stack.end());
  ASSERT_EQ(Covered(), with);
  ASSERT_EQ(engine->Rotation(), c.rotationBefore);
  drawn.clear();
  clockwise ? engine->RotateCW() : engine->Rotate();
  const Cells& expected = clockwise ? c.clockwise : c.counterClockwise;
  with = expected;
  with.insert(c.stack.begin(), c.stack.end());
  EXPECT_EQ(Covered(), with);
  const bool turned = expected != c.before;
  EXPECT_EQ(engine->Rotation(), turned ? (c.rotationBefore + (clockwise ? 3 : 1)) % 4 : c.rotationBefore);
  EXPECT_EQ(drawn.size(), turned ? 8u : 0u);  // four squares blanked, four drawn; or nothing at all
  ExpectSurfaceMatchesCells();
}

const Cells TUp{{4, 1}, {3, 2}, {4, 2}, {5, 2}};  // the T as it enters, box at (3, 0)

INSTANTIATE_TEST_SUITE_P(
    WallsAndFloor, TurnBothWays,
    ::testing::Combine(
        ::testing::Values(
            TurnCase{"TInTheOpen", T, 0, 0, false, {}, TUp,
                     {{4, 0}, {4, 1}, {5, 1}, {4, 2}},    // pointing right
                     {{5, 0}, {4, 1}, {5, 1}, {5, 2}}, 0},  // pointing left
            // The two rotations on the way round counter-clockwise are blocked;
            // the clockwise one is free.
            TurnCase{"OnlyTheClockwisePlaceIsFree", T, 0, 0, false, {{5, 0}, {3, 1}}, TUp,
                     {{4, 0}, {4, 1}, {5, 1}, {4, 2}}, TUp, 0},
            TurnCase{"OnlyTheCounterClockwisePlaceIsFree", T, 0, 0, false, {{4, 0}}, TUp, TUp,
                     {{5, 0}, {4, 1}, {5, 1}, {5, 2}}, 0},
            TurnCase{"StandingBarAtTheLeftWall", Bar, 1, -4, false, {}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}},
                     {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, 1},
            TurnCase{"StandingBarAtTheRightWall", Bar, 1, 5, false, {}, {{9, 0}, {9, 1}, {9, 2}, {9, 3}},
                     {{9, 0}, {9, 1}, {9, 2}, {9, 3}}, {{9, 0}, {9, 1}, {9, 2}, {9, 3}}, 1},
            TurnCase{"StandingBarOnTheFloor", Bar, 1, 0, true, {}, {{4, 21}, {4, 22}, {4, 23}, {4, 24}},
                     {{3, 24}, {4, 24}, {5, 24}, {6, 24}}, {{3, 24}, {4, 24}, {5, 24}, {6, 24}}, 1},
            // The T pointing left against the right wall, a square low on its left.
            TurnCase{"TAtTheRightWall", T, 1, 4, false, {{7, 2}}, {{9, 0}, {8, 1}, {9, 1}, {9, 2}},
                     {{9, 0}, {8, 1}, {9, 1}, {9, 2}}, {{7, 1}, {8, 1}, {9, 1}, {8, 2}}, 1},
            TurnCase{"LAtTheLeftWall", L, 3, -4, false, {}, {{0, 0}, {0, 1}, {0, 2}, {1, 2}},
                     {{0, 0}, {0, 1}, {0, 2}, {1, 2}}, {{0, 0}, {0, 1}, {0, 2}, {1, 2}}, 3},
            TurnCase{"LAwayFromTheLeftWall", L, 3, -3, false, {}, {{1, 0}, {1, 1}, {1, 2}, {2, 2}},
                     {{0, 1}, {1, 1}, {2, 1}, {0, 2}}, {{2, 1}, {0, 2}, {1, 2}, {2, 2}}, 3},
            // On the floor beside a square: only one of the lying rotations fits.
            TurnCase{"TPointingLeftOnTheFloor", T, 1, 0, true, {{3, 24}}, {{5, 22}, {4, 23}, {5, 23}, {5, 24}},
                     {{5, 22}, {4, 23}, {5, 23}, {5, 24}}, {{3, 23}, {4, 23}, {5, 23}, {4, 24}}, 1},
            TurnCase{"TPointingRightOnTheFloor", T, 3, 0, true, {{5, 24}}, {{4, 22}, {4, 23}, {5, 23}, {4, 24}},
                     {{3, 23}, {4, 23}, {5, 23}, {4, 24}}, {{4, 22}, {4, 23}, {5, 23}, {4, 24}}, 3},
            TurnCase{"JOnTheFloorInTheCorner", J, 0, 4, true, {}, {{7, 23}, {7, 24}, {8, 24}, {9, 24}},
                     {{8, 22}, {9, 22}, {8, 23}, {8, 24}}, {{9, 22}, {9, 23}, {8, 24}, {9, 24}}, 0}),
        ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Clockwise" : "CounterClockwise");
    });

TEST_F(EngineTest, FourClockwiseTurnsComeBackAndUndoTheCounterClockwiseOnes) {
  for (int piece = Square; piece <= J; ++piece) {
    Start({piece, Square});
    engine->MoveRight();
    const Cells start = Covered();
    Cells seen[4];
    for (int q = 0; q < 4; ++q) {
      seen[q] = Covered();
      engine->Rotate();
    }
    ASSERT_EQ(Covered(), start) << piece;
    for (int q = 3; q >= 0; --q) {
      engine->RotateCW();
      EXPECT_EQ(Covered(), seen[q]) << "piece " << piece << ", rotation " << q;
      EXPECT_EQ(engine->Rotation(), q);
    }
  }
}

TEST_F(EngineTest, SquareLooksTheSameInEveryRotation) {
  Start({Square, Square});
  const Cells cells = Covered();
  for (int q = 1; q <= 4; ++q) {
    engine->Rotate();
    EXPECT_EQ(engine->Rotation(), q % 4);
    EXPECT_EQ(Covered(), cells);
    EXPECT_EQ(engine->Cell(4, 0), '0');
    EXPECT_EQ(engine->Cell(5, 1), '3');
  }
}

TEST_F(EngineTest, MoveBlanksTheOldSquaresBeforeDrawingTheNewOnes) {
  Start({Square, Square});
  drawn.clear();
  engine->MoveRight();
  ASSERT_EQ(drawn.size(), 8u);
  const std::set<std::pair<int, int>> old = {{4, 0}, {5, 0}, {4, 1}, {5, 1}};
  const std::set<std::pair<int, int>> now = {{5, 0}, {6, 0}, {5, 1}, {6, 1}};
  std::set<std::pair<int, int>> first, last;
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(drawn[i].Width(), 16);
    EXPECT_EQ(drawn[i].Height(), 16);
    (i < 4 ? first : last).insert({drawn[i].Left / 16, drawn[i].Top / 16});
  }
  EXPECT_EQ(first, old);
  EXPECT_EQ(last, now);
  // The square shared by both places ends up drawn, the one left behind black.
  EXPECT_TRUE(ShowsTile(bucket, 5, 0, 0));
  EXPECT_TRUE(IsBlack(bucket, 4, 0));
}

TEST_F(EngineTest, LockRepaintsTheWholeBucketOnce) {
  Start({Square, Square, Square});
  engine->Drop();
  drawn.clear();
  engine->StepDown();
  EXPECT_EQ(drawn.size(), 4u + 250u + 4u);  // placed, repainted, the new piece
  ExpectSurfaceMatchesCells();
}

struct RowsCase {
  int full;
  int points;
};
class RowRemoval : public EngineTest, public ::testing::WithParamInterface<RowsCase> {};

// A standing bar is dropped into column 9 of a stack whose bottom `full` rows
// lack only that column; the rows above it are partly filled.
TEST_P(RowRemoval, ScoresByTheNumberOfRowsRemovedAtOnce) {
  const int full = GetParam().full;
  Start({Bar, Square, Square});
  for (int r = 21; r <= 24; ++r) Fill(r, 0, r >= 25 - full ? 8 : 3);
  engine->Rotate();
  for (int i = 0; i < 5; ++i) engine->MoveRight();
  engine->Drop();
  const int dropped = engine->Score();
  engine->StepDown();
  EXPECT_EQ(engine->Score() - dropped, GetParam().points);
  EXPECT_EQ(engine->Lines(), full);
  EXPECT_EQ(lines, full);
  // What is left: the partial rows, moved down by `full`, each with its bar square.
  for (int r = 21; r <= 24; ++r) {
    const bool partial = r - full >= 21;
    for (int c = 0; c < BucketCols; ++c) {
      const bool filled = partial && (c <= 3 || c == 9) && r >= 21 + full;
      EXPECT_EQ(engine->Cell(c, r) != 0, filled) << "cell " << c << ", " << r;
    }
  }
  ExpectSurfaceMatchesCells();
}

INSTANTIATE_TEST_SUITE_P(ZeroToFour, RowRemoval,
                         ::testing::Values(RowsCase{0, 0}, RowsCase{1, 150}, RowsCase{2, 300},
                                           RowsCase{3, 700}, RowsCase{4, 1500}));

TEST_F(EngineTest, TwoFullRowsAroundAPartialOneAreBothRemoved) {
  Start({Bar, Square, Square});
  Fill(22, 0, 8);
  Fill(23, 0, 4);
  Fill(24, 0, 8);
  engine->Rotate();
  for (int i = 0; i < 5; ++i) engine->MoveRight();
  engine->Drop();
  engine->StepDown();
  EXPECT_EQ(engine->Lines(), 2);
  EXPECT_EQ(engine->Score(), 21 + 300);
  // The partial row lies on the floor now, and the bar's top square above it.
  for (int c = 0; c < BucketCols; ++c) {
    EXPECT_EQ(engine->Cell(c, 24) != 0, c <= 4 || c == 9) << c;
    EXPECT_EQ(engine->Cell(c, 23) != 0, c == 9) << c;
    EXPECT_EQ(engine->Cell(c, 22), 0) << c;
  }
}

TEST_F(EngineTest, ClearMovesRowZeroDownAndLeavesItEmpty) {
  Start({Bar, Square, Square});
  Fill(24, 0, 8);
  Fill(0, 0, 2);  // squares in the top row, clear of the bar's way
  Fill(1, 0, 0);
  engine->Rotate();
  for (int i = 0; i < 5; ++i) engine->MoveRight();
  engine->Drop();
  engine->StepDown();  // locks; row 24 is full and goes
  ASSERT_EQ(engine->Lines(), 1);
  // Every row moved down by one; row 0 took the empty row above the bucket.
  // The square that entered afterwards covers columns 4 and 5 of rows 0 and 1.
  const Cells expected = {{4, 0}, {5, 0},                         // the new square
                          {0, 1}, {1, 1}, {2, 1}, {4, 1}, {5, 1},  // the old top row, and the square
                          {0, 2},                                  // the old row 1
                          {9, 22}, {9, 23}, {9, 24}};              // the rest of the bar
  EXPECT_EQ(Covered(), expected);
  ExpectSurfaceMatchesCells();
}

struct LevelCase {
  int linesBefore, levelBefore, full, levelAfter;
};
class Levels : public EngineTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(Levels, LevelRisesEveryTwentyFiveLines) {
  Start({Bar, Square, Square});
  TPlumboProbe::SetLines(*engine, GetParam().linesBefore);
  TPlumboProbe::SetLevel(*engine, GetParam().levelBefore);
  for (int r = 25 - GetParam().full; r <= 24; ++r) Fill(r, 0, 8);
  engine->Rotate();
  for (int i = 0; i < 5; ++i) engine->MoveRight();
  engine->Drop();
  engine->StepDown();
  EXPECT_EQ(engine->Lines(), GetParam().linesBefore + GetParam().full);
  EXPECT_EQ(engine->Level(), GetParam().levelAfter);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, Levels,
                         ::testing::Values(LevelCase{24, 0, 1, 1}, LevelCase{23, 0, 4, 1},
                                           LevelCase{20, 0, 4, 0}, LevelCase{249, 9, 1, 10},
                                           LevelCase{274, 10, 1, 11}));

TEST_F(EngineTest, NothingMovesDrawsOrFiresWhilePaused) {
  Start({T, Square});
  engine->SetPaused(true);
  const Cells before = Covered();
  drawn.clear();
  int nextDrawn = 0;
  nextCanvas.OnChanged = [&](const TRect&) { ++nextDrawn; };
  changes = 0;
  for (int i = 0; i < 30; ++i) {
    engine->StepDown();
    engine->MoveLeft();
    engine->MoveRight();
    engine->Rotate();
    engine->RotateCW();
    engine->Drop();
  }
  EXPECT_EQ(Covered(), before);
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(nextDrawn, 0);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(engine->Score(), 0);
}

TEST_F(EngineTest, IdleEngineIgnoresEverythingAndPaintsBlack) {
  TCanvas fill(bucket);
  fill.Brush.Color = clWhite;
  fill.FillRect({0, 0, 160, 400});
  engine->StepDown();
  engine->Drop();
  EXPECT_EQ(changes, 0);
  engine->DrawBucket();
  engine->DrawNext();
  for (int c = 0; c < BucketCols; ++c)
    for (int r = 0; r < BucketRows; ++r) EXPECT_TRUE(IsBlack(bucket, c, r));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(IsBlack(next, x, y));
}

TEST_F(EngineTest, GameEndsWhenTheNewPieceFindsNoRoom) {
  Start({Bar, Square, T});
  Fill(1, 4, 4);  // in the way of the square's entry place
  int fired = 0;
  engine->OnGameOver = [&](TPlumbo& e) {
    ++fired;
    EXPECT_TRUE(e.Paused());
    EXPECT_FALSE(e.GameOver());
    // Ticks that arrive while the handler shows a dialog do nothing.
    const Cells during = Covered();
    e.StepDown();
    EXPECT_EQ(Covered(), during);
  };
  engine->Drop();
  engine->StepDown();
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(engine->GameOver());
  EXPECT_TRUE(engine->Paused());
  // The square was neither recorded nor drawn; the preview shows the T after it.
  EXPECT_EQ(engine->Cell(5, 0), 0);
  EXPECT_EQ(engine->Cell(5, 1), 0);
  EXPECT_TRUE(IsBlack(bucket, 5, 0));
  EXPECT_EQ(engine->NextPiece(), T);
  EXPECT_TRUE(ShowsTile(next, 1, 1, 'J' - '0'));
  engine->StepDown();
  EXPECT_EQ(fired, 1);
  // A new game starts from an empty bucket.
  pieces.Set({Square, Square});
  engine->NewGame();
  EXPECT_EQ(Covered(), (Cells{{4, 0}, {5, 0}, {4, 1}, {5, 1}}));
  EXPECT_FALSE(engine->GameOver());
}

TEST_F(EngineTest, UnassignedEventsAreSkipped) {
  engine->OnChange = nullptr;
  engine->OnLine = nullptr;
  Start({Bar, Square});
  Fill(24, 0, 8);
  engine->Rotate();
  for (int i = 0; i < 5; ++i) engine->MoveRight();
  engine->Drop();
  engine->StepDown();  // no OnGameOver handler either; nothing may break
  EXPECT_EQ(engine->Lines(), 1);
}

TEST_F(EngineTest, WholeGamePlayedThroughCallsKeepsItsInvariants) {
  RandomizePieces(12345);
  engine->PieceSource = RandomPiece;
  int overs = 0;
  engine->OnGameOver = [&](TPlumbo&) { ++overs; };
  engine->NewGame();
  std::int32_t lastScore = 0, lastLines = 0;
  for (int step = 0; step < 20000 && !engine->GameOver(); ++step) {
    switch (step % 7) {
      case 0: engine->Rotate(); break;
      case 1: step % 3 ? engine->MoveLeft() : engine->MoveRight(); break;
      case 2: if (step % 11 == 0) engine->Drop(); break;
      default: engine->StepDown();
    }
    ASSERT_GE(engine->Score(), lastScore);
    ASSERT_GE(engine->Lines(), lastLines);
    lastScore = engine->Score();
    lastLines = engine->Lines();
    for (int r = -1; r < BucketRows; ++r) ASSERT_EQ(engine->Cell(-1, r), 1);
    for (int c = -1; c <= BucketCols; ++c) ASSERT_EQ(engine->Cell(c, BucketRows), 1);
  }
  EXPECT_TRUE(engine->GameOver());
  EXPECT_EQ(overs, 1);
  ExpectSurfaceMatchesCells();
}

}  // namespace
