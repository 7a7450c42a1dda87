// The player's data folder of an installed game, by the XDG base directory rules.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "EnvVar.h"
#include "TempDir.h"
#include "platform/os/UserData.h"

namespace {

struct DataDirCase {
  const char* name;
  const char* xdgDataHome;  // nullptr: unset
  const char* home;         // nullptr: unset
  const char* passwdHome;
  const char* expected;
  // True where neither variable holds a usable absolute path, so that the lookup is expected as a
  // last resort.
  bool asksPasswd;
};

class DataDirRule : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(DataDirRule, FollowsTheBaseDirectoryRules) {
  const DataDirCase& c = GetParam();
  bool asked = false;
  // The lookup is passed as a function, which lets the test see whether it was called at all as
  // well as what came of it.
  const std::string dir = UserDataDir(c.xdgDataHome, c.home, [&] {
    asked = true;
    return std::string(c.passwdHome);
  });
  EXPECT_EQ(dir, c.expected);
  EXPECT_EQ(asked, c.asksPasswd);
}

// The first member becomes the test's name, so it must be unique and made of letters and digits.
// HomeIsRoot expects one slash at the front, not two, and the last two cases expect an empty
// result because no absolute home is found.
INSTANTIATE_TEST_SUITE_P(
    Environments, DataDirRule,
    ::testing::Values(
        DataDirCase{"XdgSet", "/data/ann", "/home/ann", "/pw", "/data/ann", false},
        DataDirCase{"XdgTrailingSlashes", "/data/ann//", "/home/ann", "/pw", "/data/ann", false},
        DataDirCase{"XdgUnset", nullptr, "/home/ann", "/pw", "/home/ann/.local/share", false},
        // The rules say: a relative or empty value is to be ignored.
        DataDirCase{"XdgEmpty", "", "/home/ann", "/pw", "/home/ann/.local/share", false},
        DataDirCase{"XdgRelative", "data", "/home/ann", "/pw", "/home/ann/.local/share", false},
        DataDirCase{"XdgDotRelative", "./data", "/home/ann/", "/pw", "/home/ann/.local/share", false},
        DataDirCase{"HomeIsRoot", nullptr, "/", "/pw", "/.local/share", false},
        DataDirCase{"HomeUnset", nullptr, nullptr, "/home/pw", "/home/pw/.local/share", true},
        DataDirCase{"HomeEmpty", "", "", "/home/pw", "/home/pw/.local/share", true},
        DataDirCase{"HomeRelative", nullptr, "ann", "/home/pw", "/home/pw/.local/share", true},
        DataDirCase{"NoHomeAnywhere", nullptr, nullptr, "", "", true},
        DataDirCase{"PasswdHomeRelative", nullptr, nullptr, "pw", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataDirOfThisProcess, FallsBackToThePasswordDatabase) {
  TEnvVar xdg("XDG_DATA_HOME", nullptr), home("HOME", nullptr);
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  // Copied at once, because getpwuid may return static storage that a later lookup overwrites.
  const std::string pw = entry->pw_dir;
  // A home of "/" is shortened to nothing, so the expected path does not begin with two slashes.
  EXPECT_EQ(UserDataDir(), (pw == "/" ? "" : pw) + "/.local/share");
}

TEST(DataDirOfThisProcess, ReadsTheEnvironment) {
  {
    TEnvVar xdg("XDG_DATA_HOME", "/somewhere/data"), home("HOME", "/home/ann");
    EXPECT_EQ(UserDataDir(), "/somewhere/data");
  }
  // The first pair has gone out of scope by now, so the two settings do not overlap.
  TEnvVar xdg("XDG_DATA_HOME", "relative/data"), home("HOME", "/home/ann");
  EXPECT_EQ(UserDataDir(), "/home/ann/.local/share");
}

// Type and permission bits of the path itself: lstat does not follow a final link. A path that
// cannot be examined gives 0, which fails the folder checks.
mode_t Mode(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode;
}

TEST(ForceDirectories, MakesEveryMissingFolderPrivate) {
  TTempDir dir;
  const mode_t oldMask = ::umask(0);  // the mode must not depend on a lax umask
  std::error_code error;
  // The result is kept and asserted after the umask is back, since a failed ASSERT leaves the test
  // at once and the whole process would go on with umask 0.
  const bool made = ForceDirectories(dir / "a/b/c", error);
  ::umask(oldMask);
  ASSERT_TRUE(made) << error.message();
  for (const char* f : {"a", "a/b", "a/b/c"}) {
    EXPECT_TRUE(S_ISDIR(Mode(dir / f))) << f;
    // The mask drops the file type and keeps the permissions with the set-id and sticky bits.
    EXPECT_EQ(Mode(dir / f) & 07777, 0700u) << f;
  }
}

TEST(ForceDirectories, LeavesExistingFoldersAsTheyAre) {
  TTempDir dir;
  ASSERT_EQ(::mkdir((dir / "shared").c_str(), 0755), 0);
  // mkdir's mode is cut down by the umask (077 would leave 0700), but chmod's is not, so the
  // folder starts at exactly 0755.
  ASSERT_EQ(::chmod((dir / "shared").c_str(), 0755), 0);
  EXPECT_TRUE(ForceDirectories(dir / "shared"));
  EXPECT_TRUE(ForceDirectories(dir / "shared/plumbo/"));
  EXPECT_EQ(Mode(dir / "shared") & 07777, 0755u);
  EXPECT_EQ(Mode(dir / "shared/plumbo") & 07777, 0700u);
}

TEST(ForceDirectories, FollowsALinkToAFolder) {
  TTempDir dir;
  ASSERT_EQ(::mkdir((dir / "real").c_str(), 0700), 0);
  // A relative target is resolved from the folder that holds the link, not from the working
  // directory.
  ASSERT_EQ(::symlink("real", (dir / "link").c_str()), 0);
  EXPECT_TRUE(ForceDirectories(dir / "link/plumbo"));
  EXPECT_TRUE(S_ISDIR(Mode(dir / "real/plumbo")));
}

// Cases that fail for root as well as for anybody else.
TEST(ForceDirectories, FailsWhereAFileStandsInTheWay) {
  TTempDir dir;
  WriteAll(dir / "file", {1});
  std::error_code error;
  // Here the file is the last part of the path, and below it is a parent. Both must give the same
  // error.
  EXPECT_FALSE(ForceDirectories(dir / "file", error));
  EXPECT_EQ(error, std::errc::not_a_directory);
  EXPECT_FALSE(ForceDirectories(dir / "file/plumbo", error));
  EXPECT_EQ(error, std::errc::not_a_directory);
  EXPECT_EQ(ReadAll(dir / "file"), std::vector<std::uint8_t>{1});
}

TEST(ForceDirectories, FailsUnderAFolderThatCannotBeWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write in any folder";
  TTempDir dir;
  // The owner may list and enter this folder but not add to it.
  ASSERT_EQ(::mkdir((dir / "ro").c_str(), 0500), 0);
  std::error_code error;
  EXPECT_FALSE(ForceDirectories(dir / "ro/a/b", error));
  EXPECT_EQ(error, std::errc::permission_denied);
  EXPECT_FALSE(std::filesystem::exists(dir / "ro/a"));
  ::chmod((dir / "ro").c_str(), 0700);
}

TEST(ForceDirectories, FailsOnAFileSystemThatIsReadOnly) {
  // /proc takes no new folders, whoever asks.
  std::error_code error;
  EXPECT_FALSE(ForceDirectories("/proc/plumbo-test/data", error));
  EXPECT_TRUE(error);
}

}  // namespace
