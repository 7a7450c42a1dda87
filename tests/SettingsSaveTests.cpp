// The settings file on hostile files and file systems, as it is saved:
// read-only files and folders, kept modes and owners, links, leftovers of
// earlier saves, failing steps, and the names in messages.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "HostileFile.h"

namespace {

// A failing case is named, not dumped as bytes.
template <class T>
  requires requires(const T& c) { c.name; }
// gtest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the case
// structs. The constraint leaves out ModeCase, which has no name member and keeps gtest's own
// printing.
void PrintTo(const T& c, std::ostream* os) {
  *os << c.name;
}

// ---- read-only files, kept modes ----

class ReadOnlyFile : public HostileFile, public ::testing::WithParamInterface<unsigned> {};

// Read-only is the owner's write bit, for every user, root included.
TEST_P(ReadOnlyFile, IsNeverReplacedNorKeptAside) {
  // The second content is one that Load fails on, where a save would otherwise move the old file
  // aside as .unreadable. The missing write bit has to stop that move as well as the replacement.
  for (const Bytes& content : {FileOf("Ann", DefaultKeys, 9), B({1, 6, 200})}) {
    // The second round writes over the file of the first, which is why a round ends by giving back
    // mode 0600: without it a user other than root could not open the file here.
    WriteAll(Path(), content);
    ::chmod(Path().c_str(), GetParam());
    TSettingsFile f(Path(), files);
    Load(f);
    EXPECT_EQ(Save(f), "Cannot create file " + Path() + "\rNot saved: the file is read-only.");
    EXPECT_EQ(ReadAll(Path()), content);
    EXPECT_EQ(ModeOf(Path()), GetParam());
    // Neither a .saving temporary nor an .unreadable copy may be left behind.
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"plumbo.cfg"});
    ::chmod(Path().c_str(), 0600);
  }
}

// Only the bit 0200 decides: 0464 lets the group write and 0555 has execute bits, yet mode & 0200
// is 0 for both. The owner's read bit is set in all four, so permissions do not stop the Load.
INSTANTIATE_TEST_SUITE_P(Settings, ReadOnlyFile, ::testing::Values(0444u, 0400u, 0555u, 0464u));

