// The settings file on hostile files and file systems, as it is read: things
// in its place that are no regular file, failures while reading, file systems
// without hard links, and what the player is told at start.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "HostileFile.h"

namespace {

// A failing case is named, not dumped as bytes.
template <class T>
  requires requires(const T& c) { c.name; }
void PrintTo(const T& c, std::ostream* os) {
  *os << c.name;
}

// ---- something other than a regular file in its place ----

struct SpecialCase {
  const char* name;
  std::function<void(const TTempDir&)> make;
  bool replaced;  // kept aside and replaced by the save; otherwise the save is refused
};
class NotARegularFile : public HostileFile, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(NotARegularFile, IsAFileThatCannotBeOpenedAndIsNeverWaitedOn) {
  GetParam().make(dir);
  const fs::file_type kind = KindOf(Path());
  const std::string link = kind == fs::file_type::symlink ? fs::read_symlink(Path()).string() : "";
  TSettingsFile f(Path(), files);
  std::string error;
  NeverWaits([&] { error = Load(f); }, Path());
  EXPECT_EQ(error, "Cannot open file " + Path());
  EXPECT_TRUE(files.Only({"open"}).empty()) << "opened it";
  // The stream itself refuses too, at once.
  NeverWaits([&] { EXPECT_THROW(TFileStream(Path(), TFileMode::fmOpenRead), EFOpenError); }, Path());
  EXPECT_EQ(state.name, "");
  EXPECT_EQ(state.keys, DefaultKeys);
  EXPECT_EQ(state.table.Count(), 10);

