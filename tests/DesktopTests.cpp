// The game among other windows: a second start brings it to the front with its
// dialogs still above the main window.
#include "GameHarness.h"
#include "PlumboProbe.h"

namespace {

enum { Square, Bar, S, Z, T, L, J };  // the pieces, in the catalogue's order

struct FrontCase {
  const char* name;
  std::function<void(THarness&, TPlumbo&)> open;  // opens the dialogs from the main window
  std::vector<std::string> dialogs;                // then open, bottom to top
};

class ComeToFront : public GameTest, public ::testing::WithParamInterface<FrontCase> {
 protected:
  // The captions of the shown windows from the bottom up.
  std::vector<std::string> Stack() {
    std::vector<std::string> s;
    for (int id : stage.Backend.Stacking())
      for (TForm* f : stage.App->Forms())
        if (f->WindowId() == id) s.push_back(f == Main() ? "main" : f->Caption());
    return s;
  }
};

TEST_P(ComeToFront, RaisesTheMainWindowAndThenItsDialogsWithTheKeyboardOnTheTopOne) {
  Start({Bar, Square, T});
  GetParam().open(h, Engine());
  const std::vector<std::string> dialogs = GetParam().dialogs;
  ASSERT_EQ(DialogCaption(), dialogs.back());
  TControl* active = h.Focused()->ActiveControl();

  stage.App->BringToFront(*Main());

  std::vector<std::string> expected{"main"};
  expected.insert(expected.end(), dialogs.begin(), dialogs.end());
  EXPECT_EQ(Stack(), expected);
  EXPECT_EQ(DialogCaption(), dialogs.back());
  EXPECT_EQ(h.Focused()->ActiveControl(), active);  // the dialog's own state is untouched
  // And it still answers; the keyboard goes back down the stack.
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
    ASSERT_EQ(DialogCaption(), *it);
    // Each by an answer it offers: OK alone, No to a question, or Cancel.
    std::uint16_t answer = VK_ESCAPE;
    if (*it == "information" || *it == "about") answer = VK_RETURN;
    if (*it == "confirm") answer = 'N';
    h.Key(answer);
  }
  EXPECT_EQ(DialogCaption(), "");
  EXPECT_EQ(h.Focused(), Main());
}

INSTANTIATE_TEST_SUITE_P(
    OverEachDialog, ComeToFront,
    ::testing::Values(
        FrontCase{"About", [](THarness& h, TPlumbo&) { h.Key(VK_F4); }, {"about"}},
        FrontCase{"Question", [](THarness& h, TPlumbo&) { h.Key(VK_F1), h.Key(VK_F1); }, {"confirm"}},
        FrontCase{"KeyDialog", [](THarness& h, TPlumbo&) { h.Key(VK_F2), h.Key(VK_TAB); }, {"config"}},
        FrontCase{"NamePrompt",
                  [](THarness& h, TPlumbo& engine) {  // the game ends with a score for the table
                    h.Key(VK_F1);
                    TPlumboProbe::SetCell(engine, 4, 1, 'J');
                    TPlumboProbe::SetScore(engine, 5000);
                    h.Key(VK_SPACE);
                    h.Key(VK_DOWN);
                    h.Type("Ann");
                  },
                  {"Prompt"}},
        // The key dialog with its warning over it: a preset, then Left on the
        // key Fast down already has.
        FrontCase{"WarningOverTheKeyDialog",
                  [](THarness& h, TPlumbo&) {
                    h.Key(VK_F2);
                    h.Key(VK_DOWN);  // "CURSOR 1"
                    h.Key(VK_TAB);   // Left's list, at CRSR-LEFT
                    for (int i = 0; i < 3; ++i) h.Key(VK_DOWN);
                    h.Key(VK_RETURN);
                  },
                  {"config", "information"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComeToFront, AClickOnTheBlockedMainWindowBringsItsDialogsBack) {
  Start();
  h.Key(VK_F2);
  h.Key(VK_DOWN);  // "CURSOR 1"
  h.Key(VK_TAB);
  for (int i = 0; i < 3; ++i) h.Key(VK_DOWN);
  h.Key(VK_RETURN);  // Left as Fast down: the warning
  ASSERT_EQ(DialogCaption(), "information");
  // A window manager raises the clicked window and gives it the keyboard.
  stage.Backend.Window(Main()->WindowId())->Focus();
  ASSERT_EQ(h.Focused(), Main());
  TInputEvent click(TEventKind::MouseDown);
  click.WindowId = Main()->WindowId();
  click.X = 262, click.Y = 178;  // F4 About, which must not open
  stage.Backend.Push(click);
  h.Resume();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"main", "config", "information"}));
  EXPECT_EQ(DialogCaption(), "information");
}