// The permission bits of the old file and those expected after the save. They differ in one case:
// 0200 lacks the owner's read bit, and 0200 | 0400 gives 0600.
struct ModeCase {
  unsigned before, after;
};
class SavedMode : public HostileFile, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SavedMode, IsTheModeOfTheFileItReplaces) {
  WriteAll(Path(), DefaultFile());
  ::chmod(Path().c_str(), GetParam().before);
  TSettingsFile f(Path(), files);
  ASSERT_EQ(Save(f), "");
  // A file's mode at creation is cut down by the umask, 0666 to 0644 under 022 for example, so the
  // 0666 case passes under such a umask only if the mode is set on the new file afterwards.
  EXPECT_EQ(ModeOf(Path()), GetParam().after);
  // The default file holds 550 as its left position, so 42 shows that the mode above belongs to
  // newly written contents and not to an untouched old file.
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
  // The owner must differ from the saving process, which is root with id 0 here; otherwise a new
  // file that simply kept its creator's ids would pass.
  ASSERT_EQ(::chown(Path().c_str(), 65534, 65534), 0);
  ::chmod(Path().c_str(), 0600);
  TSettingsFile f(Path(), files);
  ASSERT_EQ(Save(f), "");
  struct stat st {};
  ASSERT_EQ(::stat(Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  // The mask 07777 takes in the setuid, setgid and sticky bits too, so the save may not add one of
  // those either.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// ---- links ----

struct LinkCase {
  const char* name;
  // Called once the folder sub exists, since the cases put their files and links in it.
  std::function<void(const TTempDir&)> make;  // plumbo.cfg leads to sub/real.cfg
};
class LinkedFile : public HostileFile, public ::testing::WithParamInterface<LinkCase> {};

// Lists the folder sub before and after the save and compares the two, so that a leftover
// temporary or a lost link in the chain fails the test along with a replaced plumbo.cfg.
TEST_P(LinkedFile, StaysALinkAndItsTargetIsReplacedInItsOwnFolder) {
  fs::create_directory(dir / "sub");
  GetParam().make(dir);
  const fs::path link = fs::read_symlink(Path());
  const auto before = fs::directory_iterator(dir / "sub");
  std::vector<std::string> sub;
  for (auto& e : before) sub.push_back(e.path().filename().string());
  // A link to no file yet has its target made by the save, so the target is added to the expected
  // names. In ToNoFileYet the list goes from empty to real.cfg; in ChainOfTwo it already is
  // middle.cfg, real.cfg.
  if (!fs::exists(dir / "sub/real.cfg")) sub.push_back("real.cfg");
  std::sort(sub.begin(), sub.end());

  TSettingsFile f(Path(), files);
  // A link that leads to nothing loads like a missing file, without an error.
  EXPECT_EQ(Load(f), "");
  ASSERT_EQ(Save(f), "");
  // A rename onto plumbo.cfg itself would replace the link with a regular file. The link's own
  // text is compared, so a link rewritten to another spelling of the same target fails as well.
  EXPECT_EQ(fs::read_symlink(Path()), link);
  EXPECT_EQ(KindOf(dir / "sub/real.cfg"), fs::file_type::regular);
  EXPECT_EQ(ReadBack().left, 42);
  // The temporary lies beside the target, not beside the link: rename works only within one file
  // system, and a link may lead to another. The folder synced is the one whose entry changed, for
  // the same reason sub and not the link's folder.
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
                                 // A relative link is resolved from the folder that holds it, so
                                 // this one says real.cfg and the one in the folder above says
                                 // sub/middle.cfg.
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
  // The name is built from the link's target, not from plumbo.cfg, and it is asked for after the
  // save, which does the moving.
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

// Every case occupies the temporary's name, plumbo.cfg.saving, before the save. Writing through a
// link there would overwrite victim, and opening a pipe for writing with no reader would wait
// forever, so the save may not open what it finds under that name.
TEST_P(LeftoverTemporary, NeverBlocksASaveAndIsNeverFollowed) {
  WriteAll(Path(), DefaultFile());
  WriteAll(dir / "victim", {'k', 'e', 'e', 'p'});
  GetParam().make(dir);
  TSettingsFile f(Path(), files);
  ASSERT_EQ(Save(f), "");
  EXPECT_EQ(ReadBack().left, 42);
  EXPECT_EQ(ReadAll(dir / "victim"), Text("keep"));
  // Leftovers not listed in stays must be gone. For Directory the result is plumbo.cfg,
  // plumbo.cfg.saving, victim; for File it is plumbo.cfg, victim. Both lists are sorted before
  // they are compared.
  std::vector<std::string> expected = GetParam().stays;
  expected.push_back("plumbo.cfg");
  expected.push_back("victim");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.Files(), expected);
  // A directory under the temporary's name is left as it was, contents included, and the save has
  // to use another name.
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
                       // With the first name taken by the directory, this stale file lies in the
                       // way of the next one. It is missing from stays, so it must be gone after
                       // the save.
                       WriteAll(d / "plumbo.cfg.saving.1", Text("half"));
                     },
                     {"plumbo.cfg.saving"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- failing steps of a save ----

struct SaveFailure {
  const char* name;
  // Maps a step of the save to the error it is made to fail with. The keys are the words that also
  // begin the entries in files.Calls.
  std::map<std::string, std::errc> fail;
  const char* kind;    // "create": the file could not be made; "write": its bytes not written
  const char* reason;  // the second line's reason, as the system words it
};
class FailingSaveStep : public HostileFile, public ::testing::WithParamInterface<SaveFailure> {};

TEST_P(FailingSaveStep, NamesTheSettingsPathAndTheReasonAndLeavesTheOldFileWhole) {
  const Bytes original = FileOf("Ann", DefaultKeys, 9);
  WriteAll(Path(), original);
  // Set before the save; steps not named in the map succeed, so each case fails at one point only.
  files.Fail = GetParam().fail;
  TSettingsFile f(Path(), files);
  const std::string reason = GetParam().reason;
  // kind is wrapped in a std::string because == on two char pointers would compare addresses. A
  // refused rename counts as "create" although the bytes were already written: the settings file
  // itself could not be made.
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
  // Root is not held back by a folder's missing write bit, so the save would succeed and the test
  // would fail.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder; the unprivileged run covers this";
  WriteAll(Path(), DefaultFile());
  ::chmod(dir.Path().c_str(), 0555);
  TSettingsFile f(Path(), files);
  // The file itself is writable; it is the folder without its write bit that takes no new entry,
  // so the temporary cannot be made. The message still names the settings file, not the temporary.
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
  // Only drops the other kinds of calls, writes among them, which are checked separately below.
  const std::vector<std::string> steps = files.Only({"create", "sync", "close", "rename", "syncdir"});
  EXPECT_EQ(steps, (std::vector<std::string>{"create plumbo.cfg.saving", "sync plumbo.cfg.saving",
                                             "close plumbo.cfg.saving", "rename plumbo.cfg.saving plumbo.cfg",
                                             "syncdir ."}));
  // Every byte is written before the sync.
  const auto sync = std::find(files.Calls.begin(), files.Calls.end(), "sync plumbo.cfg.saving");
  // find returns the end of its range when nothing matches: no write may follow the sync, and at
  // least one must come before it. The list of steps above has already shown that the sync is
  // there.
  EXPECT_EQ(std::find(sync, files.Calls.end(), "write plumbo.cfg.saving"), files.Calls.end());
  EXPECT_NE(std::find(files.Calls.begin(), sync, "write plumbo.cfg.saving"), sync);
}

// ---- names in messages ----

// The dialogs show Western text; standard error gets the same message in
// UTF-8 with the name in full, characters Western text lacks included.
TEST_F(HostileFile, PathsInMessagesAreWesternTextAndInFullForTheTerminal) {
  const std::string folder = dir / "sp\xC3\xA4\xC3\x9F-\xD0\xB8\xD0\xB3\xD1\x80\xD1\x8B";  // späß-игры
  // Each character without a Western form becomes one question mark, however many bytes it had:
  // the last four letters take eight bytes in UTF-8 and show as four marks.
  const std::string shown = dir.Path() + "/sp\xE4\xDF-????";
  fs::create_directory(folder);
  const std::string path = folder + "/plumbo.cfg";
  MakePipe(path);
  TSettingsFile f(path);
  auto t = state.Target();
  // Runs a failing load or save and compares both forms of its message. An exception that is not
  // an EStreamError passes through and fails the test.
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
  // The regular file has to go first, since create_symlink fails on a name that exists.
  fs::remove(path);
  // The pipe lies in the same folder, so the reason holds the special characters a second time and
  // has to be converted for the dialog as well.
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
