// The message dialog and the name prompt on their own, without the game.
#include <gtest/gtest.h>

#include <string>

#include "Harness.h"
#include "dialogs/BaseForm.h"
#include "dialogs/MessageDlg.h"
#include "dialogs/PromptMsg.h"

namespace {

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
