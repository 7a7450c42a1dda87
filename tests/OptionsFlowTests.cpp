// The options through the whole game: the clockwise key from the file, the
// key dialog's options taken on OK only, and the background they switch.
#include "GameHarness.h"
#include "SettingsFixture.h"
#include "dialogs/Skin.h"

namespace {

class OptionsFlow : public GameTest {
 protected:
  void TearDown() override {
    GameTest::TearDown();
    FreeBackgroundBitmap();  // the waves again for the next test
  }
  // A settings file as an earlier run left it.
  void Saved(const TKeyBindings& keys, const TOptions& options) {
    THighScore table, sixtile(SixtileScoreTag);
    table.SetDefaults();
    sixtile.SetDefaults();
    TSettingsSource source{"", keys, table, 100, 100};
    source.Options = &options;
    source.SixtileScores = &sixtile;
    TSettingsFile(SettingsFile()).Save(source);
  }
  struct TStored {
    TKeyBindings keys;
    TOptions options;
  };
  TStored Stored() {
    TStored s;
    std::string name;
    THighScore table, sixtile(SixtileScoreTag);
    TSettingsTarget t{name, s.keys, table, nullptr, nullptr};
    t.Options = &s.options;
    t.SixtileScores = &sixtile;
    TSettingsFile(SettingsFile()).Load(t);
    return s;
  }
  // Chooses a row of a list of the dialog on top: open it, move, Enter.
  void Choose(const std::string& list, const std::string& row) {
    auto& c = h.Get<TComboBox>(list);
    int target = -1;
    for (int i = 0; i < c.Items.Count(); ++i)
      if (c.Items[i] == row) target = i;
    ASSERT_GE(target, 0) << row;
    h.Click(list);
    h.Key(VK_HOME);
    for (int i = 0; i < target; ++i) h.Key(VK_DOWN);
    h.Key(VK_RETURN);
    ASSERT_EQ(c.ItemIndex(), target);
  }
  void Quit() {
    h.Key(VK_F5);
    h.Key('Y');
    ASSERT_TRUE(h.Finished());
  }
};

// The bare surface of a window (no control on it): what the background shows.
struct TArea {
  int left, top, right, bottom;
};
const TArea MainBare{180, 93, 430, 105};  // between the preview and the buttons
const TArea TitleGaps{8, 4, 40, 6};        // between the title strip's first stripes

// Where the background is plain, every pixel of the area has the skin's plain
// colour; where it waves, each is the wave picture's pixel.
bool Plain(const TForm& f, const TArea& a) {
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x)
      if (const_cast<TForm&>(f).Buffer().Color(x, y) != Skin.PlainBack) return false;
  return true;
}
bool Waves(const TForm& f, const TArea& a) {
  const TWavePicture* waves = BackgroundBitmap();
  if (!waves) return false;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x)
      if (const_cast<TForm&>(f).Buffer().Pixel(x, y) != waves->Pixel(x, y)) return false;
  return true;
}

TEST_F(OptionsFlow, SavedClockwiseKeyTurnsThePieceClockwise) {
  Saved({37, 38, 'X', 39, 40, 32}, TOptions{});
  Start({4, 4});  // the T: four distinct rotations
  EXPECT_EQ(Main()->Keys().RotateCW, 'X');
  h.Key(VK_F1);
  ASSERT_EQ(Engine().Rotation(), 0);
  h.Key('X');
  EXPECT_EQ(Engine().Rotation(), 3);  // pointing right: a clockwise quarter from up
  h.Key('X');
  EXPECT_EQ(Engine().Rotation(), 2);
  h.Key(VK_UP);
  EXPECT_EQ(Engine().Rotation(), 3);
  Quit();
  EXPECT_EQ(Stored().keys.RotateCW, 'X');
}

