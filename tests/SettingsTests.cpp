/*
 * Checks the settings format byte for byte on memory streams, then loading and saving through
 * TSettingsFile in a temporary folder. DefaultFile() is the reference: tests compare against it,
 * or cut and splice it to get missing, short or odd blocks. Values read land in a State, whose
 * Target() hands its members to the reader, so a test can also see what was stored before an
 * error. Saves take the values directly, with top before left.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include <algorithm>
#include <optional>

#include "SettingsFixture.h"
#include "StreamHelpers.h"
#include "TempDir.h"
#include "platform/os/Errors.h"
#include "storage/SettingsFile.h"

namespace {

Bytes Written(const std::string& name, const TKeyBindings& keys, const THighScore& table, int top, int left) {
  TMemoryStream s;
  WriteSettings(s, {name, keys, table, top, left});
  return s.Bytes();
}

THighScore Defaults() {
  THighScore t;
  t.SetDefaults();
  return t;
}

TEST(SettingsBlocks, FirstRunFileIs257BytesExactly) {
  const Bytes b = Written("", TKeyBindings{}, Defaults(), 268, 550);
  EXPECT_EQ(b.size(), 257u);
  EXPECT_EQ(b, DefaultFile());
}

TEST(SettingsBlocks, DefaultFileReadsBackEveryValue) {
  State s;
  s.Read(DefaultFile());
  EXPECT_EQ(s.name, "");
  EXPECT_EQ(s.keys, (TKeyBindings{37, 38, 7, 39, 40, 32}));  // no options block: RotateCW as it was
  EXPECT_EQ(s.table.Count(), 10);
  EXPECT_EQ(s.top, 268);
  EXPECT_EQ(s.left, 550);
}

TEST(SettingsBlocks, RoundTripOfNameKeysTableAndNegativePosition) {
  THighScore t = Defaults();
  t.Insert("Z\xFCrich", 12345);
  // 40000 and 65535 lie above 32767, so a code read as a signed 16-bit number would come back
  // negative.
  const TKeyBindings keys{100, 200, 0, 300, 40000, 65535};
  State s;
  s.Read(Written("Z\xFCrich", keys, t, -20, -3000));
  EXPECT_EQ(s.name, "Z\xFCrich");
  EXPECT_EQ(s.keys.Left, 100);
  EXPECT_EQ(s.keys.FastDown, 40000);
  EXPECT_EQ(s.keys.Drop, 65535);
  EXPECT_EQ(s.table.Names(0), "Z\xFCrich");
  EXPECT_EQ(s.top, -20);
  EXPECT_EQ(s.left, -3000);
}

TEST(SettingsBlocks, LabelsAreReadButNotCompared) {
  Bytes b = DefaultFile();
  const Bytes left = Str("[left]");
  // Kept as an offset, not an iterator, because the erase and insert below invalidate iterators.
  const auto at = std::search(b.begin(), b.end(), left.begin(), left.end()) - b.begin();
  b.erase(b.begin() + at, b.begin() + at + std::ptrdiff_t(left.size()));
  // The long form is its type byte, a length of four bytes with the lowest first, here 7, and then
  // the seven characters of [links].
  b.insert(b.begin() + at, {0x0C, 7, 0, 0, 0, '[', 'l', 'i', 'n', 'k', 's', ']'});  // another text, long form
  State s;
  s.Read(b);
  EXPECT_EQ(s.keys.Left, 37);
  EXPECT_EQ(s.left, 550);
}

TEST(SettingsBlocks, KeyCodeAboveSixteenBitsKeepsItsLowBits) {
  Bytes b = DefaultFile();
  const Bytes drop = Str("[drop]") + B({2, 32});
  // The code starts 8 bytes after the match: two bytes of type and length, then the six characters
  // of [drop].
  const auto code = std::search(b.begin(), b.end(), drop.begin(), drop.end()) - b.begin() + 8;
  b.erase(b.begin() + code, b.begin() + code + 2);
  b.insert(b.begin() + code, {4, 0x41, 0, 1, 0});  // 65601 = 0x10041
  State s;
  s.Read(b);
  EXPECT_EQ(s.keys.Drop, 0x41);
}

TEST(SettingsBlocks, PositionListMayBeMissingOrShort) {
  const Bytes full = DefaultFile();
  // The position block is 20 bytes: 1 to open the list, 12 for its label, 3 for each of the two
  // numbers and 1 to close it.
  const Bytes withoutPosition(full.begin(), full.end() - 20);
  State none;
  none.Read(withoutPosition);  // no error
  EXPECT_FALSE(none.top);
  EXPECT_EQ(none.table.Count(), 10);

  State onlyTop;
  // The list closes after one number: 0x0C, 0x01 with the low byte first is 0x010C, or 268, and
  // left stays unset.
  onlyTop.Read(withoutPosition + B({1}) + Str("[position]") + B({3, 0x0C, 0x01, 0}));
  EXPECT_EQ(onlyTop.top, 268);
  EXPECT_FALSE(onlyTop.left);

  State trailing;
  trailing.Read(full + B({0xFF, 0xFF, 0xFF}));  // bytes after the position list are never read
  EXPECT_EQ(trailing.left, 550);
}

TEST(SettingsBlocks, ThirdStringInPlayersListTakesTheNameThenFails) {
  // The label and the name are the two strings expected; "extra" stands where the list should end.
  // A whole default file follows, so the error cannot come from running out of bytes.
  Bytes b = B({1}) + Str("[players]") + Str("Bo") + Str("extra") + B({0});
  State s;
  ExpectError<EReadError>([&] { s.Read(b + DefaultFile()); }, "Invalid property value");
  EXPECT_EQ(s.name, "Bo");
}

TEST(SettingsBlocks, EmptyStreamIsTheReadError) {
  State s;
  ExpectError<EReadError>([&] { s.Read({}); }, "Stream read error");
}

// Counts calls on the stream, not bytes: reading or writing value by value would take far more
// than three.
TEST(SettingsBlocks, FewHundredBytesTakeThreeReadsAndThreeWrites) {
  TCountingStream out;
  WriteSettings(out, {"", TKeyBindings{}, Defaults(), 268, 550});
  EXPECT_EQ(out.Writes, 3);
  TCountingStream in(out.Bytes());
  State s;
  auto t = s.Target();
  ReadSettings(in, t);
  EXPECT_EQ(in.Reads, 3);
}

TEST(SettingsBlocks, ShortWriteIsTheWriteError) {
  TCountingStream out;
  // Less than the settings need, so the stream takes only part of them, and a short count has to
  // become an exception.
  out.WriteLimit = 100;
  ExpectError<EWriteError>([&] { WriteSettings(out, {"", TKeyBindings{}, Defaults(), 1, 2}); },
                           "Stream write error");
}

// Windows paths: tests/windows/Win32FileTests.cpp.
#ifndef _WIN32
TEST(SettingsPathRule, FileLiesBesideTheExecutable) {
  EXPECT_EQ(SettingsPath("/home/ann/games/plumbo"), "/home/ann/games/plumbo.cfg");
  EXPECT_EQ(SettingsPath("/plumbo"), "/plumbo.cfg");
}
#endif

class SettingsFileTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir / "plumbo.cfg"; }
  TTempDir dir;
  State state;
};

TEST_F(SettingsFileTest, NoFileMeansDefaultsAndSaveCreatesTheFirstRunFile) {
  TSettingsFile f(Path());
  auto t = state.Target();
  f.Load(t);
  EXPECT_EQ(state.name, "");
  EXPECT_EQ(state.keys, TKeyBindings{});  // the clockwise key too: no key
  EXPECT_EQ(state.table.Count(), 10);
  EXPECT_FALSE(state.top);
  // Saving the defaults just loaded, with the first-run position, must give the reference file, so
  // the defaults of Load and the written format are checked together.
  f.Save({state.name, state.keys, state.table, 268, 550});
  EXPECT_EQ(ReadAll(Path()), DefaultFile());
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"plumbo.cfg"});
}

TEST_F(SettingsFileTest, DirectoryOfThatNameIsNoFileAndCannotBeSavedOver) {
  std::filesystem::create_directory(Path());
  TSettingsFile f(Path());
  auto t = state.Target();
  f.Load(t);
  EXPECT_EQ(state.table.Count(), 10);
  // The reason is the system's own text for a directory in the way, and the directory must survive
  // the attempt.
  ExpectError<EFCreateError>([&] { f.Save({state.name, state.keys, state.table, 0, 0}); },
                             "Cannot create file " + Path() + "\rNot saved: Is a directory.");
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"plumbo.cfg"});  // no temporary left
}

#ifndef _WIN32  // a file size limit is a POSIX resource limit
TEST_F(SettingsFileTest, FailedSaveLeavesTheOldFileWhole) {
  WriteAll(Path(), DefaultFile());
  TSettingsFile f(Path());
  // The disk refuses to take more than 100 bytes of any file, midway through.
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, so an ordinary user can raise it again afterwards. SIGXFSZ is
  // ignored above because it would otherwise end the process instead of letting the write fail
  // with an error.
  small.rlim_cur = 100;
  ::setrlimit(RLIMIT_FSIZE, &small);
  THighScore big = Defaults();
  for (int i = 0; i < 10; ++i) big.Insert(std::string(12, 'x'), 20000 + i);
  // The message says which file and why, as the system put it.
  ExpectError<EWriteError>([&] { f.Save({"someone", TKeyBindings{}, big, 5, 5}); },
                           "Stream write error\r" + Path() + " not saved: File too large.");
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(ReadAll(Path()), DefaultFile());
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"plumbo.cfg"});
}
#endif

TEST_F(SettingsFileTest, FailedLoadKeepsEverythingReadBeforeTheError) {
  Bytes b = DefaultFile();
  // Of 257 bytes the first 150 hold the name, the keys and some of the scores, so the table ends
  // up with more than 0 and fewer than 10 entries.
  b.resize(150);  // inside the score list
  WriteAll(Path(), b);
  TSettingsFile f(Path());
  auto t = state.Target();
  EXPECT_THROW(f.Load(t), EReadError);
  EXPECT_EQ(state.keys, TKeyBindings{});
  EXPECT_GT(state.table.Count(), 0);
  EXPECT_LT(state.table.Count(), 10);
  // A table that is not full has room for even the lowest score, so the partly read one still
  // works.
  EXPECT_TRUE(state.table.Qualifies(1));
}

}  // namespace
