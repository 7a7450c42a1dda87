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
    h.Key(*it == "information" || *it == "about" ? VK_RETURN : *it == "confirm" ? 'N' : VK_ESCAPE);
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
                    engine.FScore = 5000;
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

TEST_F(GameTest, ComingToTheFrontWithNoDialogGivesTheMainWindowTheKeyboard) {
  Start();
  h.Key(VK_F4);
  ASSERT_EQ(DialogCaption(), "about");
  h.Key(VK_RETURN);
  stage.App->BringToFront(*Main());
  EXPECT_EQ(h.Focused(), Main());
  EXPECT_EQ(stage.Backend.Stacking().back(), Main()->WindowId());
}

}  // namespace