  error = Save(f);
  if (GetParam().replaced) {
    EXPECT_EQ(error, "");
    EXPECT_EQ(f.KeptAside(), Path() + ".unreadable");
    EXPECT_EQ(KindOf(Path() + ".unreadable"), kind);
    EXPECT_EQ(KindOf(Path()), fs::file_type::regular);
    EXPECT_EQ(ReadBack().left, 42);
  } else {
    const std::string target = link.front() == '/' ? link : dir / link;
    EXPECT_EQ(error, "Cannot create file " + Path() + "\rNot saved: the link leads to " + target +
                         ", which is not a regular file.");
    EXPECT_EQ(fs::read_symlink(Path()).string(), link);
    EXPECT_NE(KindOf(link), fs::file_type::regular);
    for (const char* left : {".saving", ".unreadable"}) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(link + left))) << link + left;
      fs::remove(link + left);  // never there; should it be, not left in a system folder
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, NotARegularFile,
    ::testing::Values(
        SpecialCase{"Pipe", [](const TTempDir& d) { MakePipe(d / "plumbo.cfg"); }, true},
        SpecialCase{"Socket", [](const TTempDir& d) { MakeSocket(d / "plumbo.cfg"); }, true},
        SpecialCase{"LinkToAPipeElsewhere",
                    [](const TTempDir& d) {
                      fs::create_directory(d / "other");
                      MakePipe(d / "other/pipe");
                      fs::create_symlink("other/pipe", d / "plumbo.cfg");
                    },
                    false},
        // Reading it would never end; nothing may be made beside it either.
        SpecialCase{"LinkToADevice", [](const TTempDir& d) { fs::create_symlink("/dev/zero", d / "plumbo.cfg"); },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- any failure while reading ----

struct LoadFailure {
  const char* name;
  int atRead;  // the file is read three times: the first blocks, the table, the position
  std::function<void()> raise;
  const char* message;
  bool keysRead;  // the failure comes after the keys
};
class FailureWhileLoading : public HostileFile, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(FailureWhileLoading, IsReportedAndTheFileKeptAsideLikeAReadError) {
  const TKeyBindings keys{65, 87, 0, 68, 83, 13};  // the four blocks only
  const Bytes original = FileOf("Ann", keys, 9);
  WriteAll(Path(), original);
  files.OnRead = [](int read) {
    if (read == GetParam().atRead) GetParam().raise();
  };
  TSettingsFile f(Path(), files);
  EXPECT_EQ(Load(f), GetParam().message);
  // What was read stays; the rest has its defaults.
  EXPECT_EQ(state.keys, GetParam().keysRead ? keys : DefaultKeys);
  EXPECT_EQ(state.name, GetParam().keysRead ? "Ann" : "");
  EXPECT_EQ(state.table.Count(), 10);
  EXPECT_EQ(Save(f), "");
  EXPECT_EQ(f.KeptAside(), Path() + ".unreadable");
  EXPECT_EQ(ReadAll(Path() + ".unreadable"), original);
  EXPECT_EQ(ReadBack().left, 42);
}

INSTANTIATE_TEST_SUITE_P(Settings, FailureWhileLoading,
                         ::testing::Values(LoadFailure{"OutOfMemoryAtOnce", 1, [] { throw std::bad_alloc(); },
                                                       "Out of memory", false},
                                           LoadFailure{"OutOfMemoryInTheTable", 2, [] { throw std::bad_alloc(); },
                                                       "Out of memory", true},
                                           LoadFailure{"AnyOtherFailure", 1,
                                                       [] { throw std::runtime_error("the disk is on fire"); },
                                                       "the disk is on fire", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a player name of two gigabytes ----

// The name's string claims, and holds, 0x7FFFFFF0 bytes (a sparse file, so
// the test takes no room): the first twelve are the name, the rest is sought
// over without being read or held, and everything behind it reads as usual.
TEST_F(HostileFile, PlayerNameOfTwoGigabytesIsReadOnlyAsFarAsItIsKept) {
  const TKeyBindings keys{65, 87, 7, 68, 83, 13};
  const std::string head = "ABCDEFGHIJKLMNOP";
  const Bytes whole = FileOf(head, keys, 9);
  const std::size_t nameAt = 12;  // list begin, "[players]"
  ASSERT_EQ(Bytes(whole.begin() + nameAt, whole.begin() + nameAt + 2), B({6, int(head.size())}));
  const std::uint32_t claimed = 0x7FFFFFF0;
  const Bytes start = Bytes(whole.begin(), whole.begin() + nameAt) + B({0x0C, 0xF0, 0xFF, 0xFF, 0x7F}) + Text(head);
  const Bytes rest(whole.begin() + nameAt + 2 + head.size(), whole.end());
  {
    const int fd = ::open(Path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, start.data(), start.size(), 0), ssize_t(start.size()));
    const off_t restAt = off_t(nameAt + 5 + claimed);
    ASSERT_EQ(::pwrite(fd, rest.data(), rest.size(), restAt), ssize_t(rest.size()));
    ::close(fd);
  }
  // Reading the name through would take half a million reads.
  int reads = 0;
  files.OnRead = [&](int n) {
    reads = n;
    if (n > 100) throw std::runtime_error("the name is being read through");
  };
  TSettingsFile f(Path(), files);
  auto t = state.Target();
  t.PlayerNameMax = 12;
  std::string error = "none";
  try {
    f.Load(t);
    error = "";
  } catch (const std::exception& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "");
  EXPECT_EQ(state.name, "ABCDEFGHIJKL");
  EXPECT_EQ(state.keys, keys);
  EXPECT_EQ(state.table.Count(), 10);
  EXPECT_EQ(state.top, 5);
  EXPECT_EQ(state.left, 9);
  EXPECT_LE(reads, 4);
  EXPECT_EQ(fs::file_size(Path()), nameAt + 5 + claimed + rest.size());
}

// ---- keeping aside, on file systems with and without hard links ----

struct FileSystemCase {
  const char* name;
  std::map<std::string, std::errc> fail;
  const char* keptWith;  // the call that put the file aside
};
class KeptAside : public HostileFile, public ::testing::WithParamInterface<FileSystemCase> {};

TEST_P(KeptAside, ThreeUnreadableFilesInTurnEachUnderANameOfItsOwn) {
  files.Fail = GetParam().fail;
  const std::vector<std::string> names = {"plumbo.cfg.unreadable", "plumbo.cfg.unreadable.1",
                                          "plumbo.cfg.unreadable.2"};
  for (std::size_t round = 0; round < names.size(); ++round) {
    const Bytes damaged = B({1, 6, 200, 'x', int(round)});
    WriteAll(Path(), damaged);
    TSettingsFile f(Path(), files);
    files.Calls.clear();
    EXPECT_EQ(Load(f), "Stream read error");
    // Usable all the same: default keys, the name as far as read, the default table.
    EXPECT_EQ(state.keys.Left, 37);
    EXPECT_EQ(state.name, "");
    EXPECT_EQ(state.table.Count(), 10);
    ASSERT_EQ(Save(f), "") << "round " << round;
    EXPECT_EQ(f.KeptAside(), dir / names[round]);
    EXPECT_EQ(ReadAll(dir / names[round]), damaged);
    const std::string kept = std::string(GetParam().keptWith) + " plumbo.cfg " + names[round];
    EXPECT_NE(std::find(files.Calls.begin(), files.Calls.end(), kept), files.Calls.end()) << kept;
    EXPECT_EQ(ReadBack().left, 42);
    state = State{};
  }
  // Each kept file still holds its own bytes.
  for (std::size_t round = 0; round < names.size(); ++round)
    EXPECT_EQ(ReadAll(dir / names[round]), B({1, 6, 200, 'x', int(round)})) << names[round];
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"plumbo.cfg", names[0], names[1], names[2]}));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, KeptAside,
    ::testing::Values(
        FileSystemCase{"HardLinks", {}, "link"},
        // FAT, some network shares, another user's file under protected hard links.
        FileSystemCase{"NoHardLinks", {{"link", std::errc::operation_not_permitted}}, "rename-noreplace"},
        // ... where the file system cannot promise not to replace either.
        FileSystemCase{"NoHardLinksNorSafeRename",
                       {{"link", std::errc::operation_not_permitted}, {"rename-noreplace", std::errc::invalid_argument}},
                       "rename"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileFile, KeptAsideWhenNeitherLinkNorMoveIsPossibleTheSaveIsRefused) {
  WriteAll(Path(), {1, 6, 200});
  files.Fail = {{"link", std::errc::permission_denied}, {"rename-noreplace", std::errc::permission_denied}};
  TSettingsFile f(Path(), files);
  EXPECT_EQ(Load(f), "Stream read error");
  EXPECT_EQ(Save(f), "Cannot create file " + Path() + "\rNot saved: the unreadable file cannot be kept as " +
                         Path() + ".unreadable: Permission denied.");
  EXPECT_EQ(ReadAll(Path()), B({1, 6, 200}));
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"plumbo.cfg"});
}

// Links work but the save fails after the file was kept aside (here the last
// rename is refused): the file stays in place with a second name. The next
// attempt, in this run or the next, finds it kept already and makes no third.
TEST_F(HostileFile, FileKeptAsideByAFailedSaveIsNotKeptTwice) {
  const Bytes damaged = B({1, 6, 200, 'x'});
  WriteAll(Path(), damaged);
  files.Fail = {{"rename", std::errc::permission_denied}};
  for (int run = 0; run < 2; ++run) {
    TSettingsFile f(Path(), files);
    EXPECT_EQ(Load(f), "Stream read error");
    EXPECT_NE(Save(f), "");
    EXPECT_EQ(Save(f), "Cannot create file " + Path() + "\rNot saved: Permission denied.");
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"plumbo.cfg", "plumbo.cfg.unreadable"})) << "run " << run;
  }
  files.Fail.clear();
  TSettingsFile f(Path(), files);
  EXPECT_EQ(Load(f), "Stream read error");
  ASSERT_EQ(Save(f), "");
  EXPECT_EQ(f.KeptAside(), Path() + ".unreadable");
  EXPECT_EQ(ReadAll(Path() + ".unreadable"), damaged);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"plumbo.cfg", "plumbo.cfg.unreadable"}));
  EXPECT_EQ(ReadBack().left, 42);
}

