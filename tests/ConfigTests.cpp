#include "GameHarness.h"
#include "dialogs/Config.h"

namespace {

// The key dialog on its own, over no window, with the caller's keys.
class KeyDialog : public ::testing::Test {
 protected:
  void Open(TKeyBindings k = TKeyBindings{}) {
    keys = k;
    h.Start([this] { result = EditKeys(nullptr, keys) ? 1 : 0; });
    ASSERT_EQ(h.Focused()->Caption(), "config");
  }
  void Open(TKeyBindings k, TOptions o) {
    keys = k;
    options = o;
    h.Start([this] { result = EditKeys(nullptr, keys, options) ? 1 : 0; });
    ASSERT_EQ(h.Focused()->Caption(), "config");
  }
  void TearDown() override { FreeBackgroundBitmap(); }
  // The caption of the window on top, "" when the dialog has ended.
  std::string OnTop() {
    TForm* f = h.Focused();
    return f ? f->Caption() : "";
  }
  std::string Shown(const std::string& list) {
    auto& c = h.Get<TComboBox>(list);
    return c.ItemIndex() < 0 ? "" : c.Items[c.ItemIndex()];
  }
  // Chooses a row of a list as the player would: focus it by click, open, pick.
  void Choose(const std::string& list, const std::string& row) {
    auto& c = h.Get<TComboBox>(list);
    int target = -1;
    for (int i = 0; i < c.Items.Count(); ++i)
      if (c.Items[i] == row) target = i;
    ASSERT_GE(target, 0) << row;
    h.Click(list);  // opens it
    ASSERT_TRUE(c.DroppedDown());
    h.Key(VK_HOME);
    for (int i = 0; i < target; ++i) h.Key(VK_DOWN);
    h.Key(VK_RETURN);
    ASSERT_EQ(c.ItemIndex(), target);
  }
  // Moves the focus to a list with Tab, leaving it closed.
  void FocusList(const std::string& list) {
    TControl* c = h.Find(list);
    for (int i = 0; i < 20 && h.Focused()->ActiveControl() != c; ++i) h.Key(VK_TAB);
    ASSERT_EQ(h.Focused()->ActiveControl(), c);
  }
  THeadless stage;
  TKeyBindings keys;
  TOptions options;
  int result = -1;
  THarness h{stage};  // last: the program stops before what it writes to goes away
};

TEST_F(KeyDialog, OpensWithTheBindingsSelectedAndThePresetListFocused) {
  Open();
  EXPECT_EQ(Shown("cbPreset"), "--------");
  EXPECT_EQ(Shown("cbLeft"), "CRSR-LEFT");
  EXPECT_EQ(Shown("cbRotateCCW"), "CRSR-UP");
  EXPECT_EQ(Shown("cbRotateCW"), "<NO KEY>");
  EXPECT_EQ(Shown("cbRight"), "CRSR-RIGHT");
  EXPECT_EQ(Shown("cbFastDown"), "CRSR-DOWN");
  EXPECT_EQ(Shown("cbDrop"), "SPACE");
  EXPECT_EQ(h.Focused()->ActiveControl(), h.Find("cbPreset"));
  EXPECT_EQ(h.Get<TComboBox>("cbLeft").Items.Count(), 67);
  EXPECT_EQ(h.Get<TComboBox>("cbRotateCW").Items.Count(), 67);
  // The options as they came: Plumbo, the waves, no sound.
  EXPECT_TRUE(h.Get<TRadioButton>("rbPlumbo").Checked);
  EXPECT_FALSE(h.Get<TRadioButton>("rbSixtile").Checked);
  EXPECT_TRUE(h.Get<TCheckBox>("cbBackground").Checked);
  EXPECT_FALSE(h.Get<TCheckBox>("cbMuzax").Checked);
  EXPECT_FALSE(h.Get<TCheckBox>("cbSoundFX").Checked);
  // Every control takes part, in the order of the table (the buttons, panels,
  // take no focus), round to the start.
  for (const char* name : {"lRotate", "cbRotateCW", "lGameType", "rbPlumbo", "rbSixtile", "lBackground",
                           "cbBackground", "lMuzax", "cbMuzax", "lSoundFX", "cbSoundFX"})
    EXPECT_TRUE(h.Find(name)->Enabled()) << name;
  for (const char* name : {"cbLeft", "cbRotateCW", "cbRotateCCW", "cbRight", "cbFastDown", "cbDrop", "rbPlumbo",
                           "rbSixtile", "cbBackground", "cbMuzax", "cbSoundFX", "cbPreset"}) {
    h.Key(VK_TAB);
    EXPECT_EQ(h.Focused()->ActiveControl(), h.Find(name)) << name;
  }
  h.Key(VK_ESCAPE);
  EXPECT_EQ(result, 0);
}

TEST_F(KeyDialog, NumpadPresetByArrowKeysThenOk) {
  Open();
  for (int i = 0; i < 4; ++i) h.Key(VK_DOWN);  // the closed preset list follows the keys
  EXPECT_EQ(Shown("cbPreset"), "NUMPAD");
  EXPECT_EQ(Shown("cbLeft"), "NUMPAD 4");
  EXPECT_EQ(Shown("cbRotateCCW"), "NUMPAD 5");
  EXPECT_EQ(Shown("cbRight"), "NUMPAD 6");
  EXPECT_EQ(Shown("cbFastDown"), "NUMPAD 2");
  EXPECT_EQ(Shown("cbDrop"), "NUMPAD 0");
  h.Click("pOK");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(keys, (TKeyBindings{100, 101, 0, 102, 98, 96}));
}

TEST_F(KeyDialog, HandChoiceResetsThePresetListWithoutApplyingIt) {
  Open();
  for (int i = 0; i < 5; ++i) h.Key(VK_DOWN);
  ASSERT_EQ(Shown("cbPreset"), "ALFA");
  Choose("cbDrop", "A");
  EXPECT_EQ(Shown("cbPreset"), "--------");
  EXPECT_EQ(Shown("cbLeft"), "J");  // the preset's keys stay in the lists
  h.Key(VK_RETURN);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(keys, (TKeyBindings{74, 75, 0, 76, 73, 65}));
}

TEST_F(KeyDialog, KeyUsedTwiceIsRefusedWithAWarning) {
  Open(TKeyBindings{1, 2, 0, 3, 4, 5});  // codes in no row
  for (int i = 0; i < 1; ++i) h.Key(VK_DOWN);
  ASSERT_EQ(Shown("cbPreset"), "CURSOR 1");
  Choose("cbLeft", "CRSR-DOWN");
  h.Key(VK_RETURN);
  ASSERT_EQ(h.Focused()->Caption(), "information");
  EXPECT_EQ(h.Find("Message")->Caption(),
            "You can't assign two or more actions to the same key! Please reconfigure.");
  h.Key(VK_ESCAPE);  // the warning has only OK
  EXPECT_EQ(h.Focused()->Caption(), "information");
  h.Key(VK_RETURN);
  EXPECT_EQ(h.Focused()->Caption(), "config");
  EXPECT_EQ(result, -1);
  h.Key(VK_ESCAPE);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(keys, (TKeyBindings{1, 2, 0, 3, 4, 5}));
}

struct NoKeyCase {
  std::vector<std::string> lists;
  bool accepted;
};
class NoKey : public KeyDialog, public ::testing::WithParamInterface<NoKeyCase> {};

TEST_P(NoKey, OneListMayHaveNoKeyTwoMayNot) {
  Open();
  for (const std::string& l : GetParam().lists) Choose(l, "<NO KEY>");
  h.Key(VK_RETURN);
  if (GetParam().accepted) {
    EXPECT_EQ(result, 1);
    EXPECT_EQ(keys.Left, 0);
  } else {
    EXPECT_EQ(h.Focused()->Caption(), "information");
    h.Key(VK_RETURN);
    h.Key(VK_ESCAPE);
    EXPECT_EQ(result, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(LeftAndDrop, NoKey,
                         ::testing::Values(NoKeyCase{{"cbLeft"}, true}, NoKeyCase{{"cbLeft", "cbDrop"}, false}));

TEST_F(KeyDialog, UnknownCodeLeavesNoSelectionAndReadsBackAsNoKeyAtAll) {
  Open(TKeyBindings{37, 38, 0, 39, 40, 999});
  EXPECT_EQ(Shown("cbDrop"), "");
  h.Key(VK_RETURN);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(keys.Drop, 65535);
}

// Typing in a closed list: each character chooses the next row that starts
// with it, wrapping round, as the player's choice.
struct TypingCase {
  std::string list;
  std::string typed;  // one character a step
  std::vector<std::string> shown;  // after each step
};
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.list << " \"" << c.typed << "\""; }
class KeyListTyping : public KeyDialog, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(KeyListTyping, ALetterOrDigitGoesToTheNextRowStartingWithIt) {
  Open();
  FocusList(GetParam().list);
  for (std::size_t i = 0; i < GetParam().typed.size(); ++i) {
    h.Type(GetParam().typed.substr(i, 1));
    EXPECT_EQ(Shown(GetParam().list), GetParam().shown[i]) << "after " << GetParam().typed.substr(0, i + 1);
    EXPECT_FALSE(h.Get<TComboBox>(GetParam().list).DroppedDown());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KeyListTyping,
    ::testing::Values(TypingCase{"cbLeft", "nnnn", {"N", "NUMPAD 0", "NUMPAD 1", "NUMPAD 2"}},
                      TypingCase{"cbLeft", "N", {"N"}},  // either case
                      TypingCase{"cbDrop", "77", {"7", "7"}},  // the only row with 7
                      TypingCase{"cbRight", "ccc", {"CRSR-DOWN", "C", "CRSR-LEFT"}},  // round the end
                      TypingCase{"cbFastDown", "e9e", {"E", "9", "E"}},
                      TypingCase{"cbRotateCCW", "#", {"CRSR-UP"}}));  // no row: nothing changes

TEST_F(KeyDialog, TypedKeyIsAChoiceLikeAClick) {
  Open();
  for (int i = 0; i < 5; ++i) h.Key(VK_DOWN);
  ASSERT_EQ(Shown("cbPreset"), "ALFA");
  FocusList("cbDrop");
  h.Type("a");
  EXPECT_EQ(Shown("cbDrop"), "A");
  EXPECT_EQ(Shown("cbPreset"), "--------");  // as after a choice by mouse
  EXPECT_EQ(Shown("cbLeft"), "J");
  h.Key(VK_RETURN);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(keys, (TKeyBindings{74, 75, 0, 76, 73, 65}));
}

TEST_F(KeyDialog, TypedPresetNameAppliesThePreset) {
  Open();
  h.Type("n");
  EXPECT_EQ(Shown("cbPreset"), "NUMPAD");
  EXPECT_EQ(Shown("cbLeft"), "NUMPAD 4");
  EXPECT_EQ(Shown("cbDrop"), "NUMPAD 0");
  h.Type("W");
  EXPECT_EQ(Shown("cbPreset"), "Wendrik(c)");
  EXPECT_EQ(Shown("cbFastDown"), "SPACE");
  h.Key(VK_RETURN);
  EXPECT_EQ(keys, (TKeyBindings{37, 38, 0, 39, 32, 40}));
}

TEST_F(KeyDialog, TypingInTheOpenListMovesTheHighlightAndEnterChooses) {
  Open();
  for (int i = 0; i < 5; ++i) h.Key(VK_DOWN);  // ALFA
  FocusList("cbDrop");
  h.Key(VK_DOWN, ssAlt);
  auto& drop = h.Get<TComboBox>("cbDrop");
  ASSERT_TRUE(drop.DroppedDown());
  h.Type("z");
  EXPECT_TRUE(drop.DroppedDown());
  EXPECT_EQ(Shown("cbDrop"), "SPACE");  // nothing chosen yet
  EXPECT_EQ(Shown("cbPreset"), "ALFA");
  EXPECT_LE(drop.TopRow(), 51);  // the row of Z is in view
  EXPECT_GT(drop.TopRow() + 8, 51);
  h.Key(VK_RETURN);
  EXPECT_FALSE(drop.DroppedDown());
  EXPECT_EQ(Shown("cbDrop"), "Z");
  EXPECT_EQ(Shown("cbPreset"), "--------");
  EXPECT_EQ(result, -1);  // that Enter chose in the list, it did not end the dialog
}

TEST_F(KeyDialog, PressOutsideTheOpenListClosesItChoosingNothing) {
  Open();
  TForm* dialog = h.Focused();
  const TRect place = dialog->BoundsRect();
  const int x = 200, y = 300;  // bare surface right of the game type
  ASSERT_FALSE(h.Focused()->ControlAt(x, y));
  h.Click("cbLeft");
  auto& left = h.Get<TComboBox>("cbLeft");
  ASSERT_TRUE(left.DroppedDown());
  left.Track(30);  // the mouse went over another row on its way out
  EXPECT_TRUE(h.PressAt(x, y)) << "the press started a move of the dialog";
  h.MouseUpAt(x, y);
  EXPECT_FALSE(left.DroppedDown());
  EXPECT_EQ(Shown("cbLeft"), "CRSR-LEFT");
  EXPECT_EQ(Shown("cbPreset"), "--------");
  EXPECT_EQ(dialog->BoundsRect(), place);
  // With the list closed the same press moves the dialog, as before.
  EXPECT_FALSE(h.PressAt(x, y));
  // A press on a button while a list is open only closes the list.
  h.Click("cbLeft");
  ASSERT_TRUE(left.DroppedDown());
  const TRect ok = h.Find("pOK")->ScreenRect();
  EXPECT_TRUE(h.PressAt(ok.Left + 5, ok.Top + 5));
  h.MouseUpAt(ok.Left + 5, ok.Top + 5);
  EXPECT_FALSE(left.DroppedDown());
  EXPECT_EQ(Shown("cbLeft"), "CRSR-LEFT");
  EXPECT_EQ(result, -1);
  EXPECT_EQ(h.Focused(), dialog);
  h.Key(VK_ESCAPE);
  EXPECT_EQ(result, 0);
}

// ---- the clockwise list and the options ----

// The clockwise list counts in the check for a key used twice only when it
// holds a key: "<NO KEY>" there is nobody's duplicate.
struct ClockwiseCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> choices;  // list, row
  bool accepted;
  std::uint16_t rotateCW;  // on OK
};
void PrintTo(const ClockwiseCase& c, std::ostream* os) { *os << c.name; }
class ClockwiseKey : public KeyDialog, public ::testing::WithParamInterface<ClockwiseCase> {};

TEST_P(ClockwiseKey, CountsInTheDuplicateCheckWhenItHoldsAKey) {
  Open();
  for (const auto& [list, row] : GetParam().choices) Choose(list, row);
  h.Key(VK_RETURN);
  if (GetParam().accepted) {
    EXPECT_EQ(result, 1);
    EXPECT_EQ(keys.RotateCW, GetParam().rotateCW);
  } else {
    ASSERT_EQ(OnTop(), "information");
    h.Key(VK_RETURN);
    EXPECT_EQ(result, -1);
    h.Key(VK_ESCAPE);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(keys, TKeyBindings{});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, ClockwiseKey,
    ::testing::Values(ClockwiseCase{"OwnKey", {{"cbRotateCW", "X"}}, true, 88},
                      ClockwiseCase{"NumpadKey", {{"cbRotateCW", "NUMPAD /"}}, true, 111},
                      ClockwiseCase{"SameAsRotate", {{"cbRotateCW", "CRSR-UP"}}, false, 0},
                      ClockwiseCase{"SameAsDrop", {{"cbRotateCW", "SPACE"}}, false, 0},
                      ClockwiseCase{"NoKeyBesideAnotherNoKey", {{"cbLeft", "<NO KEY>"}}, true, 0},
                      ClockwiseCase{"NoKeyAgainAfterAKey", {{"cbRotateCW", "K"}, {"cbRotateCW", "<NO KEY>"},
                                                            {"cbDrop", "<NO KEY>"}}, true, 0},
                      ClockwiseCase{"TakesTheKeyAnotherListGaveUp",
                                    {{"cbRotateCCW", "W"}, {"cbRotateCW", "CRSR-UP"}}, true, 38}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyDialog, PresetsLeaveTheClockwiseKeyAsItIs) {
  Open(TKeyBindings{37, 38, 88, 39, 40, 32});
  EXPECT_EQ(Shown("cbRotateCW"), "X");
  for (int i = 0; i < 4; ++i) h.Key(VK_DOWN);  // NUMPAD
  EXPECT_EQ(Shown("cbLeft"), "NUMPAD 4");
  EXPECT_EQ(Shown("cbRotateCW"), "X");
  h.Key(VK_RETURN);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(keys, (TKeyBindings{100, 101, 88, 102, 98, 96}));
}

TEST_F(KeyDialog, ClockwiseListDrawsItsRowsLikeTheOthers) {
  Open(TKeyBindings{37, 38, 37, 39, 40, 32});  // the same key as Left, shown alike
  const TBitmap& b = h.Focused()->Buffer();
  const TRect left = h.Find("cbLeft")->ScreenRect(), cw = h.Find("cbRotateCW")->ScreenRect();
  ASSERT_EQ(left.Width(), cw.Width());
  int text = 0;
  for (int y = 0; y < left.Height(); ++y)
    for (int x = 0; x < left.Width(); ++x) {
      ASSERT_EQ(b.Color(cw.Left + x, cw.Top + y), b.Color(left.Left + x, left.Top + y)) << x << "," << y;
      text += b.Color(cw.Left + x, cw.Top + y) == clWhite;
    }
  EXPECT_GT(text, 50);  // "CRSR-LEFT" in white
  h.Key(VK_ESCAPE);
}

TEST_F(KeyDialog, OptionsShowAndAreTakenOnOkByMouseAndKeyboard) {
  Open(TKeyBindings{}, TOptions{TGameType::Sixtile, false, true, false});
  auto& plumbo = h.Get<TRadioButton>("rbPlumbo");
  auto& sixtile = h.Get<TRadioButton>("rbSixtile");
  auto& background = h.Get<TCheckBox>("cbBackground");
  auto& muzax = h.Get<TCheckBox>("cbMuzax");
  auto& soundFX = h.Get<TCheckBox>("cbSoundFX");
  EXPECT_FALSE(plumbo.Checked);
  EXPECT_TRUE(sixtile.Checked);
  EXPECT_FALSE(background.Checked);
  EXPECT_TRUE(muzax.Checked);
  EXPECT_FALSE(soundFX.Checked);
  // By mouse.
  h.Click("rbPlumbo");
  EXPECT_TRUE(plumbo.Checked);
  EXPECT_FALSE(sixtile.Checked);
  h.Click("cbBackground");
  EXPECT_TRUE(background.Checked);
  // By keyboard: Space ticks and unticks, the arrows choose the other game.
  h.Key(VK_TAB);  // from the background to the music
  ASSERT_EQ(h.Focused()->ActiveControl(), &muzax);
  h.Key(VK_SPACE);
  EXPECT_FALSE(muzax.Checked);
  h.Key(VK_TAB);
  h.Key(VK_SPACE);
  EXPECT_TRUE(soundFX.Checked);
  h.Key(VK_SPACE);
  h.Key(VK_SPACE);
  EXPECT_TRUE(soundFX.Checked);
  h.Key(VK_TAB, ssShift);
  h.Key(VK_TAB, ssShift);
  h.Key(VK_TAB, ssShift);
  ASSERT_EQ(h.Focused()->ActiveControl(), &sixtile);
  h.Key(VK_UP);  // to Plumbo, which is chosen already
  EXPECT_EQ(h.Focused()->ActiveControl(), &plumbo);
  EXPECT_TRUE(plumbo.Checked);
  h.Key(VK_DOWN);
  EXPECT_EQ(h.Focused()->ActiveControl(), &sixtile);
  EXPECT_TRUE(sixtile.Checked);
  EXPECT_FALSE(plumbo.Checked);
  h.Key(VK_RIGHT);  // round to the first again
  EXPECT_TRUE(plumbo.Checked);
  h.Key(VK_LEFT);
  EXPECT_TRUE(sixtile.Checked);
  EXPECT_EQ(options, (TOptions{TGameType::Sixtile, false, true, false}));  // nothing handed back yet
  h.Key(VK_RETURN);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(options, (TOptions{TGameType::Sixtile, true, false, true}));
}

TEST_F(KeyDialog, CancelAndARefusedOkHandBackNoOption) {
  Open(TKeyBindings{}, TOptions{});
  h.Click("rbSixtile");
  h.Click("cbBackground");
  h.Click("cbMuzax");
  h.Click("cbSoundFX");
  Choose("cbRotateCW", "SPACE");  // Drop's key: OK is refused
  h.Click("pOK");
  ASSERT_EQ(OnTop(), "information");
  h.Key(VK_RETURN);
  EXPECT_EQ(options, TOptions{});
  h.Click("pCancel");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(options, TOptions{});
  EXPECT_EQ(keys, TKeyBindings{});
}

TEST(KeyTables, NamesAndPresetsAsTheGameKnowsThem) {
  EXPECT_EQ(KeyNames.size(), 67u);
  EXPECT_STREQ(KeyNames[66].Name, "NUMPAD /");
  EXPECT_EQ(KeyNames[66].Code, 111);
  EXPECT_STREQ(KeyNames[52].Name, "NUMPAD 0");
  std::set<int> codes;
  for (const TKey& k : KeyNames) codes.insert(k.Code);
  EXPECT_EQ(codes.size(), 67u);
  EXPECT_STREQ(KeyPresets[3].Name, "Wendrik(c)");
  EXPECT_EQ(KeyPresets[2].Codes[4], 13);
}

// Through the main window: F2, a preset, OK; the new keys play and are saved.
TEST_F(GameTest, NewKeysDriveTheEngineAndAreSaved) {
  Start({2});
  h.Key(VK_F1);
  h.Key(VK_F2);
  ASSERT_EQ(DialogCaption(), "config");
  for (int i = 0; i < 5; ++i) h.Key(VK_DOWN);  // ALFA
  h.Key(VK_RETURN);
  EXPECT_EQ(DialogCaption(), "");
  EXPECT_EQ(Main()->Keys().Left, 74);
  const int col = Engine().Col();
  h.Key('J');
  EXPECT_EQ(Engine().Col(), col - 1);
  h.Key(VK_LEFT);  // no longer bound
  EXPECT_EQ(Engine().Col(), col - 1);
  h.Key(VK_F5);
  h.Key('Y');
  ASSERT_TRUE(h.Finished());
  TSettingsFile f(SettingsFile());
  std::string name;
  TKeyBindings k;
  THighScore t;
  TSettingsTarget target{name, k, t, nullptr, nullptr};
  f.Load(target);
  EXPECT_EQ(k, (TKeyBindings{74, 75, 0, 76, 73, 32}));
}

}  // namespace
