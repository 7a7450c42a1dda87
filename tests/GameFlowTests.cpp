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
  ASSERT_EQ(m.FHighScore->Count(), 12);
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
  ASSERT_EQ(m.FHighScore->Count(), 3);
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
  h.Key(VK_DOWN);  // locks; the square finds no room
  ASSERT_EQ(DialogCaption(), "Prompt");
  EXPECT_TRUE(Main()->lGameOver.Visible());
  EXPECT_EQ(h.Find("lMessage")->Caption(), "Enter your name");
  h.Type("Ann");
  h.Key(VK_RETURN);
  EXPECT_EQ(DialogCaption(), "");
  EXPECT_TRUE(Engine().GameOver());
  EXPECT_EQ(Main()->FPlayerName, "Ann");
  EXPECT_EQ(Main()->FHighScore->Names(5), "Ann");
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
  EXPECT_EQ(Main()->FPlayerName, "Zo\xEB");
  EXPECT_EQ(Main()->FHighScore->Names(5), "Quelp");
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
  EXPECT_EQ(Main()->FKeys, TKeyBindings{});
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
  EXPECT_EQ(Main()->FKeys.Left, 65);
  EXPECT_EQ(Main()->FPlayerName, "Cy");
  h.Key(VK_F5);
  h.Key('Y');
  ASSERT_TRUE(h.Finished());
  const TSaved saved = ReadBack(SettingsFile());
  EXPECT_EQ(saved.top, 123);
  EXPECT_EQ(saved.left, 321);
  EXPECT_EQ(saved.keys.Left, 65);
}

// The message dialog on its own: which keys answer which button sets.
struct DialogKeyCase {
  TDlgButtons buttons;
  std::uint16_t key;
  TShiftState shift;
  int result;  // -1: the dialog stays open
};
class DialogKeys : public ::testing::TestWithParam<DialogKeyCase> {};

TEST_P(DialogKeys, OnlyOfferedAnswersCloseTheDialog) {
  THeadless stage;
  int result = -1;
  THarness h(stage);  // last, so the program stops before what it writes to goes away
  h.Start([&] { result = SkinMessageDlg("confirm", "Question?", GetParam().buttons); });
  if (GetParam().key)
    h.Key(GetParam().key, GetParam().shift);
  else
    h.CloseWindow();
  EXPECT_EQ(result, GetParam().result);
  EXPECT_EQ(h.Finished(), GetParam().result != -1);
  FreeBackgroundBitmap();
}

INSTANTIATE_TEST_SUITE_P(
    ButtonSets, DialogKeys,
    ::testing::Values(DialogKeyCase{mbYesNo, VK_RETURN, 0, -1}, DialogKeyCase{mbYesNo, VK_ESCAPE, 0, -1},
                      DialogKeyCase{mbYesNo, 'Y', ssShift, mrYes}, DialogKeyCase{mbYesNo, 'N', ssShift, mrNo},
                      DialogKeyCase{mbYesNo, 0, 0, -1}, DialogKeyCase{mbOK, VK_RETURN, 0, mrOk},
                      DialogKeyCase{mbOK, VK_ESCAPE, 0, -1}, DialogKeyCase{mbOK, 'Y', 0, -1},
                      DialogKeyCase{mbOK, 0, 0, -1}, DialogKeyCase{mbOK, VK_F4, ssAlt, -1},
                      DialogKeyCase{mbOKCancel, VK_RETURN, 0, mrOk},
                      DialogKeyCase{mbOKCancel, VK_ESCAPE, 0, mrCancel},
                      DialogKeyCase{mbOKCancel, 0, 0, mrCancel}, DialogKeyCase{mbOKCancel, VK_F4, ssAlt, mrCancel}));