// What the player is told at start about a file that cannot be read: which
// file, and the name the next save keeps it under (that save then uses it), or
// why that save will not replace it.
struct ReportCase {
  const char* name;
  std::function<void(const TTempDir&)> make;
  std::function<std::string(const TTempDir&)> report;  // the line after the message
  const char* kept;                                     // below the folder, "" when not replaced
};
class UnreadableAtStart : public HostileFile, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(UnreadableAtStart, SaysWhichFileAndWhereItWillBeKept) {
  GetParam().make(dir);
  TSettingsFile f(Path(), files);
  const std::string message = Load(f);
  ASSERT_NE(message, "");
  EXPECT_EQ(f.UnreadableReport(message), message + "\r" + GetParam().report(dir));
  const std::string kept = GetParam().kept;
  if (kept.empty()) {
    EXPECT_NE(Save(f), "");
  } else {
    EXPECT_EQ(Save(f), "");
    EXPECT_EQ(f.KeptAside(), dir / kept);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, UnreadableAtStart,
    ::testing::Values(
        ReportCase{"Damaged", [](const TTempDir& d) { WriteAll(d / "plumbo.cfg", {1, 6, 200}); },
                   [](const TTempDir& d) {
                     return d / "plumbo.cfg" + " cannot be read: it will be kept as plumbo.cfg.unreadable at the next save.";
                   },
                   "plumbo.cfg.unreadable"},
        ReportCase{"NameTakenByAnotherFile",
                   [](const TTempDir& d) {
                     WriteAll(d / "plumbo.cfg", {1, 6, 200});
                     WriteAll(d / "plumbo.cfg.unreadable", {7});
                   },
                   [](const TTempDir& d) {
                     return d / "plumbo.cfg" +
                            " cannot be read: it will be kept as plumbo.cfg.unreadable.1 at the next save.";
                   },
                   "plumbo.cfg.unreadable.1"},
        ReportCase{"KeptThereAlready",
                   [](const TTempDir& d) {
                     WriteAll(d / "plumbo.cfg", {1, 6, 200});
                     fs::create_hard_link(d / "plumbo.cfg", d / "plumbo.cfg.unreadable");
                   },
                   [](const TTempDir& d) {
                     return d / "plumbo.cfg" + " cannot be read: it will be kept as plumbo.cfg.unreadable at the next save.";
                   },
                   "plumbo.cfg.unreadable"},
        // The message names the file already.
        ReportCase{"Pipe", [](const TTempDir& d) { MakePipe(d / "plumbo.cfg"); },
                   [](const TTempDir&) { return std::string("It will be kept as plumbo.cfg.unreadable at the next save."); },
                   "plumbo.cfg.unreadable"},
        ReportCase{"ReadOnly",
                   [](const TTempDir& d) {
                     WriteAll(d / "plumbo.cfg", {1, 6, 200});
                     ::chmod((d / "plumbo.cfg").c_str(), 0444);
                   },
                   [](const TTempDir& d) {
                     return d / "plumbo.cfg" + " cannot be read and will not be replaced: the file is read-only.";
                   },
                   ""},
        // Kept beside the file the link leads to: named in full.
        ReportCase{"BehindALink",
                   [](const TTempDir& d) {
                     fs::create_directory(d / "sub");
                     WriteAll(d / "sub/real.cfg", {1, 6, 200});
                     fs::create_symlink("sub/real.cfg", d / "plumbo.cfg");
                   },
                   [](const TTempDir& d) {
                     return d / "plumbo.cfg" + " cannot be read: it will be kept as " + d / "sub/real.cfg.unreadable" +
                            " at the next save.";
                   },
                   "sub/real.cfg.unreadable"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
