// The events of play the engine reports: one for each thing that happened,
// none for what was tried and did not happen.
#include "EngineFixture.h"

namespace {

enum { Square, Bar, S, Z, T, L, J };
using E = TPlayEvent;
using Events = std::vector<TPlayEvent>;

class PlayEvents : public EngineTest {
 protected:
  PlayEvents() {
    engine->OnPlay = [this](TPlayEvent e) { heard.push_back(e); };
  }
  // The bar, turned upright, to the right wall and down into `full` prepared rows.
  void ClearRows(int full) {
    for (int r = 25 - full; r <= 24; ++r) Fill(r, 0, 8);
    engine->Rotate();
    for (int i = 0; i < 5; ++i) engine->MoveRight();
    engine->Drop();
    engine->StepDown();
  }
  Events heard;
};

TEST_F(PlayEvents, MovesAndTurnsAreReportedOnlyWhenTheyHappen) {
  Start({Square, Square});
  for (int i = 0; i < 6; ++i) engine->MoveLeft();  // four steps to the wall, then two refused
  engine->MoveRight();
  EXPECT_EQ(heard, Events(5, E::Move));
}

TEST_F(PlayEvents, TurnAgainstTheWallIsSilent) {
  Start({Bar, Square});
  engine->Rotate();  // upright
  for (int i = 0; i < 6; ++i) engine->MoveRight();  // five steps to the wall
  heard.clear();
  engine->Rotate();  // lying down would reach through the wall
  EXPECT_EQ(heard, Events{});
  engine->MoveLeft();
  engine->MoveLeft();
  engine->MoveLeft();
  engine->Rotate();
  EXPECT_EQ(heard, (Events{E::Move, E::Move, E::Move, E::Turn}));
}

TEST_F(PlayEvents, DropThenLandAtTheNextStepAndAPlainStepSaysNothing) {
  Start({T, Square});
  engine->StepDown();
  EXPECT_EQ(heard, Events{});
  engine->Drop();
  EXPECT_EQ(heard, Events{E::Drop});
  engine->StepDown();
  EXPECT_EQ(heard, (Events{E::Drop, E::Land}));
}

TEST_F(PlayEvents, NothingIsReportedWhilePausedOrWithoutAGame) {
  engine->Drop();
  engine->StepDown();
  Start({T, Square});
  engine->SetPaused(true);
  engine->MoveLeft();
  engine->Rotate();
  engine->Drop();
  engine->StepDown();
  EXPECT_EQ(heard, Events{});
}

struct RowsEventCase {
  int full;
  Events tail;  // after the turn, the moves and the drop
};
class RowEvents : public PlayEvents, public ::testing::WithParamInterface<RowsEventCase> {};

TEST_P(RowEvents, EachCountOfRowsHasItsOwnEventAfterTheLanding) {
  Start({Bar, Square, Square});
  ClearRows(GetParam().full);
  Events expected{E::Turn, E::Move, E::Move, E::Move, E::Move, E::Move, E::Drop};
  expected.insert(expected.end(), GetParam().tail.begin(), GetParam().tail.end());
  EXPECT_EQ(heard, expected);
}

INSTANTIATE_TEST_SUITE_P(ZeroToFour, RowEvents,
                         ::testing::Values(RowsEventCase{0, {E::Land}}, RowsEventCase{1, {E::Land, E::Lines1}},
                                           RowsEventCase{2, {E::Land, E::Lines2}},
                                           RowsEventCase{3, {E::Land, E::Lines3}},
                                           RowsEventCase{4, {E::Land, E::Lines4}}));

TEST_F(PlayEvents, LevelUpFollowsTheRowsThatRaiseIt) {
  Start({Bar, Square, Square});
  TPlumboProbe::SetLines(*engine, 23);
  ClearRows(2);
  ASSERT_EQ(engine->Level(), 1);
  EXPECT_EQ(Events(heard.end() - 3, heard.end()), (Events{E::Land, E::Lines2, E::LevelUp}));
  // 25 rows to the next level: two more rows do not raise it.
  heard.clear();
  pieces.Set({Bar, Square});
  engine->NewGame();
  TPlumboProbe::SetLines(*engine, 25);
  TPlumboProbe::SetLevel(*engine, 1);
  ClearRows(2);
  EXPECT_EQ(Events(heard.end() - 2, heard.end()), (Events{E::Land, E::Lines2}));
}

TEST_F(PlayEvents, GameOverIsReportedOnceBeforeTheEndHandlerRuns) {
  Start({Bar, Square, T});
  Fill(1, 4, 4);
  Events atHandler;
  engine->OnGameOver = [&](TPlumbo&) { atHandler = heard; };
  engine->Drop();
  engine->StepDown();
  engine->StepDown();
  EXPECT_EQ(atHandler, (Events{E::Drop, E::Land, E::GameOver}));
  EXPECT_EQ(heard, atHandler);
}

}  // namespace
