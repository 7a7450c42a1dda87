// How the game ends when the end does not come from the player: a quit event
// (what SIGTERM, SIGINT and SIGHUP become) with or without a dialog open, and
// the last save when the display goes away. And where a stored window position
// puts the window.
#include <sys/stat.h>

#include <climits>
#include <filesystem>

#include "GameHarness.h"
#include "PlumboProbe.h"
#include "SavedSettings.h"
#include "StreamHelpers.h"
#include "window/OnScreen.h"
#include "window/SingleInstance.h"

namespace {

enum { Square, Bar };

const TKeyBindings OwnKeys{65, 87, 0, 68, 83, 32};

// A game whose settings file holds the default table, the name "Cy", keys of
// its own and a position, so that a save shows what survived.
class EndingTest : public GameTest {
 protected:
  void SetUp() override {
    THighScore table;
    table.SetDefaults();
    TFileStream f(SettingsFile(), TFileMode::fmCreate);
    WriteSettings(f, {"Cy", OwnKeys, table, 120, 300});
  }
  // A game over with over 5000 points, which enter the table at row 6: the name
  // prompt is open, filled with "Cy".
  void GameOverWithHighScore() {
    Start({Bar, Square});
    h.Key(VK_F1);
    TPlumboProbe::SetCell(Engine(), 4, 1, 'J');
    TPlumboProbe::SetScore(Engine(), 5000);
    h.Key(OwnKeys.Drop);
    h.Key(OwnKeys.FastDown);  // locks; the square finds no room
    ASSERT_EQ(DialogCaption(), "Prompt");
    FinalScore = Engine().Score();
  }
  // The player quits a running game worth 7777 points: the name prompt for it
  // is open, "Bo" typed after the "Cy" it starts with.
  void QuitARunningGameToItsPrompt() {
    Start({Square});
    h.Key(VK_F1);
    TPlumboProbe::SetScore(Engine(), 7777);
    h.Key(VK_F5);
    h.Key('Y');
    ASSERT_EQ(DialogCaption(), "Prompt");
    h.Type("Bo");
  }
  // What a signal becomes.
  void QuitFromOutside() {
    stage.Backend.Push({TEventKind::Quit});
    h.Resume();
  }
  // The saved file holds the keys and position of the start, and the default
  // table with at most this one entry added.
  void ExpectSaved(const TSaved& saved, const std::string& name, std::int32_t score = -1) {
    EXPECT_EQ(saved.keys, OwnKeys);
    EXPECT_EQ(saved.top, 120);
    EXPECT_EQ(saved.left, 300);
    THighScore want;
    want.SetDefaults();
    if (score >= 0) want.Insert(name, score);
    ASSERT_EQ(saved.table.Count(), want.Count());
    for (int i = 0; i < want.Count(); ++i) {
      EXPECT_EQ(saved.table.Names(i), want.Names(i)) << i;
      EXPECT_EQ(saved.table.Scores(i), want.Scores(i)) << i;
    }
    EXPECT_EQ(saved.name, name);
  }
  std::int32_t FinalScore = 0;
};

struct TOpenDialog {
  const char* name;
  std::function<void(EndingTest&)> open;  // leaves that dialog on top
  const char* caption;                     // "" for none
};

class QuitWithDialog : public EndingTest, public ::testing::WithParamInterface<TOpenDialog> {
 public:
  using EndingTest::h;
  using EndingTest::Engine;
};

// Whatever is open, the program ends at once with exit code 0, asking nothing,
// and saves: name, keys, table and position as they were, the game in progress
// not entered, nothing half-chosen in a dialog stored.
TEST_P(QuitWithDialog, EndsAtOnceAndSavesWhatWasEntered) {
  Start({Square, Bar});
  h.Key(VK_F1);
  TPlumboProbe::SetScore(Engine(), 7777);
  GetParam().open(*this);
  ASSERT_EQ(DialogCaption(), GetParam().caption);
  std::filesystem::remove(SettingsFile());  // so only this end's save can bring it back
  QuitFromOutside();
  ASSERT_TRUE(h.Finished()) << "still open: " << DialogCaption();
  EXPECT_EQ(stage.App->ExitCode, 0);
  ExpectSaved(ReadBack(SettingsFile()), "Cy");
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, QuitWithDialog,
    ::testing::Values(
        TOpenDialog{"none", [](EndingTest&) {}, ""},
        TOpenDialog{"ReallyQuit", [](EndingTest& t) { static_cast<QuitWithDialog&>(t).h.Key(VK_F5); }, "confirm"},
        TOpenDialog{"NewGame", [](EndingTest& t) { static_cast<QuitWithDialog&>(t).h.Key(VK_F1); }, "confirm"},
        TOpenDialog{"About", [](EndingTest& t) { static_cast<QuitWithDialog&>(t).h.Key(VK_F4); }, "about"},
        TOpenDialog{"KeysChangedNotConfirmed",
                    [](EndingTest& t) {
                      THarness& h = static_cast<QuitWithDialog&>(t).h;
                      h.Key(VK_F2);
                      auto& left = h.Get<TComboBox>("cbLeft");
                      const int before = left.ItemIndex();
                      h.Key(VK_DOWN);  // the preset list has the focus: another set of keys
                      EXPECT_NE(left.ItemIndex(), before) << "the dialog shows the same keys";
                    },
                    "config"}),
    [](const ::testing::TestParamInfo<TOpenDialog>& info) { return std::string(info.param.name); });

// The name prompt of a finished game is open: the score is entered under the
// name as far as it was typed, and that name is kept as the player's.
TEST_F(EndingTest, QuitWithTheNamePromptOpenEntersTheScoreUnderTheTypedName) {
  ASSERT_NO_FATAL_FAILURE(GameOverWithHighScore());
  h.Key(VK_BACK);
  h.Key(VK_BACK);
  h.Type("Dee");
  QuitFromOutside();
  ASSERT_TRUE(h.Finished());
  ExpectSaved(ReadBack(SettingsFile()), "Dee", FinalScore);
}

// The player's own quit, then the prompt for the running game's score: the
// quit from outside comes while it is open.
TEST_F(EndingTest, QuitDuringThePlayersOwnQuitStillEntersTheRunningGame) {
  ASSERT_NO_FATAL_FAILURE(QuitARunningGameToItsPrompt());
  QuitFromOutside();
  ASSERT_TRUE(h.Finished());
  ExpectSaved(ReadBack(SettingsFile()), "CyBo", 7777);
}

// Saving fails at an end asked from outside: no window may wait for an answer,
// so the failure goes to standard error and the exit code says it.
TEST_F(EndingTest, SaveFailureAtAQuitFromOutsideShowsNoDialogAndEndsWithOne) {
  Start();
  std::filesystem::remove(SettingsFile());
  std::filesystem::create_directory(SettingsFile());  // cannot be replaced by a file
  testing::internal::CaptureStderr();
  QuitFromOutside();
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(h.Finished()) << "still open: " << DialogCaption();
  EXPECT_EQ(stage.App->ExitCode, 1);
  // Each line of the message a line of its own, the reason after the path.
  EXPECT_NE(err.find("plumbo: Cannot create file " + SettingsFile() + "\nplumbo: Not saved: Is a directory.\n"),
            std::string::npos)
      << err;
  EXPECT_TRUE(std::filesystem::is_directory(SettingsFile()));
}

// The same failure at the player's own quit is still shown in a window.
TEST_F(EndingTest, SaveFailureAtThePlayersQuitIsStillShown) {
  Start();
  std::filesystem::remove(SettingsFile());
  std::filesystem::create_directory(SettingsFile());
  h.Key(VK_F5);
  h.Key('Y');
  ASSERT_EQ(DialogCaption(), "error");
  h.Key(VK_RETURN);
  ASSERT_TRUE(h.Finished());
  EXPECT_EQ(stage.App->ExitCode, 0);
}

// The player's quit cannot save (a read-only file here; a full disk alike):
// Cancel goes back to the game, with the score the quit entered and the game it
// ended over; once the file can be written, quitting again saves, entering the
// score once.
TEST_F(EndingTest, FailedSaveAtThePlayersQuitCancelledGoesBackAndTheNextQuitSaves) {
  ::chmod(SettingsFile().c_str(), 0444);
  const Bytes before = ReadAll(SettingsFile());
  ASSERT_NO_FATAL_FAILURE(QuitARunningGameToItsPrompt());
  h.Key(VK_RETURN);
  ASSERT_EQ(DialogCaption(), "error");
  EXPECT_EQ(DialogText(), "Cannot create file " + SettingsFile() +
                              "\rNot saved: the file is read-only.\rDo you want to terminate the application?");
  h.Key(VK_ESCAPE);
  ASSERT_FALSE(h.Finished());
  EXPECT_EQ(DialogCaption(), "");
  EXPECT_TRUE(Main()->lGameOver.Visible());
  EXPECT_TRUE(Engine().GameOver());
  EXPECT_EQ(Main()->HighScore().Names(3), "CyBo");  // above 7000
  EXPECT_EQ(ReadAll(SettingsFile()), before);
  ::chmod(SettingsFile().c_str(), 0644);
  h.Key(VK_F5);
  h.Key('Y');
  ASSERT_TRUE(h.Finished()) << "still open: " << DialogCaption();
  EXPECT_EQ(stage.App->ExitCode, 0);
  ExpectSaved(ReadBack(SettingsFile()), "CyBo", 7777);
}

// The same Cancel before any game was played, and after one that ended on its
// own: the window goes back to what it showed, "Game Over!" only after a game.
TEST_F(EndingTest, FailedSaveAtThePlayersQuitCancelledLeavesAWindowWithoutAGameAsItWas) {
  ::chmod(SettingsFile().c_str(), 0444);
  Start({Square});
  for (const bool played : {false, true}) {
    SCOPED_TRACE(played ? "after a game" : "before any game");
    if (played) {
      h.Key(VK_F1);
      TPlumboProbe::SetCell(Engine(), 4, 1, 'J');
      h.Key(OwnKeys.Drop);
      h.Key(OwnKeys.FastDown);  // the next square finds no room; no high score
      ASSERT_TRUE(Engine().GameOver());
    }
    ASSERT_EQ(Main()->lGameOver.Visible(), played);
    h.Key(VK_F5);
    h.Key('Y');
    ASSERT_EQ(DialogCaption(), "error");
    h.Key(VK_ESCAPE);
    ASSERT_FALSE(h.Finished());
    EXPECT_EQ(Main()->lGameOver.Visible(), played);
  }
}

// OK ends without saving: the old file stays as it was, and the end tries no
// second save (which would show a second report).
TEST_F(EndingTest, FailedSaveAtThePlayersQuitAnsweredOkEndsWithTheOldFile) {
  ::chmod(SettingsFile().c_str(), 0444);
  const Bytes before = ReadAll(SettingsFile());
  Start();
  h.Key(VK_F5);
  h.Key('Y');
  ASSERT_EQ(DialogCaption(), "error");
  h.Key(VK_RETURN);
  ASSERT_TRUE(h.Finished()) << "still open: " << DialogCaption();
  EXPECT_EQ(stage.App->ExitCode, 0);
  EXPECT_EQ(ReadAll(SettingsFile()), before);
}

// A quit from outside while the report is open ends as such ends do: one more
// save, its failure on standard error, exit code 1.
TEST_F(EndingTest, QuitFromOutsideDuringTheReportOfAFailedQuitSaveTriesOnceMore) {
  ::chmod(SettingsFile().c_str(), 0444);
  Start();
  h.Key(VK_F5);
  h.Key('Y');
  ASSERT_EQ(DialogCaption(), "error");
  ::chmod(SettingsFile().c_str(), 0644);
  QuitFromOutside();
  ASSERT_TRUE(h.Finished()) << "still open: " << DialogCaption();
  EXPECT_EQ(stage.App->ExitCode, 0);
  ExpectSaved(ReadBack(SettingsFile()), "Cy");
}

// The display goes away (what the X I/O error handler reports): the last save
// happens at once, with the name prompt's text as far as it was typed.
TEST_F(EndingTest, DisplayLossWithThePromptOpenSavesTheScoreUnderTheTypedName) {
  ASSERT_NO_FATAL_FAILURE(GameOverWithHighScore());
  h.Type("ra");
  std::filesystem::remove(SettingsFile());
  stage.Backend.OnDisplayLost();  // the program stands still in the prompt meanwhile
  ExpectSaved(ReadBack(SettingsFile()), "Cyra", FinalScore);
  // Were the program to go on, the score would not be entered twice.
  QuitFromOutside();
  ASSERT_TRUE(h.Finished());
  ExpectSaved(ReadBack(SettingsFile()), "Cyra", FinalScore);
}

TEST_F(EndingTest, DisplayLossInTheKeyDialogKeepsTheConfirmedKeys) {
  Start();
  h.Key(VK_F2);
  ASSERT_EQ(DialogCaption(), "config");
  h.Key(VK_DOWN);
  std::filesystem::remove(SettingsFile());
  EXPECT_EQ(stage.Backend.OnDisplayLost(), 0);  // the exit code: saved
  ExpectSaved(ReadBack(SettingsFile()), "Cy");
}

// The backend ends the process with the code the loop hands back: 1 when the
// last save failed.
TEST_F(EndingTest, DisplayLossWhoseSaveFailsEndsWithExitCodeOne) {
  Start();
  ::chmod(SettingsFile().c_str(), 0444);
  const Bytes before = ReadAll(SettingsFile());
  testing::internal::CaptureStderr();
  EXPECT_EQ(stage.Backend.OnDisplayLost(), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot create file"), std::string::npos);
  EXPECT_EQ(ReadAll(SettingsFile()), before);
  ::chmod(SettingsFile().c_str(), 0644);
}

// Lost while the report of an unreadable file is still open at start: the
// window is complete by then, so this is an end like any other. The file is kept
// aside, byte for byte, and a new one holds what was read (defaults here).
TEST_F(EndingTest, DisplayLossWhileTheStartReportIsOpenKeepsTheFileAsideAndSaves) {
  const Bytes damaged = {1, 6, 9, '[', 'p'};
  WriteAll(SettingsFile(), damaged);
  Start();
  ASSERT_EQ(DialogCaption(), "error");
  stage.Backend.OnDisplayLost();
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"plumbo.cfg", "plumbo.cfg.unreadable"}));
  EXPECT_EQ(ReadAll(SettingsFile() + ".unreadable"), damaged);
  const TSaved saved = ReadBack(SettingsFile());
  EXPECT_EQ(saved.name, "");
  EXPECT_EQ(saved.table.Count(), 10);
}