TEST_F(GameTest, TheMainWindowDoesNotMoveWhileADialogBlocksIt) {
  Start();
  const THitTest& draggable = stage.Backend.Window(Main()->WindowId())->HitTest;
  ASSERT_TRUE(draggable(100, 6));  // the title strip
  h.Key(VK_F4);
  ASSERT_EQ(DialogCaption(), "about");
  EXPECT_FALSE(draggable(100, 6));
  EXPECT_TRUE(stage.Backend.Window(h.Focused()->WindowId())->HitTest(6, 6));  // the dialog moves
  h.Key(VK_RETURN);
  EXPECT_TRUE(draggable(100, 6));
}

TEST_F(GameTest, ComingToTheFrontWithNoDialogGivesTheMainWindowTheKeyboard) {
  Start();
  h.Key(VK_F4);
  ASSERT_EQ(DialogCaption(), "about");
  h.Key(VK_RETURN);
  stage.App->BringToFront(*Main());
  EXPECT_EQ(h.Focused(), Main());
  EXPECT_EQ(stage.Backend.Stacking().back(), Main()->WindowId());
}

// The pointer over the main window's five buttons and a dialog's buttons is a
// hand; elsewhere, and over a window that a dialog blocks, the default one.
class Pointer : public GameTest {
 protected:
  TCursor MoveTo(TForm& form, int x, int y) {
    TInputEvent e(TEventKind::MouseMove);
    e.WindowId = form.WindowId();
    e.X = x;
    e.Y = y;
    stage.Backend.Push(e);
    h.Resume();
    return stage.Backend.Window(form.WindowId())->Cursor;
  }
};

TEST_F(Pointer, HandOverTheFiveButtonsOnly) {
  Start();
  struct Spot {
    const char* what;
    int x, y;
    TCursor cursor;
  };
  // The buttons' places in the main window's layout, and points around them.
  const TCursor hand = TCursor::crHandPoint, arrow = TCursor::crDefault;
  const Spot spots[] = {
      {"F1 New game", 180 + 66, 107 + 11, hand}, {"F1's top-left pixel", 180, 107, hand},
      {"F1's bottom-right pixel", 180 + 132, 107 + 21, hand}, {"left of F1", 179, 118, arrow},
      {"F2 Config", 318 + 58, 107 + 11, hand},   {"between F1 and F2", 315, 118, arrow},
      {"F3 Pause", 260 + 54, 137 + 11, hand},    {"below F3", 314, 137 + 22, arrow},
      {"F4 About", 211 + 51, 167 + 11, hand},    {"F5 Quit", 318 + 46, 167 + 11, hand},
      {"the title strip", 200, 6, arrow},        {"the bucket", 80, 200, arrow},
      {"the next piece", 210, 50, arrow},        {"the score list", 380, 330, arrow},
  };
  for (const Spot& s : spots) EXPECT_EQ(MoveTo(*Main(), s.x, s.y), s.cursor) << s.what;
}

TEST_F(Pointer, DialogButtonsHaveTheHandAndTheBlockedMainWindowNot) {
  Start();
  EXPECT_EQ(MoveTo(*Main(), 262, 178), TCursor::crHandPoint);  // F4 About
  h.Key(VK_F4);
  TForm& about = *h.Focused();
  ASSERT_EQ(about.Caption(), "about");
  const TRect ok = h.Find("OK")->ScreenRect();
  EXPECT_EQ(MoveTo(about, ok.Left + 1, ok.Top + 1), TCursor::crHandPoint);
  EXPECT_EQ(MoveTo(about, ok.Left - 1, ok.Top + 1), TCursor::crDefault);
  EXPECT_EQ(MoveTo(about, 4, 4), TCursor::crDefault);
  // Over the main window's button while About blocks it: no hand.
  EXPECT_EQ(MoveTo(*Main(), 262, 178), TCursor::crDefault);
  h.Key(VK_RETURN);
  EXPECT_EQ(MoveTo(*Main(), 262, 178), TCursor::crHandPoint);
}

// ---- held keys ----

class HeldKeys : public GameTest {
 protected:
  void StartGame() {
    Start({T, T, T});
    stage.Backend.Repeat = {250, 30};
    h.Key(VK_F1);
  }
  // No move to the left is left: the piece is at the wall.
  bool AtTheLeftWall() {
    const int col = Engine().Col();
    Engine().MoveLeft();
    const bool wall = Engine().Col() == col;
    if (!wall) Engine().MoveRight();
    return wall;
  }
};

