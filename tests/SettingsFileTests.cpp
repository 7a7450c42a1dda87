// The settings file on hostile files and file systems: things in its place that
// are no regular file, failures while reading, file systems without hard links,
// read-only files and folders, links, and leftovers of earlier saves.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <new>

#include "SettingsFixture.h"
#include "TempDir.h"
#include "WatchedFiles.h"
#include "platform/os/Errors.h"

namespace fs = std::filesystem;

namespace {

// A failing case is named, not dumped as bytes.
template <class T>
  requires requires(const T& c) { c.name; }
void PrintTo(const T& c, std::ostream* os) {
  *os << c.name;
}

const TKeyBindings DefaultKeys{37, 38, 7, 39, 40, 32};  // RotateCW as State starts it

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : ~0u;
}
fs::file_type KindOf(const std::string& path) { return fs::symlink_status(path).type(); }

void MakePipe(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << std::strerror(errno); }
void MakeSocket(const std::string& path) {
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof a.sun_path);
  std::strcpy(a.sun_path, path.c_str());
  ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0) << std::strerror(errno);
  ::close(s);  // the name stays
}

// Runs f, which must not wait on the pipe at `path`: when it has not ended
// within 20 s the test fails, and a writer opening the pipe lets it go.
void NeverWaits(const std::function<void()>& f, const std::string& path) {
  auto done = std::async(std::launch::async, f);
  if (done.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
    ADD_FAILURE() << "still waiting on " << path;
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    done.wait();
    if (writer >= 0) ::close(writer);
  }
  done.get();
}

Bytes FileOf(const std::string& name, const TKeyBindings& keys, int left) {
  THighScore table;
  table.SetDefaults();
  TMemoryStream s;
  WriteSettings(s, {name, keys, table, 5, left});
  return s.Bytes();
}

class HostileFile : public ::testing::Test {
 protected:
  std::string Path() const { return dir / "plumbo.cfg"; }
  // Loads into `state`; the message of the error raised, "" for none.
  std::string Load(TSettingsFile& f) {
    auto t = state.Target();
    try {
      f.Load(t);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }
  std::string Save(TSettingsFile& f) {
    try {
      f.Save({"Saved", state.keys, state.table, 7, 42});
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }
  // What the next start finds at the settings path (42 as left: this run's save).
  State ReadBack() {
    State s;
    TSettingsFile g(Path());
    auto t = s.Target();
    g.Load(t);
    return s;
  }
  TTempDir dir;
  TWatchedFiles files{dir.Path()};
  State state;
};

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
  const TKeyBindings keys{65, 87, 7, 68, 83, 13};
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

// ---- read-only files, kept modes ----

class ReadOnlyFile : public HostileFile, public ::testing::WithParamInterface<unsigned> {};

// Read-only is the owner's write bit, for every user, root included.
TEST_P(ReadOnlyFile, IsNeverReplacedNorKeptAside) {
  for (const Bytes& content : {FileOf("Ann", DefaultKeys, 9), B({1, 6, 200})}) {
    WriteAll(Path(), content);
    ::chmod(Path().c_str(), GetParam());
    TSettingsFile f(Path(), files);
    Load(f);
    EXPECT_EQ(Save(f), "Cannot create file " + Path() + "\rNot saved: the file is read-only.");
    EXPECT_EQ(ReadAll(Path()), content);
    EXPECT_EQ(ModeOf(Path()), GetParam());
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"plumbo.cfg"});
    ::chmod(Path().c_str(), 0600);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, ReadOnlyFile, ::testing::Values(0444u, 0400u, 0555u, 0464u));

struct ModeCase {
  unsigned before, after;
};
class SavedMode : public HostileFile, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SavedMode, IsTheModeOfTheFileItReplaces) {
  WriteAll(Path(), DefaultFile());
  ::chmod(Path().c_str(), GetParam().before);
  TSettingsFile f(Path(), files);
  ASSERT_EQ(Save(f), "");
  EXPECT_EQ(ModeOf(Path()), GetParam().after);
  EXPECT_EQ(ReadBack().left, 42);
}

INSTANTIATE_TEST_SUITE_P(Settings, SavedMode,
                         ::testing::Values(ModeCase{0600, 0600}, ModeCase{0640, 0640}, ModeCase{0644, 0644},
                                           ModeCase{0666, 0666}, ModeCase{0604, 0604},
                                           // one the game could not read back would be kept aside at every start
                                           ModeCase{0200, 0600}));

