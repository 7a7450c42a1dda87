// Reliability drills: the settings file survives being killed mid-save, and
// the whole game survives a long stream of random input.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "GameHarness.h"
#include "engine/Blocks.h"
#include "platform/os/Streams.h"
#include "storage/SettingsFile.h"

namespace {

// Killed at any moment of a save, the file is the whole old one or the whole
// new one; the leftovers of the killed saves never pile up. Saved in place, and
// through a link into another folder, whose target is what is replaced.
class CrashWhileSaving : public ::testing::TestWithParam<bool> {};

TEST_P(CrashWhileSaving, FileIsAlwaysTheWholeOldOrTheWholeNew) {
  const bool linked = GetParam();
  TTempDir dir;
  const std::string path = dir / "plumbo.cfg";
  const std::string folder = linked ? dir / "saves" : dir.Path();
  if (linked) {
    std::filesystem::create_directory(folder);
    std::filesystem::create_symlink("saves/real.cfg", path);
  }
  THighScore small, big;
  small.SetDefaults();
  big.SetDefaults();
  for (int i = 0; i < 10; ++i) big.Insert(std::string(12, char('a' + i)), 20000 + i);
  const TKeyBindings keys;
  TSettingsFile(path).Save({"Ann", keys, small, 1, 2});

  std::mt19937 rng(2026);
  const int kills = 300;
  int seenAnn = 0, seenBob = 0;
  for (int k = 0; k < kills; ++k) {
    int saved[2];
    ASSERT_EQ(::pipe(saved), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves the two versions in turn until it is killed, telling each save done.
      ::close(saved[0]);
      TSettingsFile f(path);
      for (int n = 0;; ++n) {
        f.Save(n % 2 ? TSettingsSource{"Ann", keys, small, 1, 2} : TSettingsSource{"Bob", keys, big, 3, 4});
        (void)!::write(saved[1], "s", 1);
      }
    }
    ::close(saved[1]);
    // However busy the machine, the kill comes while saving: after one or two
    // whole saves (Bob, then Ann), at a random moment of the next ones.
    char done;
    for (int n = 0; n < 1 + k % 2; ++n) ASSERT_EQ(::read(saved[0], &done, 1), 1) << "the saving child died";
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(rng));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(saved[0]);
    // Whatever moment it died at, the file reads back whole.
    std::string name;
    TKeyBindings k2;
    THighScore t;
    std::int32_t top = 0, left = 0;
    TSettingsTarget target{name, k2, t, [&](std::int32_t v) { top = v; }, [&](std::int32_t v) { left = v; }};
    TFileStream f(path, TFileMode::fmOpenRead);
    ASSERT_NO_THROW(ReadSettings(f, target)) << "after kill " << k;
    ASSERT_TRUE(name == "Ann" || name == "Bob") << name;
    ASSERT_EQ(t.Count(), 10);
    ASSERT_EQ(left, name == "Ann" ? 2 : 4);
    (name == "Ann" ? seenAnn : seenBob)++;
  }
  // The kills landed at different moments: both versions were seen.
  EXPECT_GT(seenAnn, 0);
  EXPECT_GT(seenBob, 0);
  // One more save clears what the last killed one left; the link stays.
  TSettingsFile(path).Save({"Cy", keys, small, 5, 6});
  if (linked) {
    EXPECT_EQ(std::filesystem::read_symlink(path), "saves/real.cfg");
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"plumbo.cfg", "saves"}));
  }
  std::vector<std::string> files;
  for (auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{linked ? "real.cfg" : "plumbo.cfg"});
  std::printf("crash while saving%s: %d kills survived (%d old, %d new)\n", linked ? " through a link" : "", kills,
              seenAnn, seenBob);
}

