// The settings file where its path leads nowhere it may write: links that go
// round in a loop, another user's link planted in a shared folder, a link into
// a folder that does not exist, and a read-only file system. Real links, real
// owners and a real read-only mount: the owners and the mount need root.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "SettingsFixture.h"
#include "TempDir.h"
#include "platform/os/Errors.h"

namespace fs = std::filesystem;

namespace {

template <class T>
  requires requires(const T& c) { c.name; }
void PrintTo(const T& c, std::ostream* os) {
  *os << c.name;
}

fs::file_type KindOf(const std::string& path) { return fs::symlink_status(path).type(); }

// A settings file whose left position tells which run wrote it.
Bytes FileWithLeft(int left) {
  THighScore table;
  table.SetDefaults();
  TMemoryStream s;
  WriteSettings(s, {"Owner", TKeyBindings{37, 38, 0, 39, 40, 32}, table, 5, left});
  return s.Bytes();
}

// One start and end of the game on the settings path: what it said.
struct TRun {
  std::string load;    // the error Load raised, "" for none
  std::string report;  // UnreadableReport after a failed Load, else UnsavedReport
  std::string save;    // the error Save raised, "" for none
  std::optional<std::int32_t> left;
};

TRun StartAndEnd(const std::string& path) {
  TRun run;
  State state;
  TSettingsFile f(path);
  auto t = state.Target();
  try {
    f.Load(t);
    run.report = f.UnsavedReport();
  } catch (const Exception& e) {
    run.load = e.Message();
    run.report = f.UnreadableReport(run.load);
  }
  run.left = state.left;
  try {
    f.Save({"Saved", state.keys, state.table, 7, 42});
  } catch (const Exception& e) {
    run.save = e.Message();
  }
  return run;
}

// Runs a start and end in a child process: as another user, or with a mount of
// its own that the rest of the machine never sees. `setup` runs in the child
// first and says why it failed ("" when it did not).
TRun InChild(const std::function<std::string()>& setup, const std::string& path) {
  int p[2];
  if (::pipe(p) != 0) return {"pipe failed", "", "", std::nullopt};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(p[0]);
    std::string out;
    if (const std::string why = setup(); !why.empty()) {
      out = "setup: " + why;
    } else {
      const TRun r = StartAndEnd(path);
      out = r.load + '\n' + r.report + '\n' + r.save + '\n' + (r.left ? std::to_string(*r.left) : "-");
    }
    (void)!::write(p[1], out.data(), out.size());
    ::_exit(0);  // no test framework, no leak check of the parent's memory in the child
  }
  ::close(p[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = ::read(p[0], buffer, sizeof buffer)) > 0;) out.append(buffer, std::size_t(n));
  ::close(p[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::vector<std::string> parts;
  for (std::size_t at = 0;;) {
    const std::size_t nl = out.find('\n', at);
    parts.push_back(out.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  if (parts.size() != 4) return {out, "", "", std::nullopt};
  TRun r{parts[0], parts[1], parts[2], std::nullopt};
  if (parts[3] != "-") r.left = std::stoi(parts[3]);
  return r;
}

class LinkedSettings : public ::testing::Test {
 protected:
  std::string Path() const { return dir / "plumbo.cfg"; }
  TTempDir dir;
};

// ---- a loop of links: a file that cannot be opened ----

struct LoopCase {
  const char* name;
  std::function<void(const TTempDir&)> make;
  std::vector<std::string> others;  // the other links of the loop, as they stay
};
class LinkLoop : public LinkedSettings, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LinkLoop, IsKeptAsideAndARegularFileSaved) {
  GetParam().make(dir);
  const fs::path link = fs::read_symlink(Path());
  std::vector<fs::path> others;
  for (const std::string& o : GetParam().others) others.push_back(fs::read_symlink(dir / o));
  const TRun run = StartAndEnd(Path());
  EXPECT_EQ(run.load, "Cannot open file " + Path());
  // Said once, with what it is and where it goes.
  EXPECT_EQ(run.report, run.load + "\rIt is a loop of symbolic links: it will be kept as plumbo.cfg.unreadable at "
                                   "the next save.");
  EXPECT_EQ(run.save, "");
  EXPECT_EQ(KindOf(Path()), fs::file_type::regular);
  EXPECT_EQ(KindOf(Path() + ".unreadable"), fs::file_type::symlink);
  EXPECT_EQ(fs::read_symlink(Path() + ".unreadable"), link);
  for (std::size_t i = 0; i < others.size(); ++i) EXPECT_EQ(fs::read_symlink(dir / GetParam().others[i]), others[i]);
  // The next start reads what this one saved, and says nothing.
  const TRun next = StartAndEnd(Path());
  EXPECT_EQ(next.load, "");
  EXPECT_EQ(next.report, "");
  EXPECT_EQ(next.left, 42);
  EXPECT_EQ(next.save, "");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LinkLoop,
    ::testing::Values(
        LoopCase{"ToItself", [](const TTempDir& d) { fs::create_symlink("plumbo.cfg", d / "plumbo.cfg"); }, {}},
        LoopCase{"ToItselfInFull", [](const TTempDir& d) { fs::create_symlink(d / "plumbo.cfg", d / "plumbo.cfg"); },
                 {}},
        LoopCase{"ThroughAnother",
                 [](const TTempDir& d) {
                   fs::create_symlink("b.cfg", d / "plumbo.cfg");
                   fs::create_symlink("plumbo.cfg", d / "b.cfg");
                 },
                 {"b.cfg"}},
        // The settings path leads into a loop it is no part of.
        LoopCase{"IntoALoopElsewhere",
                 [](const TTempDir& d) {
                   fs::create_directory(d / "sub");
                   fs::create_symlink("sub/a.cfg", d / "plumbo.cfg");
                   fs::create_symlink("b.cfg", d / "sub/a.cfg");
                   fs::create_symlink("a.cfg", d / "sub/b.cfg");
                 },
                 {"sub/a.cfg", "sub/b.cfg"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- another user's link in a shared folder ----

// The game folder is shared: writable by all, maybe sticky like /tmp, of the
// folder's owner. Someone plants plumbo.cfg there as a link to a file of the
// player's elsewhere; the player (root here) plays.
struct SharedCase {
  const char* name;
  unsigned folderMode;
  uid_t folderOwner;
  uid_t linkOwner;  // 0: the player's own
  bool followed;
};
class SharedFolder : public LinkedSettings, public ::testing::WithParamInterface<SharedCase> {};

TEST_P(SharedFolder, FollowsOnlyLinksOfThePlayerOrTheFolderOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link and a folder to other users";
  const SharedCase& c = GetParam();
  const std::string shared = dir / "shared", mine = dir / "mine/scores.cfg";
  fs::create_directories(dir / "mine");
  WriteAll(mine, FileWithLeft(11));
  fs::create_directory(shared);
  ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
  ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
  const std::string link = shared + "/plumbo.cfg";
  fs::create_symlink(mine, link);
  ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

  const TRun run = StartAndEnd(link);
  if (c.followed) {
    EXPECT_EQ(run.load, "");
    EXPECT_EQ(run.left, 11);
    EXPECT_EQ(run.save, "");
    EXPECT_EQ(fs::read_symlink(link), mine);
    EXPECT_EQ(StartAndEnd(mine).left, 42);
  } else {
    EXPECT_EQ(run.load, "Cannot open file " + link);
    EXPECT_EQ(run.left, std::nullopt);
    EXPECT_EQ(run.report, run.load + "\rIt is another user's link in a shared folder: it will be kept as "
                                     "plumbo.cfg.unreadable at the next save.");
    EXPECT_EQ(run.save, "");
    // The player's file is untouched; the link is kept aside, the save is beside it.
    EXPECT_EQ(ReadAll(mine), FileWithLeft(11));
    EXPECT_EQ((std::vector<std::string>{"scores.cfg"}), [&] {
      std::vector<std::string> names;
      for (auto& e : fs::directory_iterator(dir / "mine")) names.push_back(e.path().filename());
      return names;
    }());
    EXPECT_EQ(fs::read_symlink(link + ".unreadable"), mine);
    EXPECT_EQ(KindOf(link), fs::file_type::regular);
    EXPECT_EQ(StartAndEnd(link).left, 42);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, SharedFolder,
                         ::testing::Values(SharedCase{"StickyAnotherUsersLink", 01777, 1, 2, false},
                                           SharedCase{"StickyOfThePlayerAnotherUsersLink", 01777, 0, 2, false},
                                           SharedCase{"StickyThePlayersOwnLink", 01777, 1, 0, true},
                                           SharedCase{"StickyTheFolderOwnersLink", 01777, 1, 1, true},
                                           // Without the sticky bit or without everyone's
                                           // write permission the system's rule holds no more.
                                           SharedCase{"NotSticky", 0777, 1, 2, true},
                                           SharedCase{"StickyNotWritableByAll", 01775, 1, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The foreign link second in the chain: the player's own plumbo.cfg, in a
// private folder, leads to another user's link in a sticky shared folder,
// which leads to the player's file. That link is not followed either; the
// report names it, and the player's own link, first in the chain, is the one
// kept aside.
TEST_F(LinkedSettings, AnotherUsersLinkSecondInTheChainIsNotFollowedAndIsNamed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link and a folder to other users";
  const std::string shared = dir / "shared", mine = dir / "mine/scores.cfg", planted = shared + "/x.cfg";
  const std::string path = dir / "private/plumbo.cfg";
  fs::create_directories(dir / "mine");
  fs::create_directories(dir / "private");
  ASSERT_EQ(::chmod((dir / "private").c_str(), 0700), 0);
  WriteAll(mine, FileWithLeft(11));
  fs::create_directory(shared);
  ASSERT_EQ(::chown(shared.c_str(), 1, 1), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  fs::create_symlink(mine, planted);
  ASSERT_EQ(::lchown(planted.c_str(), 2, 2), 0);
  fs::create_symlink(planted, path);

  const TRun run = StartAndEnd(path);
  EXPECT_EQ(run.load, "Cannot open file " + path);
  EXPECT_EQ(run.left, std::nullopt);
  EXPECT_EQ(run.report, run.load + "\rIt is a link to " + planted +
                            ", another user's link in a shared folder: it will be kept as "
                            "plumbo.cfg.unreadable at the next save.");
  EXPECT_EQ(run.save, "");
  // Nothing was written through either link: the player's file and the planted
  // link stay as they were; the player's own link is kept aside, a file saved.
  EXPECT_EQ(ReadAll(mine), FileWithLeft(11));
  EXPECT_EQ(fs::read_symlink(planted), mine);
  EXPECT_EQ(fs::read_symlink(path + ".unreadable"), planted);
  EXPECT_EQ(KindOf(path), fs::file_type::regular);
  EXPECT_EQ(StartAndEnd(path).left, 42);
  EXPECT_EQ(ReadAll(mine), FileWithLeft(11));
}

// The same as an unprivileged player: someone else's link cannot be moved from
// someone else's sticky folder, so no save goes there at all, and the player's
// file, the link's target, stays as it was.
TEST_F(LinkedSettings, AnotherUsersLinkInAStickyFolderIsNeverWrittenThroughByAnUnprivilegedPlayer) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to play as one user with a link of another";
  const uid_t player = 65534, planter = 1;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const std::string shared = dir / "shared", mine = dir / "mine/scores.cfg", link = shared + "/plumbo.cfg";
  fs::create_directories(dir / "mine");
  WriteAll(mine, FileWithLeft(11));
  ASSERT_EQ(::chown((dir / "mine").c_str(), player, player), 0);
  ASSERT_EQ(::chown(mine.c_str(), player, player), 0);
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  fs::create_symlink(mine, link);
  ASSERT_EQ(::lchown(link.c_str(), planter, planter), 0);

  const TRun run = InChild(
      [&]() -> std::string {
        if (::setgid(player) != 0 || ::setuid(player) != 0) return std::strerror(errno);
        return "";
      },
      link);
  EXPECT_EQ(run.load, "Cannot open file " + link);
  EXPECT_EQ(run.report, run.load + "\rIt is another user's link in a shared folder, and it will not be replaced: only "
                                   "its owner can move it from " + shared + ".");
  EXPECT_EQ(run.save, "Cannot create file " + link + "\rNot saved: only its owner can move it from " + shared + ".");
  EXPECT_EQ(ReadAll(mine), FileWithLeft(11));
  EXPECT_EQ(fs::read_symlink(link), mine);
  EXPECT_FALSE(fs::exists(fs::symlink_status(link + ".unreadable")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(mine + ".unreadable")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(mine + ".saving")));
}

// ---- where no save can go ----

struct UnsavedCase {
  const char* name;
  std::function<void(const TTempDir&)> make;
  const char* missing;  // the folder that does not exist, below the test's; "" when a save can go there
};
class WhereNoSaveGoes : public LinkedSettings, public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(WhereNoSaveGoes, IsSaidAtStartWithThePath) {
  GetParam().make(dir);
  const std::string missing = GetParam().missing;
  const TRun run = StartAndEnd(Path());
  EXPECT_EQ(run.load, "");
  if (missing.empty()) {
    EXPECT_EQ(run.report, "");
    EXPECT_EQ(run.save, "");
    return;
  }
  const std::string why = "the folder " + dir / missing + " does not exist.";
  EXPECT_EQ(run.report, "Cannot create file " + Path() + "\rScores will not be saved: " + why);
  EXPECT_EQ(run.save, "Cannot create file " + Path() + "\rNot saved: " + why);
  EXPECT_EQ(KindOf(Path()), fs::file_type::symlink);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, WhereNoSaveGoes,
    ::testing::Values(
        UnsavedCase{"LinkIntoAMissingFolder",
                    [](const TTempDir& d) { fs::create_symlink("gone/plumbo.cfg", d / "plumbo.cfg"); }, "gone"},
        UnsavedCase{"LinkInFullIntoAMissingFolderTwoDeep",
                    [](const TTempDir& d) { fs::create_symlink(d / "gone/deeper/plumbo.cfg", d / "plumbo.cfg"); },
                    "gone/deeper"},
        UnsavedCase{"ThroughASecondLink",
                    [](const TTempDir& d) {
                      fs::create_symlink("middle.cfg", d / "plumbo.cfg");
                      fs::create_symlink("gone/plumbo.cfg", d / "middle.cfg");
                    },
                    "gone"},
        // A save can go to these: nothing to say.
        UnsavedCase{"NoFileYet", [](const TTempDir&) {}, ""},
        UnsavedCase{"LinkToAMissingFileInAFolderThatExists",
                    [](const TTempDir& d) {
                      fs::create_directory(d / "sub");
                      fs::create_symlink("sub/plumbo.cfg", d / "plumbo.cfg");
                    },
                    ""},
        UnsavedCase{"RegularFile", [](const TTempDir& d) { WriteAll(d / "plumbo.cfg", DefaultFile()); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The game folder on a read-only file system: the reason is the system's own.
struct ReadOnlyMountCase {
  const char* name;
  std::function<void(const std::string&)> make;  // in the folder, before it is mounted read-only
  bool damaged;                                   // Load fails: it cannot be read
};
class ReadOnlyMount : public LinkedSettings, public ::testing::WithParamInterface<ReadOnlyMountCase> {};

TEST_P(ReadOnlyMount, SaysReadOnlyFileSystemAndChangesNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount the folder read-only";
  const std::string game = dir / "game";
  fs::create_directory(game);
  GetParam().make(game);
  const auto before = [&] {
    std::vector<std::pair<std::string, Bytes>> files;
    for (auto& e : fs::directory_iterator(game)) files.emplace_back(e.path().filename(), ReadAll(e.path()));
    std::sort(files.begin(), files.end());
    return files;
  };
  const auto contents = before();
  const std::string path = game + "/plumbo.cfg";
  // A mount namespace of the child's own: the read-only mount is gone with it.
  const TRun run = InChild(
      [&]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(game.c_str(), game.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, game.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
          return std::string("mount: ") + std::strerror(errno);
        return "";
      },
      path);
  if (run.load.rfind("setup: ", 0) == 0) GTEST_SKIP() << "no read-only mount here: " << run.load;
  if (GetParam().damaged) {
    EXPECT_EQ(run.load, "Stream read error");
    EXPECT_EQ(run.report, run.load + "\r" + path + " cannot be read and will not be replaced: Read-only file system.");
  } else {
    EXPECT_EQ(run.load, "");
    EXPECT_EQ(run.report, "");
  }
  EXPECT_EQ(run.save, "Cannot create file " + path + "\rNot saved: Read-only file system.");
  EXPECT_EQ(before(), contents);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ReadOnlyMount,
    ::testing::Values(
        ReadOnlyMountCase{"WritableFile", [](const std::string& g) { WriteAll(g + "/plumbo.cfg", DefaultFile()); },
                          false},
        ReadOnlyMountCase{"NoFileYet", [](const std::string&) {}, false},
        ReadOnlyMountCase{"Damaged", [](const std::string& g) { WriteAll(g + "/plumbo.cfg", {1, 6, 200}); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