TEST(MessageDialog, TwoLongWordsWrapAndOneWiderWordWidensTheDialog) {
  // Two words each wider than half the main window take two lines; one word
  // wider than the main window makes the dialog wider than it.
  const std::pair<std::string, std::string> cases[] = {
      {std::string(25, 'a') + " " + std::string(25, 'b'), std::string(25, 'b')},
      {std::string(50, 'w'), std::string(50, 'w')},
  };
  for (const auto& c : cases) {
    const std::string text = c.first;
    THeadless stage;
    const int lines = text.find(' ') == std::string::npos ? 1 : 2;
    const TSize size{11 * int(c.second.size()) + 28, 22 * lines + 66};
    THarness h(stage);
    h.Start([&] { SkinMessageDlg("x", text, mbOK); });
    TForm* d = h.Focused();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Width(), size.cx);
    EXPECT_EQ(d->Height(), size.cy);
    // No main window: centred on the screen, measured against the designed width.
    EXPECT_EQ(d->Left(), (1280 - 446) / 2 + (446 - size.cx) / 2) << d->Width();
    h.Key(VK_RETURN);
    EXPECT_TRUE(h.Finished());
    FreeBackgroundBitmap();
  }
}

// Texts whose glyphs overhang their advance size the dialog by their advances
// alone: 11 pixels a character, 14 of margin either side.
struct SizingCase {
  std::string text;
  TDlgButtons buttons;
  int buttonsWidth;  // 83 a button, 6 between two
};
void PrintTo(const SizingCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
class DialogSizing : public ::testing::TestWithParam<SizingCase> {};

TEST_P(DialogSizing, WidthIsElevenPixelsACharacterPlusTheMargins) {
  THeadless stage;
  THarness h(stage);
  h.Start([&] { SkinMessageDlg("x", GetParam().text, GetParam().buttons); });
  TForm* d = h.Focused();
  ASSERT_TRUE(d);
  const int tw = 11 * int(GetParam().text.size());
  EXPECT_EQ(d->Width(), tw + 28);
  EXPECT_EQ(d->Height(), 88);
  EXPECT_EQ(h.Find("Message")->BoundsRect(), Bounds(14, 28, tw, 22));
  const std::string first = GetParam().buttons == mbYesNo ? "Yes" : "OK";
  EXPECT_EQ(h.Find(first)->Left(), (tw + 28 - GetParam().buttonsWidth) / 2);
  h.Key(GetParam().buttons == mbYesNo ? std::uint16_t('Y') : std::uint16_t(VK_RETURN));
  EXPECT_TRUE(h.Finished());
  FreeBackgroundBitmap();
}

INSTANTIATE_TEST_SUITE_P(Overhangs, DialogSizing,
                         ::testing::Values(SizingCase{"Continue? Then press Y", mbYesNo, 172},
                                           SizingCase{"Progress: 100%", mbOK, 83},
                                           SizingCase{"Is this the right WAV", mbOKCancel, 172},
                                           SizingCase{"_file_name_", mbOK, 83}));

// The name prompt over a window at (100, 100).
class NamePrompt : public ::testing::Test {
 protected:
  void Open(const std::string& prefilled) {
    text = prefilled;
    owner.SetBounds(100, 100, 446, 439);
    h.Start([this] { result = InputPrompt(&owner, "Enter your name", text) ? 1 : 0; });
  }
  void TearDown() override { FreeBackgroundBitmap(); }
  THeadless stage;
  TfmBaseForm owner{"fmOwner"};
  std::string text;
  int result = -1;
  THarness h{stage};  // last: the program stops before what it writes to goes away
};

TEST_F(NamePrompt, StandsOverItsOwnerWithTheCaretAfterThePrefilledName) {
  Open("Alice");
  TForm* p = h.Focused();
  ASSERT_EQ(p->Caption(), "Prompt");
  EXPECT_EQ(p->Left(), 206);
  EXPECT_EQ(p->Top(), 205);
  auto& edit = h.Get<TEdit>("eInput");
  EXPECT_EQ(p->ActiveControl(), &edit);
  EXPECT_EQ(edit.SelStart(), 5);
  EXPECT_EQ(edit.SelLength(), 0);
  h.Key(VK_RETURN);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(text, "Alice");
}

TEST_F(NamePrompt, TwentyCharactersStayWholeAndNoMoreCanBeTyped) {
  Open(std::string(20, 'q'));
  h.Type("r");
  h.Key(VK_ESCAPE);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(text, std::string(20, 'q'));
}

TEST_F(NamePrompt, EmptyNameIsAcceptedAndTheSystemCloseIsCancel) {
  Open("Bo");
  h.Key(VK_BACK);
  h.Key(VK_BACK);
  h.Key(VK_RETURN);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(text, "");
}

TEST_F(NamePrompt, SystemCloseCancelsButKeepsTheEdit) {
  Open("Bo");
  h.Type("b");
  h.CloseWindow();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(text, "Bob");
}

}  // namespace