// The system repeats only the newest key: a turn tapped while Left is held
// would end the slide. The held move goes on by itself to the wall.
TEST_F(HeldKeys, AHeldMoveGoesOnWhileAnotherKeyIsTappedUntilItsRelease) {
  StartGame();
  const int col = Engine().Col();
  h.Hold(VK_LEFT);
  EXPECT_EQ(Engine().Col(), col - 1);
  h.Advance(100);
  h.Key(VK_UP);  // the system's repeats of Left end here
  EXPECT_EQ(Engine().Col(), col - 1);
  EXPECT_EQ(Engine().Rotation(), 1);
  h.Advance(1000);
  EXPECT_TRUE(AtTheLeftWall()) << "col " << Engine().Col();
  h.Release(VK_LEFT);
  // Let go, nothing moves by itself; a tap is one move.
  h.Key(VK_RIGHT);
  const int after = Engine().Col();
  h.Advance(1000);
  EXPECT_EQ(Engine().Col(), after);
}

TEST_F(HeldKeys, TheSystemsDelayAndRateAndNotItsRepeatsOfTheMove) {
  StartGame();
  stage.Backend.Repeat = {400, 100};
  const int col = Engine().Col();
  h.Hold(VK_RIGHT);
  h.Hold(VK_RIGHT, true);  // the system's own repeat: left out
  EXPECT_EQ(Engine().Col(), col + 1);
  h.Advance(399);
  EXPECT_EQ(Engine().Col(), col + 1);
  h.Advance(1);
  EXPECT_EQ(Engine().Col(), col + 2);
  h.Advance(99);
  EXPECT_EQ(Engine().Col(), col + 2);
  h.Advance(1);
  EXPECT_EQ(Engine().Col(), col + 3);
  h.Release(VK_RIGHT);
  h.Advance(500);
  EXPECT_EQ(Engine().Col(), col + 3);
}

TEST_F(HeldKeys, FastDownIsAHeldMoveToo) {
  StartGame();
  TPlumboProbe::SetLevel(Engine(), -1000);  // no gravity step meanwhile
  const int row = Engine().Row();
  h.Hold(VK_DOWN);
  h.Advance(250 + 30 * 2);  // the press, then three beats
  EXPECT_EQ(Engine().Row(), row + 4);
  h.Release(VK_DOWN);
  h.Advance(500);
  EXPECT_EQ(Engine().Row(), row + 4);
}

TEST_F(HeldKeys, TurnsRepeatOnlyAsTheSystemDoes) {
  StartGame();
  h.Hold(VK_UP);
  EXPECT_EQ(Engine().Rotation(), 1);
  h.Advance(1000);
  EXPECT_EQ(Engine().Rotation(), 1);
  h.Hold(VK_UP, true);
  EXPECT_EQ(Engine().Rotation(), 2);
}

// A dialog takes the keyboard, and with it the key's release: the move stops.
TEST_F(HeldKeys, ADialogEndsAHeldMove) {
  StartGame();
  h.Hold(VK_LEFT);
  h.Key(VK_F4);
  ASSERT_EQ(DialogCaption(), "about");
  h.Advance(1000);
  h.Key(VK_RETURN);
  const int col = Engine().Col();
  h.Advance(1000);
  EXPECT_EQ(Engine().Col(), col);
  EXPECT_FALSE(AtTheLeftWall());
}

// Held while a dialog opens and let go before it closes: the release went to
// the dialog, and the move stops all the same.
TEST_F(HeldKeys, AKeyLetGoOfInAQuickDialogStops) {
  StartGame();
  h.Hold(VK_LEFT);
  h.Key(VK_F4);
  ASSERT_EQ(DialogCaption(), "about");
  h.Release(VK_LEFT);  // to About
  h.Key(VK_RETURN);
  ASSERT_EQ(DialogCaption(), "");
  const int col = Engine().Col();
  h.Advance(1000);
  EXPECT_EQ(Engine().Col(), col);
}

// ---- out of sight ----

TEST_F(GameTest, MinimisedDuringAGameItPausesAsF3Does) {
  Start({Square, Square});
  h.Minimize();  // no game: nothing to pause
  EXPECT_FALSE(Main()->lPaused.Visible());
  h.Key(VK_F1);
  const int row = Engine().Row();
  h.Minimize();
  EXPECT_TRUE(Engine().Paused());
  EXPECT_TRUE(Main()->lPaused.Visible());
  h.Advance(3000);
  EXPECT_EQ(Engine().Row(), row);
  h.Minimize();  // once more, still paused
  EXPECT_TRUE(Engine().Paused());
  h.Key(VK_F3);
  EXPECT_FALSE(Engine().Paused());
  EXPECT_FALSE(Main()->lPaused.Visible());
  EXPECT_EQ(Engine().Row(), row + 2);
}

}  // namespace
