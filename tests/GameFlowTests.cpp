#include <map>
#include <optional>

#include "BuildVersion.h"
#include "GameHarness.h"
#include "PlumboProbe.h"
#include "SavedSettings.h"
#include "StreamHelpers.h"
#include "dialogs/PromptMsg.h"
#include "dialogs/MessageDlg.h"
#include "platform/os/Streams.h"
#include "storage/SettingsFile.h"
#include "storage/ValueStream.h"

namespace {

enum { Square, Bar, S, Z, T, L, J };

// A score table of any length, as a settings file may bring it.
THighScore TableOf(const std::vector<std::pair<std::string, std::int32_t>>& entries) {
  TMemoryStream block;
  {
    TValueWriter w(block);
    w.PutString("PLU");
    for (int v : {1, 0, 0, 0}) w.PutInteger(v);
    w.PutListBegin();
    w.PutString("[scores]");
    for (const auto& [name, score] : entries) {
      w.PutString(name);
      w.PutInteger(score);
      w.PutInteger(THighScore::CheckValue(name, score));
    }
    w.PutListEnd();
  }
  block.Seek(0, TSeekOrigin::soBeginning);
  THighScore table;
  table.LoadFromStream(block);
  return table;
}

// A settings file as an editor may leave it.
void WriteSettingsFile(const std::string& path, const TKeyBindings& keys, const THighScore& table) {
  TFileStream f(path, TFileMode::fmCreate);
  WriteSettings(f, {"Cy", keys, table, 100, 100});
}

TEST_F(GameTest, FirstStartShowsZeroesBlackBucketAndTheFirstRowHighlighted) {
  Start();
  TfmMainPlumbo& m = *Main();
  EXPECT_EQ(m.lScore.Caption(), "Score:      0");
  EXPECT_EQ(m.lLevel.Caption(), "Level:      0");
  EXPECT_EQ(m.lLines.Caption(), "Lines:      0");
  EXPECT_EQ(m.lbHighScores.ItemIndex(), 0);
  EXPECT_EQ(m.lbHighScores.Items.Count(), 10);
  EXPECT_EQ(m.Caption(), "Plumbo");
  EXPECT_EQ(stage.Backend.Window(m.WindowId())->Title, "Plumbo");
  // The bucket and the preview are black.
  const TRect b = m.pbBucket.ScreenRect();
  for (int y = b.Top; y < b.Top + 400; y += 7)
    for (int x = b.Left; x < b.Left + 160; x += 5) ASSERT_EQ(m.Buffer().Color(x, y), clBlack) << x << "," << y;
  // Bound keys and time do nothing before the first game.
  h.Key(VK_SPACE);
  h.Advance(2000);
  EXPECT_TRUE(Engine().GameOver());
  EXPECT_EQ(Engine().Score(), 0);
}

TEST_F(GameTest, FirstRowOfTheScoreListIsDrawnHighlighted) {
  Start();
  TfmMainPlumbo& m = *Main();
  const TRect l = m.lbHighScores.ScreenRect();
  // Row 1: maroon background, lime text; row 2: black and white.
  EXPECT_EQ(m.Buffer().Color(l.Left + 3, l.Top + 3), clMaroon);
  EXPECT_EQ(m.Buffer().Color(l.Left + 3, l.Top + 2 + 22 + 1), clBlack);
  int lime = 0, white = 0;
  for (int y = l.Top + 2; y < l.Top + 2 + 44; ++y)
    for (int x = l.Left + 2; x < l.Right - 2; ++x) {
      lime += m.Buffer().Color(x, y) == clLime;
      white += m.Buffer().Color(x, y) == clWhite;
    }
  EXPECT_GT(lime, 50);
  EXPECT_GT(white, 50);
}

// Whether every pixel of a row of the score list (0 to 9) is black.
bool RowIsBlack(TfmMainPlumbo& m, int row) {
  const TRect l = m.lbHighScores.ScreenRect();
  for (int y = l.Top + 2 + 22 * row; y < l.Top + 2 + 22 * (row + 1); ++y)
    for (int x = l.Left + 2; x < l.Right - 2; ++x)
      if (m.Buffer().Color(x, y) != clBlack) return false;
  return true;
}

TEST_F(GameTest, TableOfTwelveShowsExactlyItsFirstTenRows) {
  const auto name = [](int p) { return std::string(1, 'P').append(std::to_string(p)); };
  std::vector<std::pair<std::string, std::int32_t>> entries;
  for (int p = 0; p < 12; ++p) entries.emplace_back(name(p), 12000 - 1000 * p);
  WriteSettingsFile(SettingsFile(), TKeyBindings{}, TableOf(entries));
  Start();
  TfmMainPlumbo& m = *Main();
  ASSERT_EQ(m.HighScore().Count(), 12);
  ASSERT_EQ(m.lbHighScores.Items.Count(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(m.lbHighScores.Items[i], name(i));
    EXPECT_EQ(m.lbHighScores.Items.Objects(i), 12000 - 1000 * i);
    if (i > 0) {
      EXPECT_FALSE(RowIsBlack(m, i)) << "row " << i << " shows its entry";
    }
  }
}

TEST_F(GameTest, TableShortOfTenDrawsItsEmptyRowsBlack) {
  WriteSettingsFile(SettingsFile(), TKeyBindings{}, TableOf({{"Ann", 3000}, {"Bob", 2000}, {"Cy", 1000}}));
  Start();
  TfmMainPlumbo& m = *Main();
  ASSERT_EQ(m.HighScore().Count(), 3);
  EXPECT_FALSE(RowIsBlack(m, 1));
  EXPECT_FALSE(RowIsBlack(m, 2));
  for (int row = 3; row < 10; ++row) EXPECT_TRUE(RowIsBlack(m, row)) << "row " << row;
  // A finished game's score still enters, and the list grows by a row.
  h.Key(VK_F1);
  TPlumboProbe::SetScore(Engine(), 500);
  h.Key(VK_F5);
  h.Key('Y');
  ASSERT_EQ(DialogCaption(), "Prompt");
  h.Key(VK_RETURN);
  ASSERT_TRUE(h.Finished());
  const TSaved saved = ReadBack(SettingsFile());
  ASSERT_EQ(saved.table.Count(), 4);
  EXPECT_EQ(saved.table.Scores(3), 500);
}

// With two actions on one key (only an edited settings file can do that) the
// first of fast down, left, rotate, right, drop wins.
enum class TAction { FastDown, Left, Rotate, Right, Drop };
struct PriorityCase {
  TAction a, b;
  TAction winner;
};
void PrintTo(const PriorityCase& c, std::ostream* os) { *os << int(c.a) << " and " << int(c.b) << " on one key"; }
class KeyPriority : public GameTest, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(KeyPriority, FirstActionInTheOrderWins) {
  // Every action on a key of its own, then the two of the case on K.
  std::map<TAction, std::uint16_t> code = {{TAction::FastDown, 'Q'}, {TAction::Left, 'W'}, {TAction::Rotate, 'E'},
                                           {TAction::Right, 'R'},    {TAction::Drop, 'T'}};
  code[GetParam().a] = code[GetParam().b] = 'K';
  WriteSettingsFile(SettingsFile(),
                    TKeyBindings{code[TAction::Left], code[TAction::Rotate], 0, code[TAction::Right],
                                 code[TAction::FastDown], code[TAction::Drop]},
                    TableOf({}));
  Start({T, Square});
  h.Key(VK_F1);
  const int row = Engine().Row(), col = Engine().Col(), rotation = Engine().Rotation();
  h.Key('K');
  // Which action ran, told by how the piece moved.
  std::optional<TAction> seen;
  if (Engine().Rotation() != rotation) seen = TAction::Rotate;
  else if (Engine().Col() == col - 1) seen = TAction::Left;
  else if (Engine().Col() == col + 1) seen = TAction::Right;
  else if (Engine().Row() == row + 1) seen = TAction::FastDown;
  else if (Engine().Row() > row + 1) seen = TAction::Drop;
  ASSERT_TRUE(seen.has_value()) << "the key did nothing";
  EXPECT_EQ(int(*seen), int(GetParam().winner));
}

INSTANTIATE_TEST_SUITE_P(
    EveryPair, KeyPriority,
    ::testing::Values(PriorityCase{TAction::FastDown, TAction::Left, TAction::FastDown},
                      PriorityCase{TAction::Rotate, TAction::FastDown, TAction::FastDown},
                      PriorityCase{TAction::FastDown, TAction::Right, TAction::FastDown},
                      PriorityCase{TAction::Drop, TAction::FastDown, TAction::FastDown},
                      PriorityCase{TAction::Left, TAction::Rotate, TAction::Left},
                      PriorityCase{TAction::Right, TAction::Left, TAction::Left},
                      PriorityCase{TAction::Left, TAction::Drop, TAction::Left},
                      PriorityCase{TAction::Right, TAction::Rotate, TAction::Rotate},
                      PriorityCase{TAction::Rotate, TAction::Drop, TAction::Rotate},
                      PriorityCase{TAction::Drop, TAction::Right, TAction::Right}));

TEST_F(GameTest, F1StartsAtOnceAndAskesOnlyDuringAGame) {
  Start({Square, T});
  h.Key(VK_F1);
  EXPECT_EQ(DialogCaption(), "");
  EXPECT_FALSE(Engine().GameOver());
  EXPECT_EQ(Engine().Row(), 2);  // Resume's two steps
  h.Key(VK_F3);
  ASSERT_TRUE(Main()->lPaused.Visible());
  h.Key(VK_F1);
  ASSERT_EQ(DialogCaption(), "confirm");
  EXPECT_EQ(DialogText(), "New game?");
  h.Key('N');
  EXPECT_EQ(DialogCaption(), "");
  EXPECT_TRUE(Engine().Paused());  // still paused, still showing it
  EXPECT_TRUE(Main()->lPaused.Visible());
  EXPECT_EQ(Engine().Row(), 2);
}

TEST_F(GameTest, PauseTwiceShowsAndHidesTheLabelAndStepsTwice) {
  Start({Square});
  h.Key(VK_F3);  // no game yet: nothing
  EXPECT_FALSE(Main()->lPaused.Visible());
  h.Key(VK_F1);
  const int row = Engine().Row();
  h.Key(VK_F3);
  EXPECT_TRUE(Main()->lPaused.Visible());
  h.Advance(3000);
  EXPECT_EQ(Engine().Row(), row);
  h.Key(VK_F3);
  EXPECT_FALSE(Main()->lPaused.Visible());
  EXPECT_EQ(Engine().Row(), row + 2);
}

TEST_F(GameTest, GravityFollowsTheLevel) {
  Start({Square});
  h.Key(VK_F1);
  int row = Engine().Row();
  h.Advance(5500);  // 110 ticks: ten steps of eleven at level 0
  EXPECT_EQ(Engine().Row(), row + 10);
  TPlumboProbe::SetLevel(Engine(), 10);
  row = Engine().Row();
  h.Advance(500);  // every tick from level 10 on
  EXPECT_EQ(Engine().Row(), row + 10);
}

// With nothing to fall the clock sleeps (no wake-ups), yet the count goes on
// as if it had ticked all along: the timer started at 0 ticks every 50 ms, so
// at level 0 the steps come at ticks 11, 22, 33, ... whatever halted play.
TEST_F(GameTest, WithNoGameTheGravityClockSleeps) {
  Start();
  h.Advance(100);
  EXPECT_FALSE(Main()->tTimer.Enabled());
  h.Advance(100000);
  EXPECT_FALSE(Main()->tTimer.Enabled());
}

struct SleepCase {
  const char* name;
  // From a new game at 0 ms to play going on at 1000 ms; checks the clock sleeps.
  std::function<void(THarness&, TfmMainPlumbo&)> halt;
  int nextStep;  // ms
};
class GravityAsleep : public GameTest, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(GravityAsleep, WakesOnTheBeatItWouldHaveKept) {
  Start({Bar, Bar, Bar});
  h.Key(VK_F1);
  EXPECT_TRUE(Main()->tTimer.Enabled());
  GetParam().halt(h, *Main());
  ASSERT_EQ(DialogCaption(), "");
  ASSERT_EQ(stage.Backend.Clock(), 1000);
  ASSERT_FALSE(Engine().Paused());
  const int row = Engine().Row();
  h.Advance(GetParam().nextStep - 1000 - 1);
  EXPECT_EQ(Engine().Row(), row);
  h.Advance(1);
  EXPECT_EQ(Engine().Row(), row + 1);
  h.Advance(549);
  EXPECT_EQ(Engine().Row(), row + 1);
  h.Advance(1);
  EXPECT_EQ(Engine().Row(), row + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Halts, GravityAsleep,
    ::testing::Values(
        SleepCase{"Paused",
                  [](THarness& h, TfmMainPlumbo& m) {
                    h.Advance(20);
                    h.Key(VK_F3);
                    h.Advance(980);
                    EXPECT_FALSE(m.tTimer.Enabled()) << "the clock ticks while paused";
                    h.Key(VK_F3);
                  },
                  1100},
        SleepCase{"AboutOpen",
                  [](THarness& h, TfmMainPlumbo& m) {
                    h.Advance(120);
                    h.Key(VK_F4);
                    h.Advance(880);
                    EXPECT_FALSE(m.tTimer.Enabled()) << "the clock ticks under a dialog";
                    h.Key(VK_RETURN);
                  },
                  1100},
        // The ticks before the new game count at the old game's level 5 (a step
        // every 6 ticks), those after at level 0: 19 ticks asleep leave 2.
        SleepCase{"NewGameAfterAPauseAtLevel5",
                  [](THarness& h, TfmMainPlumbo& m) {
                    TPlumboProbe::SetLevel(*m.Engine(), 5);
                    h.Key(VK_F3);
                    h.Advance(1000);
                    h.Key(VK_F1);
                    h.Key('Y');
                  },
                  1450}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, BoundKeysMoveThePieceAndModifiersAreIgnored) {
  Start({T});
  h.Key(VK_F1);
  const int col = Engine().Col();
  h.Key(VK_LEFT);
  EXPECT_EQ(Engine().Col(), col - 1);
  h.Key(VK_RIGHT, ssShift);
  h.Key(VK_RIGHT, ssCtrl);
  EXPECT_EQ(Engine().Col(), col - 1);
  h.Key(VK_UP);
  EXPECT_EQ(Engine().Rotation(), 1);
  const int row = Engine().Row();
  h.Key(VK_DOWN);
  EXPECT_EQ(Engine().Row(), row + 1);
  h.Key(VK_SPACE);
  EXPECT_GT(Engine().Score(), 0);
  EXPECT_EQ(Main()->lScore.Caption().substr(0, 7), "Score: ");
}

TEST_F(GameTest, GameOverWithAQualifyingScoreAsksForTheName) {
  Start({Bar, Square, T});
  h.Key(VK_F1);
  TPlumboProbe::SetCell(Engine(), 4, 1, 'J');  // in the way of the next piece
  TPlumboProbe::SetScore(Engine(), 5000);
  h.Key(VK_SPACE);
  EXPECT_EQ(stage.Backend.TextWindow, 0);  // play takes keys, not text
  h.Key(VK_DOWN);  // locks; the square finds no room
  ASSERT_EQ(DialogCaption(), "Prompt");
  EXPECT_TRUE(Main()->lGameOver.Visible());
  EXPECT_EQ(h.Find("lMessage")->Caption(), "Enter your name");
  EXPECT_EQ(stage.Backend.TextWindow, h.Focused()->WindowId());
  h.Type("Ann");
  h.Key(VK_RETURN);
  EXPECT_EQ(DialogCaption(), "");
  EXPECT_EQ(stage.Backend.TextWindow, 0);
  EXPECT_TRUE(Engine().GameOver());
  EXPECT_EQ(Main()->PlayerName(), "Ann");
  EXPECT_EQ(Main()->HighScore().Names(5), "Ann");
  EXPECT_EQ(Main()->lbHighScores.Items[5], "Ann");
  EXPECT_EQ(Main()->lbHighScores.ItemIndex(), -1);  // refilled: nothing highlighted
  // F1 after the end: no question, no second prompt for the same score.
  h.Key(VK_F1);
  EXPECT_EQ(DialogCaption(), "");
  EXPECT_FALSE(Main()->lGameOver.Visible());
}

// Every button of every window is maroon (0x000080) with the hand over it.
TEST_F(GameTest, EveryButtonOfEveryWindowWearsTheSkin) {
  Start({Bar, Square});
  const auto expectSkinned = [&](const std::string& window, std::initializer_list<const char*> buttons) {
    ASSERT_EQ(DialogCaption(), window);
    for (const char* name : buttons) {
      const auto& b = h.Get<TPanel>(name);
      EXPECT_EQ(b.Color, TColor(0x000080)) << window << " " << name;
      EXPECT_EQ(b.Cursor, TCursor::crHandPoint) << window << " " << name;
    }
  };
  expectSkinned("", {"pNewGame", "pConfig", "pPause", "pAbout", "pQuit"});
  h.Key(VK_F2);
  expectSkinned("config", {"pOK", "pCancel"});
  h.Key(VK_ESCAPE);
  h.Key(VK_F5);
  expectSkinned("confirm", {"Yes", "No"});
  h.Key('N');
  h.Key(VK_F1);
  TPlumboProbe::SetCell(Engine(), 4, 1, 'J');
  TPlumboProbe::SetScore(Engine(), 5000);
  h.Key(VK_SPACE);
  h.Key(VK_DOWN);  // the game ends with a score for the table
  expectSkinned("Prompt", {"pOK", "pCancel"});
  h.Key(VK_ESCAPE);
}

TEST_F(GameTest, CancelledPromptKeepsTheTypedNameButEntersNoScore) {
  Start({Bar, Square});
  h.Key(VK_F1);
  TPlumboProbe::SetCell(Engine(), 4, 1, 'J');
  TPlumboProbe::SetScore(Engine(), 5000);
  h.Key(VK_SPACE);
  h.Key(VK_DOWN);
  ASSERT_EQ(DialogCaption(), "Prompt");
  h.Type("Zo\xEB");
  h.Key(VK_ESCAPE);
  EXPECT_EQ(Main()->PlayerName(), "Zo\xEB");
  EXPECT_EQ(Main()->HighScore().Names(5), "Quelp");
}

TEST_F(GameTest, ScoreBelowTheTableEndsWithoutAPrompt) {
  Start({Bar, Square});
  h.Key(VK_F1);
  TPlumboProbe::SetCell(Engine(), 4, 1, 'J');
  h.Key(VK_SPACE);
  h.Key(VK_DOWN);
  EXPECT_EQ(DialogCaption(), "");
  EXPECT_TRUE(Main()->lGameOver.Visible());
  EXPECT_TRUE(Engine().GameOver());
}

TEST_F(GameTest, QuitDuringAGameEntersTheScoreAndSavesTheTable) {
  Start({Square});
  h.Key(VK_F1);
  TPlumboProbe::SetScore(Engine(), 7777);
  h.Key(VK_F5);
  ASSERT_EQ(DialogCaption(), "confirm");
  EXPECT_EQ(DialogText(), "Really quit?");
  h.Key('Y');
  ASSERT_EQ(DialogCaption(), "Prompt");
  h.Type("Bob");
  h.Key(VK_RETURN);
  EXPECT_TRUE(h.Finished());
  const TSaved saved = ReadBack(SettingsFile());
  EXPECT_EQ(saved.name, "Bob");
  EXPECT_EQ(saved.table.Names(3), "Bob");
  EXPECT_EQ(saved.table.Scores(3), 7777);
}

TEST_F(GameTest, QuitAnsweredNoGoesOnWithoutExtraSteps) {
  Start({Square});
  h.Key(VK_F1);
  const int row = Engine().Row();
  h.Click("pQuit");
  ASSERT_EQ(DialogCaption(), "confirm");
  h.Key('N');
  EXPECT_FALSE(h.Finished());
  EXPECT_EQ(Engine().Row(), row);
  EXPECT_FALSE(Engine().Paused());
}

// Every command that opens a dialog halts play while it is open; afterwards the
// pause flag is what it was (or clear, once a new game began), and play goes on
// with two steps, except after the close question.
struct FrameCase {
  const char* name;
  bool pausedBefore;
  std::uint16_t command, answer;  // the key that opens the dialog, the key that closes it
  bool pausedAfter;
  int rowAfter;  // the piece stands at row 2 before
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }
class CommandFrame : public GameTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(CommandFrame, HaltsPlayWhileTheDialogIsOpenAndPutsTheFlagBack) {
  const FrameCase& c = GetParam();
  Start({Square, Square, Square});
  h.Key(VK_F1);
  ASSERT_EQ(Engine().Row(), 2);
  if (c.pausedBefore) h.Key(VK_F3);
  h.Key(c.command);
  ASSERT_NE(DialogCaption(), "");
  EXPECT_TRUE(Engine().Paused());
  h.Advance(2000);
  EXPECT_EQ(Engine().Row(), 2);
  h.Key(c.answer);
  ASSERT_EQ(DialogCaption(), "");
  EXPECT_EQ(Engine().Paused(), c.pausedAfter);
  EXPECT_EQ(Engine().Row(), c.rowAfter);
}

INSTANTIATE_TEST_SUITE_P(
    EachCommand, CommandFrame,
    ::testing::Values(FrameCase{"KeysWhilePlaying", false, VK_F2, VK_ESCAPE, false, 4},
                      FrameCase{"KeysWhilePaused", true, VK_F2, VK_ESCAPE, true, 2},
                      FrameCase{"AboutWhilePaused", true, VK_F4, VK_RETURN, true, 2},
                      FrameCase{"NewGameDeclinedWhilePlaying", false, VK_F1, 'N', false, 4},
                      FrameCase{"NewGameWhilePaused", true, VK_F1, 'Y', false, 2},  // a new piece, two steps
                      FrameCase{"QuitDeclinedWhilePlaying", false, VK_F5, 'N', false, 2},
                      FrameCase{"QuitDeclinedWhilePaused", true, VK_F5, 'N', true, 2}));

TEST_F(GameTest, ReallyQuitDialogHasTheWorkedExampleSizes) {
  Start();
  h.Key(VK_F5);
  TForm* d = h.Focused();
  ASSERT_EQ(d->Caption(), "confirm");
  EXPECT_EQ(d->Width(), 200);
  EXPECT_EQ(d->Height(), 88);
  EXPECT_EQ(h.Find("Message")->BoundsRect(), Bounds(14, 28, 132, 22));
  EXPECT_EQ(h.Find("Yes")->BoundsRect(), Bounds(14, 58, 83, 22));
  EXPECT_EQ(h.Find("No")->BoundsRect(), Bounds(103, 58, 83, 22));
  TfmMainPlumbo& m = *Main();
  EXPECT_EQ(d->Left(), m.Left() + (446 - 200) / 2);
  EXPECT_EQ(d->Top(), m.Top() + (439 - 88) / 3);
  EXPECT_EQ(stage.Backend.Window(d->WindowId())->Title, "confirm");
  h.Key(VK_RETURN);  // not an answer this dialog offers
  EXPECT_EQ(DialogCaption(), "confirm");
  h.Key('N');
}

TEST_F(GameTest, AboutShowsTheVersionAndResumes) {
  Start({Square});
  h.Key(VK_F1);
  const int row = Engine().Row();
  h.Key(VK_F4);
  ASSERT_EQ(DialogCaption(), "about");
  EXPECT_NE(DialogText().find("\rVersion " + build_version::Expected() + "\r\r"), std::string::npos) << DialogText();
  EXPECT_EQ(DialogText().rfind("Plumbo", 0), 0u);
  // The backend names what the windows are made with.
  EXPECT_NE(DialogText().find("\rBuilt on a virtual screen\rSettings file:\r"), std::string::npos) << DialogText();
  h.Advance(2000);  // halted while it is open
  EXPECT_EQ(Engine().Row(), row);
  h.Key(VK_RETURN);
  EXPECT_EQ(Engine().Row(), row + 2);
}

TEST_F(GameTest, PanelStaysPressedWhileItsDialogIsOpenAndClickNeedsTheReleaseOverIt) {
  Start();
  h.MouseDown("pAbout");
  EXPECT_EQ(Main()->pAbout.BevelOuter, TBevelCut::bvLowered);
  // Released off the panel: no command, raised again.
  h.MouseUpAt(5, 300);
  EXPECT_EQ(DialogCaption(), "");
  EXPECT_EQ(Main()->pAbout.BevelOuter, TBevelCut::bvRaised);
  h.MouseDown("pAbout");
  const TRect r = Main()->pAbout.ScreenRect();
  h.MouseUpAt(r.Left + 5, r.Top + 5);
  ASSERT_EQ(DialogCaption(), "about");
  EXPECT_EQ(Main()->pAbout.BevelOuter, TBevelCut::bvLowered);
  h.Key(VK_RETURN);
  EXPECT_EQ(Main()->pAbout.BevelOuter, TBevelCut::bvRaised);
}

TEST_F(GameTest, UnreadableSettingsAreReportedKeptAndTheGameStillRuns) {
  WriteAll(SettingsFile(), {1, 6, 9, '[', 'p'});
  Start();
  ASSERT_EQ(DialogCaption(), "error");
  // The system's words, then which file and what becomes of it.
  EXPECT_EQ(DialogText(), "Stream read error\r" + SettingsFile() +
                              " cannot be read: it will be kept as plumbo.cfg.unreadable at the next save."
                              "\rDo you want to terminate the application?");
  h.Key(VK_ESCAPE);  // go on
  EXPECT_EQ(Main()->lbHighScores.Items.Count(), 10);
  EXPECT_EQ(Main()->Keys(), TKeyBindings{});
  h.Key(VK_F1);
  h.Advance(1100);
  EXPECT_GT(Engine().Row(), 2);  // the timer runs
}

TEST_F(GameTest, ErrorAnsweredOkEndsTheProgramAndTheFileIsWritten) {
  const Bytes damaged = {1, 6, 9, '[', 'p'};
  WriteAll(SettingsFile(), damaged);
  Start();
  ASSERT_EQ(DialogCaption(), "error");
  h.Key(VK_RETURN);
  EXPECT_TRUE(h.Finished());
  EXPECT_EQ(ReadBack(SettingsFile()).table.Count(), 10);
  EXPECT_EQ(ReadAll(SettingsFile() + ".unreadable"), damaged);
}

TEST_F(GameTest, WindowPositionComesBackAtTheNextStart) {
  {
    TSaved s;
    s.table.SetDefaults();
    TFileStream f(SettingsFile(), TFileMode::fmCreate);
    WriteSettings(f, {"Cy", TKeyBindings{65, 87, 0, 68, 83, 32}, s.table, 123, 321});
  }
  Start();
  EXPECT_EQ(Main()->Top(), 123);
  EXPECT_EQ(Main()->Left(), 321);
  EXPECT_EQ(Main()->Keys().Left, 65);
  EXPECT_EQ(Main()->PlayerName(), "Cy");
  h.Key(VK_F5);
  h.Key('Y');
  ASSERT_TRUE(h.Finished());
  const TSaved saved = ReadBack(SettingsFile());
  EXPECT_EQ(saved.top, 123);
  EXPECT_EQ(saved.left, 321);
  EXPECT_EQ(saved.keys.Left, 65);
}

}  // namespace