INSTANTIATE_TEST_SUITE_P(Drill, CrashWhileSaving, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ThroughALink" : "InPlace"; });

// A long random stream of keys, clicks, typing, close requests and clock jumps,
// with dialogs answered at random. After every step the engine's rules hold.
// When the monkey quits the game, the game is started again on the settings
// file it left, so saving and loading are drilled too.
class TMonkey {
 public:
  TMonkey(const std::string& settings, std::mt19937& rng) : FRng(rng) {
    h.Start([settings] { RunPlumbo(settings); });
  }

  bool Finished() const { return h.Finished(); }

  TfmMainPlumbo* Main() {
    for (TForm* f : stage.App->Forms())
      if (auto* m = dynamic_cast<TfmMainPlumbo*>(f)) return m;
    return nullptr;
  }

  void CheckInvariants() {
    TfmMainPlumbo* m = Main();
    if (!m || !m->Engine()) return;
    TPlumbo& e = *m->Engine();
    if (e.Cell(-1, 0) == 0) return;  // no game yet: no walls laid
    for (int r = -1; r < BucketRows; ++r) {
      ASSERT_EQ(e.Cell(-1, r), 1);
      ASSERT_EQ(e.Cell(BucketCols, r), 1);
    }
    for (int c = -1; c <= BucketCols; ++c) ASSERT_EQ(e.Cell(c, BucketRows), 1);
    if (!e.GameOver()) {
      // The falling piece: four squares, each showing its own tile.
      int squares = 0;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
          const char t = ShapeCell(e.Piece(), e.Rotation(), y, x);
          if (t == EmptyCell) continue;
          ++squares;
          ASSERT_EQ(e.Cell(e.Col() + x, e.Row() + y), t);
        }
      ASSERT_EQ(squares, 4);
    }
    // Counters only grow within a game; a new game starts them again.
    if (e.Score() < FScore || e.Lines() < FLines || e.Level() < FLevel) {
      ASSERT_EQ(e.Lines(), 0);
      ASSERT_EQ(e.Level(), 0);
      ASSERT_LE(e.Score(), 23);
    }
    FScore = e.Score();
    FLines = e.Lines();
    FLevel = e.Level();
  }

  void Step() {
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRng); };
    static const std::uint16_t keys[] = {VK_LEFT, VK_RIGHT, VK_UP,     VK_DOWN,   VK_SPACE, VK_F1,  VK_F2,  VK_F3,
                                         VK_F4,   VK_F5,    VK_RETURN, VK_ESCAPE, 'Y',      'N',    'J',    'K',
                                         'L',     'I',      'A',       VK_TAB,    VK_HOME,  VK_END, VK_BACK, VK_DELETE};
    switch (pick(10)) {
      case 0: case 1: case 2: case 3:
        h.Key(keys[pick(int(std::size(keys)))], pick(6) == 0 ? TShiftState(1u << pick(3)) : 0);
        break;
      case 4: {  // a click on any visible control of the window in front
        TForm* f = h.Focused();
        if (!f) break;
        std::vector<TControl*> all;
        std::function<void(TControl&)> walk = [&](TControl& c) {
          for (TControl* k : c.Children())
            if (k->Visible()) {
              all.push_back(k);
              walk(*k);
            }
        };
        walk(*f);
        if (!all.empty()) h.Click(all[std::size_t(pick(int(all.size())))]->Name);
        break;
      }
      case 5: h.Type(std::string(1, char('a' + pick(26)))); break;
      case 6: h.Advance(pick(2000)); break;
      case 7: h.Advance(50); break;
      case 8:
        if (pick(20) == 0) h.CloseWindow();
        break;
      default:
        h.Key(VK_SPACE);
        h.Key(VK_DOWN);
        break;
    }
  }

 private:
  std::mt19937& FRng;
  std::int32_t FScore = 0, FLines = 0, FLevel = 0;
  THeadless stage;
  THarness h{stage};
};

TEST(Monkey, RandomPlayNeverBreaksTheGame) {
  TTempDir dir;
  std::mt19937 rng(7);
  int steps = 0, starts = 0;
  while (steps < 20000) {
    TMonkey monkey(dir / "plumbo.cfg", rng);
    ++starts;
    for (; steps < 20000 && !monkey.Finished(); ++steps) {
      monkey.Step();
      ASSERT_NO_FATAL_FAILURE(monkey.CheckInvariants()) << "after step " << steps;
    }
    FreeBackgroundBitmap();
  }
  // Every run ended by saving a file that the next run could read.
  std::string name;
  TKeyBindings keys;
  THighScore table;
  TSettingsTarget target{name, keys, table, nullptr, nullptr};
  EXPECT_NO_THROW(TSettingsFile(dir / "plumbo.cfg").Load(target));
  std::printf("monkey: %d steps over %d starts of the game\n", steps, starts);
}

}  // namespace
