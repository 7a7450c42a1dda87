// The whole game on settings files it cannot trust: a pipe in the file's place,
// memory running out while reading, a player name a megabyte long.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "GameHarness.h"
#include "PlumboProbe.h"
#include "SettingsFixture.h"
#include "WatchedFiles.h"
#include "platform/os/FileSystem.h"

namespace fs = std::filesystem;

namespace {

const char* const Terminate = "\rDo you want to terminate the application?";

// A name as a failure shows it: a megabyte would drown the report.
std::string Shown(const std::string& name) {
  return name.size() <= 40 ? name : name.substr(0, 40) + "... (" + std::to_string(name.size()) + " bytes)";
}

class SettingsFlow : public GameTest {
 protected:
  // Starts the game on the file at `path`. Should the start wait on a pipe
  // there, the test fails after 20 s and a writer lets it go.
  void StartOn(const std::string& path) {
    std::promise<void> started;
    auto watch = std::async(std::launch::async, [&, done = started.get_future()] {
      if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return false;
      const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
      return true;
    });
    h.Start([path] { RunPlumbo(path); });
    started.set_value();
    EXPECT_FALSE(watch.get()) << "the start waited on " << path;
    ASSERT_TRUE(Main()) << "no main window";
  }
  // Goes on after the error, plays a little, and quits.
  void GoOnPlayAndQuit() {
    h.Key(VK_ESCAPE);
    ASSERT_EQ(DialogCaption(), "");
    EXPECT_EQ(Main()->lbHighScores.Items.Count(), 10);
    EXPECT_EQ(Main()->Keys(), TKeyBindings{});
    h.Key(VK_F1);
    h.Advance(1100);
    EXPECT_GT(Engine().Row(), 2);  // the timer runs
    h.Key(VK_F5);
    h.Key('Y');
    EXPECT_TRUE(h.Finished());
  }
  State ReadBack(const std::string& path) {
    State s;
    TSettingsFile f(path);
    auto t = s.Target();
    f.Load(t);
    return s;
  }
};

TEST_F(SettingsFlow, PipeInPlaceOfTheFileIsReportedNeverWaitedOnAndKeptAside) {
  // In a folder whose name the message shows in the dialogs' Western text.
  const std::string folder = dir / "sp\xC3\xA4\xC3\x9F";
  fs::create_directory(folder);
  const std::string path = folder + "/plumbo.cfg";
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  StartOn(path);
  ASSERT_EQ(DialogCaption(), "error");
  // The path, one character too long for a line of the dialog, is broken
  // after its last folder.
  ASSERT_EQ((dir.Path() + "/sp\xE4\xDF/plumbo.cfg").size(), 39u);
  EXPECT_EQ(DialogText(), "Cannot open file " + dir.Path() + "/sp\xE4\xDF/\rplumbo.cfg" +
                              "\rIt will be kept as plumbo.cfg.unreadable at the next save." + Terminate);
  // Said over a complete window whose timer runs, so the loop keeps turning
  // under the message (and a second start is answered meanwhile).
  EXPECT_TRUE(Main()->tTimer.Enabled());
  EXPECT_EQ(Main()->lbHighScores.ItemIndex(), 0);
  GoOnPlayAndQuit();
  EXPECT_EQ(fs::symlink_status(path + ".unreadable").type(), fs::file_type::fifo);
  EXPECT_EQ(ReadBack(path).table.Count(), 10);
}

TEST_F(SettingsFlow, MemoryRunningOutWhileReadingIsHandledLikeAReadError) {
  THighScore table;
  table.SetDefaults();
  {
    TFileStream f(SettingsFile(), TFileMode::fmCreate);
    WriteSettings(f, {"Cy", TKeyBindings{65, 87, 0, 68, 83, 32}, table, 123, 321});
  }
  const Bytes original = ReadAll(SettingsFile());
  TWatchedFiles files(dir.Path());
  files.OnRead = [](int) { throw std::bad_alloc(); };
  {
    const TFileSystemOverride watched(files);
    StartOn(SettingsFile());
  }
  ASSERT_EQ(DialogCaption(), "error");
  EXPECT_EQ(DialogText(), "Out of memory\r" + SettingsFile() +
                              " cannot be read: it will be kept as plumbo.cfg.unreadable at the next save." + Terminate);
  EXPECT_EQ(Main()->PlayerName(), "");
  GoOnPlayAndQuit();
  EXPECT_EQ(ReadAll(SettingsFile() + ".unreadable"), original);
  EXPECT_EQ(ReadBack(SettingsFile()).table.Count(), 10);
}

// The settings path is a link into a folder that is gone (a removed drive, a
// renamed folder): nothing to read, and no save can go there. The player hears
// it at start, with the path, not after a game whose score is then lost.
TEST_F(SettingsFlow, LinkIntoAMissingFolderIsSaidAtStartAndAgainAtTheQuit) {
  fs::create_symlink("gone/plumbo.cfg", SettingsFile());
  StartOn(SettingsFile());
  ASSERT_EQ(DialogCaption(), "error");
  const std::string why = "the folder " + dir / "gone" + " does not exist.";
  EXPECT_EQ(DialogText(), "Cannot create file " + SettingsFile() + "\rScores will not be saved: " + why + Terminate);
  EXPECT_TRUE(Main()->tTimer.Enabled());
  h.Key(VK_ESCAPE);
  ASSERT_EQ(DialogCaption(), "");
  EXPECT_EQ(Main()->lbHighScores.Items.Count(), 10);
  h.Key(VK_F5);
  h.Key('Y');
  ASSERT_EQ(DialogCaption(), "error");
  EXPECT_EQ(DialogText(), "Cannot create file " + SettingsFile() + "\rNot saved: " + why + Terminate);
  h.Key(VK_RETURN);
  EXPECT_TRUE(h.Finished());
  EXPECT_EQ(fs::read_symlink(SettingsFile()), "gone/plumbo.cfg");
  EXPECT_FALSE(fs::exists(dir / "gone"));
}

// A name of a megabyte (edited by hand) comes back as the prompt's twelve
// characters, whether the rest of the file reads or not; names in the table
// keep every byte, as their check values count them all.
class LongPlayerName : public SettingsFlow, public ::testing::WithParamInterface<bool> {};

TEST_P(LongPlayerName, IsCutToWhatThePromptHolds) {
  const bool damaged = GetParam();
  const std::string longName = "ABCDEFGHIJKL" + std::string(1 << 20, 'm');
  const std::string tableName(300, 'T');
  THighScore table;
  table.SetDefaults();
  table.Insert(tableName, 20000);
  {
    TFileStream f(SettingsFile(), TFileMode::fmCreate);
    WriteSettings(f, {longName, TKeyBindings{}, table, 10, 20});
  }
  if (damaged) fs::resize_file(SettingsFile(), 1 + 11 + 5 + longName.size() + 3);  // inside the keys
  Start({1});
  if (damaged) {
    ASSERT_EQ(DialogCaption(), "error");
    h.Key(VK_ESCAPE);
  }
  ASSERT_EQ(DialogCaption(), "");
  EXPECT_EQ(Shown(Main()->PlayerName()), "ABCDEFGHIJKL");
  if (!damaged) {
    EXPECT_EQ(Main()->HighScore().Names(0), tableName);
  }
  // The name prompt offers the twelve characters.
  h.Key(VK_F1);
  TPlumboProbe::SetScore(Engine(), 30000);
  h.Key(VK_F5);
  h.Key('Y');
  ASSERT_EQ(DialogCaption(), "Prompt");
  EXPECT_EQ(Shown(h.Get<TEdit>("eInput").Text()), "ABCDEFGHIJKL");
  h.Key(VK_RETURN);
  ASSERT_TRUE(h.Finished());
  const State saved = ReadBack(SettingsFile());
  EXPECT_EQ(Shown(saved.name), "ABCDEFGHIJKL");
  EXPECT_EQ(Shown(saved.table.Names(0)), "ABCDEFGHIJKL");
  if (!damaged) {
    EXPECT_EQ(saved.table.Names(1), tableName);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, LongPlayerName, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FileDamagedAfterIt" : "FileWhole"; });

}  // namespace