// ---- the stored position ----

struct TStoredPlace {
  std::int32_t top, left;  // as stored
  int wantTop, wantLeft;   // where the 446 x 439 window opens on the 1280 x 1024 screen
};

class StoredPosition : public GameTest, public ::testing::WithParamInterface<TStoredPlace> {};

TEST_P(StoredPosition, WindowOpensWhollyOnTheScreen) {
  const TStoredPlace p = GetParam();
  {
    THighScore table;
    table.SetDefaults();
    TFileStream f(SettingsFile(), TFileMode::fmCreate);
    WriteSettings(f, {"", TKeyBindings{}, table, p.top, p.left});
  }
  Start();
  EXPECT_EQ(Main()->Top(), p.wantTop);
  EXPECT_EQ(Main()->Left(), p.wantLeft);
  const TRect shown = stage.Backend.Window(Main()->WindowId())->Area;
  EXPECT_EQ(shown, Bounds(p.wantLeft, p.wantTop, 446, 439));
  h.Key(VK_F5);
  h.Key('Y');
  ASSERT_TRUE(h.Finished());
  const TSaved saved = ReadBack(SettingsFile());
  EXPECT_EQ(saved.top, p.wantTop);
  EXPECT_EQ(saved.left, p.wantLeft);
}

INSTANTIATE_TEST_SUITE_P(Places, StoredPosition,
                         ::testing::Values(TStoredPlace{123, 321, 123, 321},      // fits: as stored
                                           TStoredPlace{0, 0, 0, 0},              // the corner
                                           TStoredPlace{585, 834, 585, 834},      // exactly to the far corner
                                           TStoredPlace{586, 835, 585, 834},      // one pixel over
                                           TStoredPlace{-10, -20, 0, 0},          // above and left of it
                                           TStoredPlace{900, 100, 585, 100},      // half below
                                           TStoredPlace{5000, 5000, 585, 834},    // from a bigger monitor
                                           TStoredPlace{INT_MIN, INT_MAX, 0, 834},  // edited by hand
                                           TStoredPlace{INT_MAX, INT_MIN, 585, 0}));

