// Sixtile through the whole program, headless: chosen in the key dialog, it
// takes over at the next new game and never under a running one; a game to
// its end enters its score into Sixtile's own table, which the list shows and
// the settings file keeps beside Plumbo's.
#include "GameHarness.h"
#include "engine/HexGrid.h"
#include "storage/SettingsFile.h"

namespace {

class SixtileFlowTest : public GameTest {
 protected:
  // The key dialog's game type set to Sixtile (or Plumbo) and confirmed.
  void Choose(const char* button) {
    h.Key(VK_F2);
    ASSERT_EQ(DialogCaption(), "config");
    h.Click(button);
    h.Click("pOK");
    ASSERT_EQ(DialogCaption(), "");
  }
  // The colour of a pixel of the bucket, in the bucket's own coordinates.
  TColor BucketPixel(int x, int y) {
    const TRect b = Main()->pbBucket.ScreenRect();
    return Main()->Buffer().Color(b.Left + x, b.Top + y);
  }
  // The names the score list shows.
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    for (int i = 0; i < Main()->lbHighScores.Items.Count(); ++i) names.push_back(Main()->lbHighScores.Items[i]);
    return names;
  }
  // Drops every piece where it enters until the name prompt or the end.
  void PlayToTheEnd() {
    for (int i = 0; i < 200 && DialogCaption().empty() && !Main()->Game()->GameOver(); ++i) {
      h.Key(VK_SPACE);
      h.Key(VK_DOWN);
    }
  }
};

// An empty cell shows its dim outline: the top edge's middle pixel, not black;
// inside, black.
const TColor EmptyEdge = RGB(48, 48, 48);

TEST_F(SixtileFlowTest, ChosenWithNoGameRunningItsEmptyBoardShowsAtOnce) {
  Start();
  EXPECT_EQ(BucketPixel(HexLeft(0) + 8, HexTop(0, 0)), clBlack);  // Plumbo's black bucket
  Choose("rbSixtile");
  ASSERT_NE(Main()->Sixtile(), nullptr);
  EXPECT_EQ(Main()->Engine(), nullptr);
  for (auto [c, r] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{12, 27}, std::pair{7, 13}}) {
    EXPECT_EQ(BucketPixel(HexLeft(c) + 8, HexTop(c, r)), EmptyEdge) << c << ", " << r;
    EXPECT_EQ(BucketPixel(HexLeft(c) + 8, HexTop(c, r) + 7), clBlack) << c << ", " << r;
  }
  EXPECT_TRUE(Main()->Game()->GameOver());
  // And back: Plumbo's black bucket again.
  Choose("rbPlumbo");
  ASSERT_NE(Main()->Engine(), nullptr);
  EXPECT_EQ(BucketPixel(HexLeft(0) + 8, HexTop(0, 0)), clBlack);
}

TEST_F(SixtileFlowTest, SwitchingWhileAGameRunsChangesNothingUntilTheNextNewGame) {
  Start({1, 1, 1});
  h.Key(VK_F1);
  h.Advance(1200);
  TPlumbo* plumbo = Main()->Engine();
  ASSERT_NE(plumbo, nullptr);
  const int row = plumbo->Row(), col = plumbo->Col();
  const std::vector<std::string> listed = Listed();
  Choose("rbSixtile");
  // The same Plumbo game goes on: its piece, its keys, its table.
  ASSERT_EQ(Main()->Engine(), plumbo);
  EXPECT_FALSE(plumbo->GameOver());
  EXPECT_EQ(plumbo->Row(), row + 2);  // the two steps after a dialog
  h.Key(VK_LEFT);
  EXPECT_EQ(plumbo->Col(), col - 1);
  EXPECT_EQ(Listed(), listed);
  h.Key(VK_F3);  // a pause and its end change nothing either
  h.Key(VK_F3);
  EXPECT_EQ(Main()->Engine(), plumbo);
  // F1 asks first; No keeps the game, Yes starts Sixtile.
  h.Key(VK_F1);
  ASSERT_EQ(DialogCaption(), "confirm");
  h.Key('N');
  EXPECT_EQ(Main()->Engine(), plumbo);
  h.Key(VK_F1);
  ASSERT_EQ(DialogCaption(), "confirm");
  h.Key('Y');
  ASSERT_NE(Main()->Sixtile(), nullptr);
  EXPECT_FALSE(Main()->Sixtile()->GameOver());
  EXPECT_TRUE(Main()->Sixtile()->Falling());
  EXPECT_EQ(Main()->GameType(), TGameType::Sixtile);
}