namespace {

// Editing the name: one step is a key (with its shift state) or typed text.
struct EditStep {
  std::uint16_t key;
  TShiftState shift;
  std::string typed;
};
EditStep Press(std::uint16_t key, TShiftState shift = 0) { return {key, shift, ""}; }
EditStep Typed(const std::string& typed) { return {0, 0, typed}; }

struct EditCase {
  std::string name;  // for the report
  std::string prefilled;
  std::vector<EditStep> steps;
  std::string text;
  int selStart, selLength;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class NameEditing : public NamePrompt, public ::testing::WithParamInterface<EditCase> {};

TEST_P(NameEditing, ShiftSelectsAndTypingReplacesTheSelection) {
  Open(GetParam().prefilled);
  for (const EditStep& s : GetParam().steps)
    if (s.key)
      h.Key(s.key, s.shift);
    else
      h.Type(s.typed);
  auto& edit = h.Get<TEdit>("eInput");
  EXPECT_EQ(edit.Text(), GetParam().text);
  EXPECT_EQ(edit.SelStart(), GetParam().selStart);
  EXPECT_EQ(edit.SelLength(), GetParam().selLength);
  h.Key(VK_RETURN);
  EXPECT_EQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NameEditing,
    ::testing::Values(
        EditCase{"ShiftLeftTwiceSelectsTwo", "Alice", {Press(VK_LEFT, ssShift), Press(VK_LEFT, ssShift)}, "Alice", 3, 2},
        EditCase{"TypingReplacesIt", "Alice", {Press(VK_LEFT, ssShift), Press(VK_LEFT, ssShift), Typed("x")}, "Alix", 4, 0},
        EditCase{"BackSpaceDeletesIt", "Alice", {Press(VK_HOME), Press(VK_RIGHT, ssShift), Press(VK_RIGHT, ssShift), Press(VK_BACK)},
                 "ice", 0, 0},
        EditCase{"ShiftHomeThenNewName", "Alice", {Press(VK_HOME, ssShift), Typed("Bob")}, "Bob", 3, 0},
        EditCase{"ShiftEndFromTheStart", "Alice", {Press(VK_HOME), Press(VK_RIGHT), Press(VK_END, ssShift)}, "Alice", 1, 4},
        EditCase{"CaretCrossesTheAnchor", "Alice", {Press(VK_HOME, ssShift), Press(VK_END, ssShift), Press(VK_LEFT, ssShift)},
                 "Alice", 4, 1},
        EditCase{"ShiftRightShrinksABackwardSelection", "Alice", {Press(VK_HOME, ssShift), Press(VK_RIGHT, ssShift),
                 Press(VK_DELETE)}, "A", 1, 0},
        EditCase{"LeftWithoutShiftCollapsesToTheStart", "Alice", {Press(VK_LEFT, ssShift), Press(VK_LEFT, ssShift),
                 Press(VK_LEFT), Typed("x")}, "Alixce", 4, 0},
        EditCase{"RightWithoutShiftCollapsesToTheEnd", "Alice", {Press(VK_HOME), Press(VK_RIGHT, ssShift), Press(VK_RIGHT),
                 Typed("x")}, "Axlice", 2, 0},
        EditCase{"FullFieldTakesAReplacement", "abcdefghijkl", {Press(VK_LEFT, ssShift), Typed("z")}, "abcdefghijkz", 12,
                 0},
        // Over the limit (a longer name came from the settings file) a character
        // is refused, and the selection it would have replaced stays.
        EditCase{"OverTheLimitKeepsTheSelection", std::string(20, 'q'), {Press(VK_LEFT, ssShift), Typed("z")},
                 std::string(20, 'q'), 19, 1},
        EditCase{"SelectedTypingWithinTheLimit", "abcdefghijkl", {Press(VK_HOME, ssShift), Typed("Zed")}, "Zed", 3, 0}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

// Columns of the field where the caret's line stands: white from the second
// to the next-to-last row of the text line (the field is 30 high, its line 22).
std::vector<int> CaretColumns(TForm& f, TControl& edit) {
  const TRect r = edit.ScreenRect();
  std::vector<int> columns;
  for (int x = 2; x < edit.Width() - 2; ++x) {
    bool line = true;
    for (int y = 4 + 1; y < 4 + 22 - 1 && line; ++y) line = f.Buffer().Color(r.Left + x, r.Top + y) == clWhite;
    if (line) columns.push_back(x);
  }
  return columns;
}

TEST_F(NamePrompt, CaretStandsAfterTheAdvancesOfWhatIsBeforeIt) {
  Open("");
  h.Type("AY");  // both glyphs reach a pixel past their 11
  TForm& p = *h.Focused();
  auto& edit = h.Get<TEdit>("eInput");
  EXPECT_EQ(CaretColumns(p, edit), std::vector<int>{4 + 22});
  h.Key(VK_LEFT);
  EXPECT_EQ(CaretColumns(p, edit), std::vector<int>{4 + 11});
}

TEST_F(NamePrompt, LongNameScrollsSoTheCaretStaysInView) {
  // Twenty characters are 220 pixels; the field shows 212 between its margins,
  // so one whole character goes out of view on the left.
  Open("qqqqqqqqqqqqqqqqqqqp");
  TForm& p = *h.Focused();
  auto& edit = h.Get<TEdit>("eInput");
  EXPECT_EQ(CaretColumns(p, edit), std::vector<int>{4 + 220 - 11});
  // Nothing of the character out of view shows left of the margin.
  const TRect r = edit.ScreenRect();
  for (int x = r.Left + 2; x < r.Left + 4; ++x)
    for (int y = r.Top + 2; y < r.Bottom - 2; ++y) ASSERT_EQ(p.Buffer().Color(x, y), clBlack) << x - r.Left << "," << y;
  // A click counts from the text as it is scrolled: five characters right of
  // the margin is after the sixth.
  ASSERT_TRUE(h.PressAt(r.Left + 4 + 5 * 11 + 2, r.Top + 15));
  h.MouseUpAt(r.Left + 4 + 5 * 11 + 2, r.Top + 15);
  EXPECT_EQ(edit.CaretPos(), 6);
  EXPECT_EQ(CaretColumns(p, edit), std::vector<int>{4 + 5 * 11});
  h.Key(VK_HOME);
  EXPECT_EQ(CaretColumns(p, edit), std::vector<int>{4});
  h.Key(VK_END, ssShift);  // selecting to the end brings the end back
  EXPECT_EQ(CaretColumns(p, edit), std::vector<int>{4 + 220 - 11});
  EXPECT_EQ(edit.SelLength(), 20);
  // The selection shows in the highlight colour.
  int navy = 0;
  for (int x = r.Left + 2; x < r.Right - 2; ++x) navy += p.Buffer().Color(x, r.Top + 6) == clHighlight;
  EXPECT_GT(navy, 150);
  h.Key(VK_BACK);
  EXPECT_EQ(edit.Text(), "");
  EXPECT_EQ(CaretColumns(p, edit), std::vector<int>{4});
  h.Key(VK_ESCAPE);
  EXPECT_EQ(text, "");
}

}  // namespace