// On a display of factor 2 the window lies on even screen pixels only; an odd
// place read comes back as it was, and once the window moves, where it is.
class ScaledPlace : public GameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScaledPlace, AnOddPlaceRoundTripsUntilTheWindowMoves) {
  const bool moved = GetParam();
  {
    THighScore table;
    table.SetDefaults();
    TFileStream f(SettingsFile(), TFileMode::fmCreate);
    WriteSettings(f, {"", TKeyBindings{}, table, 51, 101});
  }
  stage.Backend.Scale = 2;
  Start();
  EXPECT_EQ(Main()->Top(), 25);
  EXPECT_EQ(Main()->Left(), 50);
  if (moved) Main()->SetBounds(Main()->Left() + 7, Main()->Top(), Main()->Width(), Main()->Height());
  h.Key(VK_F5);
  h.Key('Y');
  ASSERT_TRUE(h.Finished());
  const TSaved saved = ReadBack(SettingsFile());
  EXPECT_EQ(saved.top, 51);
  EXPECT_EQ(saved.left, moved ? 114 : 101);
}

INSTANTIATE_TEST_SUITE_P(Places, ScaledPlace, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Moved" : "Unmoved"; });

struct TScreensCase {
  const char* name;
  TRect window;
  std::vector<TRect> screens;
  TPoint want;
};

TEST(OnScreen, MovesAWindowOntoTheScreenItOpensOnAndOnlyAsFarAsNeeded) {
  const TRect wide{0, 0, 1920, 1080}, right{1920, 0, 3200, 1024}, above{0, -768, 1024, 0};
  const TScreensCase cases[] = {
      {"fits on the first", Bounds(100, 100, 446, 439), {wide, right}, {100, 100}},
      {"fits on the second", Bounds(2000, 300, 446, 439), {wide, right}, {2000, 300}},
      {"mostly on the first", Bounds(1600, 100, 446, 439), {wide, right}, {1474, 100}},
      {"mostly on the second", Bounds(1800, 100, 446, 439), {wide, right}, {1920, 100}},
      {"below the second", Bounds(3000, 900, 446, 439), {wide, right}, {2754, 585}},
      {"far beyond: nearest is the second", Bounds(5000, 5000, 446, 439), {wide, right}, {2754, 585}},
      {"far left: nearest is the first", Bounds(-3000, 50, 446, 439), {wide, right}, {0, 50}},
      {"on a screen above the first", Bounds(100, -500, 446, 439), {wide, above}, {100, -500}},
      {"half over the top of the one above", Bounds(100, -900, 446, 439), {wide, above}, {100, -768}},
      {"larger than the screen", Bounds(50, 50, 446, 439), {{0, 0, 400, 300}}, {0, 0}},
      {"no screen known", Bounds(-7, 9000, 446, 439), {}, {-7, 9000}},
      {"equally far from two: the first", Bounds(1000, 2000, 100, 100), {{0, 0, 800, 600}, {1300, 0, 2100, 600}},
       {700, 500}},
  };
  for (const TScreensCase& c : cases) EXPECT_EQ(OnScreen(c.window, c.screens), c.want) << c.name;
}

// ---- the second copy's words ----

TEST(SecondCopyNote, SaysWhereTheGameRunsWhenThePlayerCannotSeeIt) {
  using K = TRestoreAnswer;
  const struct {
    TRestoreAnswer::TKind kind;
    int pid;
    const char* display;  // the first copy's
    const char* own;      // this copy's
    const char* want;
  } cases[] = {
      {K::Answered, 42, ":0", ":0", ""},
      {K::Answered, 42, ":0.0", ":0", ""},
      {K::Answered, 42, "host:10.0", "host:10", ""},
      {K::Answered, 42, ":1", ":0", "Plumbo already runs on display :1 (process 42); it was brought to the front there."},
      {K::Answered, 42, ":1", "", "Plumbo already runs on display :1 (process 42); it was brought to the front there."},
      {K::Silent, 42, ":0", ":0",
       "Plumbo already runs on display :0 (process 42) and did not answer within 2 seconds; this copy ends."},
      {K::Silent, 0, "", ":0", "Plumbo already runs and did not answer within 2 seconds; this copy ends."},
      {K::NowFirst, 42, ":1", ":0", ""},
  };
  for (const auto& c : cases) {
    TRestoreAnswer answer;
    answer.Kind = c.kind;
    answer.Pid = c.pid;
    answer.Display = c.display;
    EXPECT_EQ(SecondCopyNote(answer, c.own), c.want) << c.display << " " << c.own;
  }
}

}  // namespace