TEST_F(OptionsFlow, WithoutAClockwiseKeyNoKeyTurnsClockwise) {
  Start({4, 4});
  h.Key(VK_F1);
  for (std::uint16_t key : {std::uint16_t('X'), std::uint16_t(VK_NUMPAD0), std::uint16_t(VK_RETURN)}) h.Key(key);
  EXPECT_EQ(Engine().Rotation(), 0);
  Quit();
  // Nothing changed: the file of the four blocks alone.
  const Bytes file = ReadAll(SettingsFile());
  const Bytes options = Str("[options]");
  EXPECT_EQ(std::search(file.begin(), file.end(), options.begin(), options.end()), file.end());
  const Bytes first = DefaultFile();
  ASSERT_GE(file.size(), 237u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 237), Bytes(first.begin(), first.begin() + 237));
}

TEST_F(OptionsFlow, KeyDialogOptionsTakeEffectOnOkAndNotOnCancel) {
  Start();
  ASSERT_TRUE(BackgroundWaves());
  EXPECT_TRUE(Waves(*Main(), MainBare));
  h.Key(VK_F2);
  ASSERT_EQ(DialogCaption(), "config");
  h.Click("cbBackground");
  h.Click("rbSixtile");
  h.Click("cbSoundFX");
  Choose("cbRotateCW", "Q");
  EXPECT_TRUE(BackgroundWaves());  // nothing in force before OK
  h.Click("pOK");
  ASSERT_EQ(DialogCaption(), "");
  EXPECT_EQ(Main()->Options(), (TOptions{TGameType::Sixtile, false, false, true}));
  EXPECT_EQ(Main()->Keys().RotateCW, 'Q');
  EXPECT_FALSE(BackgroundWaves());
  EXPECT_TRUE(Plain(*Main(), MainBare));
  // Changed again, and cancelled: nothing changes.
  h.Key(VK_F2);
  EXPECT_FALSE(h.Get<TCheckBox>("cbBackground").Checked);  // the dialog shows what is in force
  EXPECT_TRUE(Plain(*h.Focused(), TitleGaps));             // and has the plain look itself
  h.Click("cbBackground");
  h.Click("rbPlumbo");
  h.Click("cbMuzax");
  h.Key(VK_ESCAPE);
  ASSERT_EQ(DialogCaption(), "");
  EXPECT_EQ(Main()->Options(), (TOptions{TGameType::Sixtile, false, false, true}));
  EXPECT_TRUE(Plain(*Main(), MainBare));
  Quit();
  const TStored s = Stored();
  EXPECT_EQ(s.options, (TOptions{TGameType::Sixtile, false, false, true}));
  EXPECT_EQ(s.keys.RotateCW, 'Q');
}

TEST_F(OptionsFlow, PlainBackgroundFromTheFileAndEveryWindowChangesAtOnce) {
  Saved(TKeyBindings{}, TOptions{TGameType::Plumbo, false, false, false});
  Start();
  EXPECT_FALSE(BackgroundWaves());
  EXPECT_TRUE(Plain(*Main(), MainBare));
  h.Key(VK_F4);  // About, over the main window
  ASSERT_EQ(DialogCaption(), "about");
  TForm& about = *h.Focused();
  EXPECT_TRUE(Plain(about, TitleGaps));
  // Switched while both are open: both change, at the next turn of the loop.
  // Play is halted and its clock asleep, so a pointer move makes that turn.
  const auto nextTurn = [&] {
    h.Backend.Push(TInputEvent(TEventKind::MouseMove));
    h.Resume();
  };
  SetBackgroundWaves(true);
  nextTurn();
  EXPECT_TRUE(Waves(*Main(), MainBare));
  EXPECT_TRUE(Waves(about, TitleGaps));
  SetBackgroundWaves(false);
  nextTurn();
  EXPECT_TRUE(Plain(*Main(), MainBare));
  EXPECT_TRUE(Plain(about, TitleGaps));
  h.Key(VK_RETURN);
  // The frame, the title strip and the buttons keep their colours.
  const TBitmap& b = Main()->Buffer();
  EXPECT_EQ(b.Color(50, 0), Skin.FrameLight);
  EXPECT_EQ(b.Color(100, 3), Skin.TitleLines);
  const TRect button = Main()->pNewGame.ScreenRect();
  EXPECT_EQ(b.Color(button.Left + 4, button.Top + 4), Skin.Button);
  Quit();
}

}  // namespace