TEST_F(SixtileFlowTest, AWholeGameEndsWithTheNameInSixtilesTableAndPlumbosUntouched) {
  Start();
  Choose("rbSixtile");
  queue.Set({0, 3, 4, 5, 6, 1, 2});
  Main()->PieceSource = queue.Source();
  h.Key(VK_F1);
  TSixtile& game = *Main()->Sixtile();
  // Rows and drops alone seldom reach the table's 1000: start from more.
  game.SetCounters(4200, 0, 0);
  PlayToTheEnd();
  ASSERT_EQ(DialogCaption(), "Prompt");
  EXPECT_TRUE(game.Paused());
  const std::int32_t score = game.Score();
  EXPECT_GT(score, 4200);
  h.Type("Hexa");
  h.Key(VK_RETURN);
  EXPECT_TRUE(game.GameOver());
  EXPECT_TRUE(Main()->lGameOver.Visible());
  // The list shows Sixtile's table with the new entry at its rank.
  EXPECT_EQ(Main()->lbHighScores.Items[6], "Hexa");
  EXPECT_EQ(Main()->lbHighScores.Items.Objects(6), score);
  EXPECT_EQ(Main()->SixtileHighScore().Names(6), "Hexa");
  EXPECT_EQ(Main()->HighScore().Count(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Main()->HighScore().Names(i), "Quelp");
  h.Key(VK_F5);
  h.Key('Y');
  ASSERT_TRUE(h.Finished());
  // Saved: Plumbo's table as it was, Sixtile's with Hexa, and the choice.
  std::string name;
  TKeyBindings keys{};
  TOptions options;
  THighScore plumbo, sixtile(SixtileScoreTag);
  TSettingsTarget t{name, keys, plumbo, nullptr, nullptr};
  t.Options = &options;
  t.SixtileScores = &sixtile;
  TSettingsFile(SettingsFile()).Load(t);
  ASSERT_EQ(plumbo.Count(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(plumbo.Names(i), "Quelp");
  ASSERT_EQ(sixtile.Count(), 10);
  EXPECT_EQ(sixtile.Names(6), "Hexa");
  EXPECT_EQ(sixtile.Scores(6), score);
  EXPECT_EQ(options.GameType, TGameType::Sixtile);
  EXPECT_EQ(name, "Hexa");
}

// After a restart the choice and the table are back: Sixtile's board and its
// list at once, and F1 plays Sixtile.
TEST_F(SixtileFlowTest, TheChoiceAndTheTableComeBackAfterARestart) {
  {
    THighScore table, sixtile(SixtileScoreTag);
    table.SetDefaults();
    sixtile.SetDefaults();
    sixtile.Insert("Hexa", 9500);
    const TOptions options{TGameType::Sixtile};
    TSettingsSource source{"", TKeyBindings{37, 38, 0, 39, 40, 32}, table, 100, 100};
    source.Options = &options;
    source.SixtileScores = &sixtile;
    TSettingsFile(SettingsFile()).Save(source);
  }
  Start();
  ASSERT_NE(Main()->Sixtile(), nullptr);
  EXPECT_EQ(Main()->lbHighScores.Items[1], "Hexa");
  EXPECT_EQ(Main()->lbHighScores.ItemIndex(), 0);  // the first row highlighted, as at every start
  EXPECT_EQ(BucketPixel(HexLeft(3) + 8, HexTop(3, 5)), EmptyEdge);
  h.Key(VK_F1);
  ASSERT_NE(Main()->Sixtile(), nullptr);
  EXPECT_TRUE(Main()->Sixtile()->Falling());
  // Back to Plumbo with no game running: its table again.
  h.Key(VK_F5);
  h.Key('N');
  Choose("rbPlumbo");
  ASSERT_NE(Main()->Sixtile(), nullptr);  // a game runs: still Sixtile
  EXPECT_EQ(Main()->lbHighScores.Items[1], "Hexa");
}

}  // namespace