// Root saving over a player's file (a game started with sudo) leaves it the
// player's: otherwise the player's next save would be refused.
TEST_F(HostileFile, SavedFileKeepsItsOwnerWhenRootSaves) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  WriteAll(Path(), DefaultFile());
  ASSERT_EQ(::chown(Path().c_str(), 65534, 65534), 0);
  ::chmod(Path().c_str(), 0600);
  TSettingsFile f(Path(), files);
  ASSERT_EQ(Save(f), "");
  struct stat st {};
  ASSERT_EQ(::stat(Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// ---- links ----

struct LinkCase {
  const char* name;
  std::function<void(const TTempDir&)> make;  // plumbo.cfg leads to sub/real.cfg
};
class LinkedFile : public HostileFile, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedFile, StaysALinkAndItsTargetIsReplacedInItsOwnFolder) {
  fs::create_directory(dir / "sub");
  GetParam().make(dir);
  const fs::path link = fs::read_symlink(Path());
  const auto before = fs::directory_iterator(dir / "sub");
  std::vector<std::string> sub;
  for (auto& e : before) sub.push_back(e.path().filename().string());
  if (!fs::exists(dir / "sub/real.cfg")) sub.push_back("real.cfg");
  std::sort(sub.begin(), sub.end());

  TSettingsFile f(Path(), files);
  EXPECT_EQ(Load(f), "");
  ASSERT_EQ(Save(f), "");
  EXPECT_EQ(fs::read_symlink(Path()), link);
  EXPECT_EQ(KindOf(dir / "sub/real.cfg"), fs::file_type::regular);
  EXPECT_EQ(ReadBack().left, 42);
  EXPECT_EQ(files.Only({"create", "rename", "syncdir"}),
            (std::vector<std::string>{"create sub/real.cfg.saving", "rename sub/real.cfg.saving sub/real.cfg",
                                      "syncdir sub"}));
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"plumbo.cfg", "sub"}));
  std::vector<std::string> after;
  for (auto& e : fs::directory_iterator(dir / "sub")) after.push_back(e.path().filename().string());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, sub);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LinkedFile,
    ::testing::Values(LinkCase{"Relative",
                               [](const TTempDir& d) {
                                 WriteAll(d / "sub/real.cfg", DefaultFile());
                                 fs::create_symlink("sub/real.cfg", d / "plumbo.cfg");
                               }},
                      LinkCase{"Absolute",
                               [](const TTempDir& d) {
                                 WriteAll(d / "sub/real.cfg", DefaultFile());
                                 fs::create_symlink(d / "sub/real.cfg", d / "plumbo.cfg");
                               }},
                      LinkCase{"ChainOfTwo",
                               [](const TTempDir& d) {
                                 WriteAll(d / "sub/real.cfg", DefaultFile());
                                 fs::create_symlink("real.cfg", d / "sub/middle.cfg");
                                 fs::create_symlink("sub/middle.cfg", d / "plumbo.cfg");
                               }},
                      LinkCase{"ToNoFileYet",
                               [](const TTempDir& d) { fs::create_symlink("sub/real.cfg", d / "plumbo.cfg"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileFile, UnreadableFileBehindALinkIsKeptAsideBesideIt) {
  fs::create_directory(dir / "sub");
  WriteAll(dir / "sub/real.cfg", {1, 6, 200});
  fs::create_symlink("sub/real.cfg", Path());
  TSettingsFile f(Path(), files);
  EXPECT_EQ(Load(f), "Stream read error");
  ASSERT_EQ(Save(f), "");
  EXPECT_EQ(f.KeptAside(), dir / "sub/real.cfg.unreadable");
  EXPECT_EQ(ReadAll(dir / "sub/real.cfg.unreadable"), B({1, 6, 200}));
  EXPECT_EQ(fs::read_symlink(Path()), "sub/real.cfg");
  EXPECT_EQ(ReadBack().left, 42);
}

// A loop of links: SettingsLinkTests.cpp.

// ---- leftovers of an earlier save ----

struct LeftoverCase {
  const char* name;
  std::function<void(const TTempDir&)> make;
  std::vector<std::string> stays;  // besides plumbo.cfg
};
class LeftoverTemporary : public HostileFile, public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(LeftoverTemporary, NeverBlocksASaveAndIsNeverFollowed) {
  WriteAll(Path(), DefaultFile());
  WriteAll(dir / "victim", {'k', 'e', 'e', 'p'});
  GetParam().make(dir);
  TSettingsFile f(Path(), files);
  ASSERT_EQ(Save(f), "");
  EXPECT_EQ(ReadBack().left, 42);
  EXPECT_EQ(ReadAll(dir / "victim"), Text("keep"));
  std::vector<std::string> expected = GetParam().stays;
  expected.push_back("plumbo.cfg");
  expected.push_back("victim");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.Files(), expected);
  if (fs::is_directory(dir / "plumbo.cfg.saving")) {
    EXPECT_EQ(ReadAll(dir / "plumbo.cfg.saving/inside"), Text("x"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LeftoverTemporary,
    ::testing::Values(
        LeftoverCase{"File", [](const TTempDir& d) { WriteAll(d / "plumbo.cfg.saving", Text("half a save")); }, {}},
        LeftoverCase{"ReadOnlyFile",
                     [](const TTempDir& d) {
                       WriteAll(d / "plumbo.cfg.saving", Text("half"));
                       ::chmod((d / "plumbo.cfg.saving").c_str(), 0444);
                     },
                     {}},
        LeftoverCase{"HardLinkToAnotherFile",
                     [](const TTempDir& d) { fs::create_hard_link(d / "victim", d / "plumbo.cfg.saving"); }, {}},
        LeftoverCase{"LinkToAnotherFile",
                     [](const TTempDir& d) { fs::create_symlink("victim", d / "plumbo.cfg.saving"); }, {}},
        LeftoverCase{"LinkToNothing", [](const TTempDir& d) { fs::create_symlink("nowhere", d / "plumbo.cfg.saving"); },
                     {}},
        LeftoverCase{"Pipe", [](const TTempDir& d) { MakePipe(d / "plumbo.cfg.saving"); }, {}},
        LeftoverCase{"Directory",
                     [](const TTempDir& d) {
                       fs::create_directory(d / "plumbo.cfg.saving");
                       WriteAll(d / "plumbo.cfg.saving/inside", Text("x"));
                     },
                     {"plumbo.cfg.saving"}},
        LeftoverCase{"DirectoryAndAFileOfTheNextName",
                     [](const TTempDir& d) {
                       fs::create_directory(d / "plumbo.cfg.saving");
                       WriteAll(d / "plumbo.cfg.saving/inside", Text("x"));
                       WriteAll(d / "plumbo.cfg.saving.1", Text("half"));
                     },
                     {"plumbo.cfg.saving"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- failing steps of a save ----

struct SaveFailure {
  const char* name;
  std::map<std::string, std::errc> fail;
  const char* kind;    // "create": the file could not be made; "write": its bytes not written
  const char* reason;  // the second line's reason, as the system words it
};
class FailingSaveStep : public HostileFile, public ::testing::WithParamInterface<SaveFailure> {};

TEST_P(FailingSaveStep, NamesTheSettingsPathAndTheReasonAndLeavesTheOldFileWhole) {
  const Bytes original = FileOf("Ann", DefaultKeys, 9);
  WriteAll(Path(), original);
  files.Fail = GetParam().fail;
  TSettingsFile f(Path(), files);
  const std::string reason = GetParam().reason;
  EXPECT_EQ(Save(f), std::string(GetParam().kind) == "create"
                         ? "Cannot create file " + Path() + "\rNot saved: " + reason + "."
                         : "Stream write error\r" + Path() + " not saved: " + reason + ".");
  EXPECT_EQ(ReadAll(Path()), original);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"plumbo.cfg"});  // no temporary left
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FailingSaveStep,
    ::testing::Values(
        SaveFailure{"NewFileRefused", {{"create", std::errc::permission_denied}}, "create", "Permission denied"},
        SaveFailure{"DiskFullAtCreate", {{"create", std::errc::no_space_on_device}}, "create",
                    "No space left on device"},
        SaveFailure{"ReadOnlyFileSystem", {{"create", std::errc::read_only_file_system}}, "create",
                    "Read-only file system"},
        SaveFailure{"ModeRefused", {{"adopt", std::errc::operation_not_permitted}}, "create",
                    "the new file cannot take the old one's permissions: Operation not permitted"},
        SaveFailure{"RenameRefused", {{"rename", std::errc::permission_denied}}, "create", "Permission denied"},
        SaveFailure{"DiskFullWhileWriting", {{"write", std::errc::no_space_on_device}}, "write",
                    "No space left on device"},
        SaveFailure{"SyncFails", {{"sync", std::errc::io_error}}, "write", "Input/output error"},
        SaveFailure{"CloseFails", {{"close", std::errc::no_space_on_device}}, "write", "No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileFile, ReadOnlyFolderNamesTheSettingsPath) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder; the unprivileged run covers this";
  WriteAll(Path(), DefaultFile());
  ::chmod(dir.Path().c_str(), 0555);
  TSettingsFile f(Path(), files);
  EXPECT_EQ(Save(f), "Cannot create file " + Path() + "\rNot saved: Permission denied.");
  ::chmod(dir.Path().c_str(), 0755);
  EXPECT_EQ(ReadAll(Path()), DefaultFile());
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"plumbo.cfg"});
}

// The new file reaches the disk before it takes the old one's place, and the
// folder's new entry after.
TEST_F(HostileFile, SaveSyncsTheNewFileBeforeTheRenameAndTheFolderAfter) {
  WriteAll(Path(), DefaultFile());
  TSettingsFile f(Path(), files);
  ASSERT_EQ(Save(f), "");
  const std::vector<std::string> steps = files.Only({"create", "sync", "close", "rename", "syncdir"});
  EXPECT_EQ(steps, (std::vector<std::string>{"create plumbo.cfg.saving", "sync plumbo.cfg.saving",
                                             "close plumbo.cfg.saving", "rename plumbo.cfg.saving plumbo.cfg",
                                             "syncdir ."}));
  // Every byte is written before the sync.
  const auto sync = std::find(files.Calls.begin(), files.Calls.end(), "sync plumbo.cfg.saving");
  EXPECT_EQ(std::find(sync, files.Calls.end(), "write plumbo.cfg.saving"), files.Calls.end());
  EXPECT_NE(std::find(files.Calls.begin(), sync, "write plumbo.cfg.saving"), sync);
}

// ---- names in messages ----

// The dialogs show Western text; standard error gets the same message in
// UTF-8 with the name in full, characters Western text lacks included.
TEST_F(HostileFile, PathsInMessagesAreWesternTextAndInFullForTheTerminal) {
  const std::string folder = dir / "sp\xC3\xA4\xC3\x9F-\xD0\xB8\xD0\xB3\xD1\x80\xD1\x8B";  // späß-игры
  const std::string shown = dir.Path() + "/sp\xE4\xDF-????";
  fs::create_directory(folder);
  const std::string path = folder + "/plumbo.cfg";
  MakePipe(path);
  TSettingsFile f(path);
  auto t = state.Target();
  const auto expectBoth = [](const std::function<void()>& fail, const std::string& shownText,
                             const std::string& consoleText) {
    try {
      fail();
      ADD_FAILURE() << "no error, expected " << shownText;
    } catch (const EStreamError& e) {
      EXPECT_EQ(e.Message(), shownText);
      EXPECT_EQ(e.ConsoleText(), consoleText);
    }
  };
  expectBoth([&] { f.Load(t); }, "Cannot open file " + shown + "/plumbo.cfg", "Cannot open file " + path);
  fs::remove(path);
  WriteAll(path, DefaultFile());
  ::chmod(path.c_str(), 0444);
  expectBoth([&] { f.Save({"", state.keys, state.table, 0, 0}); },
             "Cannot create file " + shown + "/plumbo.cfg\rNot saved: the file is read-only.",
             "Cannot create file " + path + "\rNot saved: the file is read-only.");
  // A reason that names another file names it in full too.
  ::chmod(path.c_str(), 0644);
  fs::remove(path);
  const std::string target = folder + "/pipe";
  MakePipe(target);
  fs::create_symlink(target, path);
  expectBoth([&] { f.Save({"", state.keys, state.table, 0, 0}); },
             "Cannot create file " + shown + "/plumbo.cfg\rNot saved: the link leads to " + shown +
                 "/pipe, which is not a regular file.",
             "Cannot create file " + path + "\rNot saved: the link leads to " + target +
                 ", which is not a regular file.");
}

}  // namespace
