// The settings file on the Windows disk: UTF-16 paths behind UTF-8 names, the
// read-only attribute, a file another program holds open, keeping a damaged
// file aside, the atomic replace, and where the installed game keeps it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "EnvVar.h"
#include "SettingsFixture.h"
#include "StreamHelpers.h"
#include "TempDir.h"
#include "platform/os/Errors.h"
#include "platform/os/FileSystem.h"
#include "platform/os/System.h"
#include "platform/os/UserData.h"
#include "platform/os/win32/LongPath.h"
#include "storage/SettingsFile.h"
#include "window/SettingsPlace.h"

namespace {

std::wstring W(const std::string& utf8) {
  std::wstring out(std::size_t(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0)), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), int(out.size()));
  return out;
}

// A table whose first place is not the defaults', so a save shows.
THighScore Scores() {
  THighScore t;
  t.SetDefaults();
  t.Insert("Ann", 12345);
  return t;
}

// A handle another program would hold; closed however the test ends.
class THeld {
 public:
  THeld(const std::string& path, DWORD share)
      : FHandle(::CreateFileW(W(path).c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~THeld() { Close(); }
  bool Open() const { return FHandle != INVALID_HANDLE_VALUE; }
  void Close() {
    if (Open()) ::CloseHandle(FHandle);
    FHandle = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE FHandle;
};

// The name exactly as the folder lists it (case included).
std::wstring ListedName(const std::string& path) {
  WIN32_FIND_DATAW found{};
  HANDLE h = ::FindFirstFileW(W(path).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return L"";
  ::FindClose(h);
  return found.cFileName;
}

class Win32SettingsFile : public ::testing::Test {
 protected:
  // A folder whose name Windows-1252 holds ("späß") inside one it does not
  // ("ж"): the game writes there and names it in its messages.
  void SetUp() override {
    folder = dir / "\xD0\xB6" + PathSeparator + "sp\xC3\xA4\xC3\x9F";
    ASSERT_TRUE(ForceDirectories(folder));
  }
  std::string Path() const { return folder + PathSeparator + "plumbo.cfg"; }
  // The path as the dialogs show it: Windows-1252, '?' for the Cyrillic letter.
  std::string Shown() const {
    std::string s = dir.Path() + PathSeparator + "?" + PathSeparator + "sp\xE4\xDF" + PathSeparator + "plumbo.cfg";
    return s;
  }
  void Save(TSettingsFile& f, const THighScore& table) { f.Save({"Ann", TKeyBindings{}, table, 10, 20}); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(Fs(folder))) {
      const std::u8string n = e.path().filename().u8string();
      names.emplace_back(n.begin(), n.end());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TTempDir dir;
  std::string folder;
  State state;
};

TEST_F(Win32SettingsFile, SavedAndReadBackInAFolderWithLettersBeyondAscii) {
  TSettingsFile f(Path());
  Save(f, Scores());
  // The file is where the UTF-16 name says, not under a name in the ANSI code page.
  EXPECT_EQ(ListedName(Path()), L"plumbo.cfg");
  EXPECT_EQ(ListedName(folder), L"sp\u00E4\u00DF");
  TSettingsFile again(Path());
  auto t = state.Target();
  again.Load(t);
  EXPECT_EQ(state.name, "Ann");
  EXPECT_EQ(state.table.Names(0), "Ann");
  EXPECT_EQ(state.table.Scores(0), 12345);
  EXPECT_EQ(state.top, 10);
  EXPECT_EQ(state.left, 20);
  EXPECT_EQ(Files(), std::vector<std::string>{"plumbo.cfg"});
}

TEST_F(Win32SettingsFile, ReplacingSaveLeavesOneFileWithTheNewBytes) {
  WriteAll(Path(), DefaultFile());
  // A leftover of a save that was cut off is no obstacle.
  WriteAll(Path() + ".saving", Text("half a file"));
  TSettingsFile f(Path());
  Save(f, Scores());
  const Bytes saved = ReadAll(Path());
  EXPECT_NE(saved, DefaultFile());
  TMemoryStream expected;
  WriteSettings(expected, {"Ann", TKeyBindings{}, Scores(), 10, 20});
  EXPECT_EQ(saved, expected.Bytes());
  EXPECT_EQ(Files(), std::vector<std::string>{"plumbo.cfg"});
}

TEST_F(Win32SettingsFile, ReadOnlyFileIsRefusedAndStaysAsItWas) {
  WriteAll(Path(), DefaultFile());
  ASSERT_TRUE(::SetFileAttributesW(W(Path()).c_str(), FILE_ATTRIBUTE_READONLY));
  TSettingsFile f(Path());
  try {
    Save(f, Scores());
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file " + Shown() + "\rNot saved: the file is read-only.");
    // Standard error gets the name in full.
    EXPECT_EQ(e.ConsoleText(), "Cannot create file " + Path() + "\rNot saved: the file is read-only.");
  }
  EXPECT_EQ(ReadAll(Path()), DefaultFile());
  EXPECT_EQ(Files(), std::vector<std::string>{"plumbo.cfg"});
  ::SetFileAttributesW(W(Path()).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Another program holds the file open and shares nothing (a virus scanner, a
// backup or sync tool) while the game starts. A moment is waited out and the
// file read; held beyond that, the whole file is out of reach: it is neither
// kept aside as unreadable nor replaced by this run, which never read it.
struct THeldCase {
  const char* name;
  DWORD holdMs;  // INFINITE: for the whole run
};

class Win32HeldAtStart : public Win32SettingsFile, public ::testing::WithParamInterface<THeldCase> {};

TEST_P(Win32HeldAtStart, HeldFileIsWaitedOutOrLeftAsItWas) {
  // The player's own file: a table and keys of their own.
  TKeyBindings keys;
  keys.Left = 'A';
  TMemoryStream players;
  WriteSettings(players, {"Bo", keys, Scores(), 30, 40});
  WriteAll(Path(), players.Bytes());
  THeld held(Path(), 0);
  ASSERT_TRUE(held.Open());
  std::thread letGo([&] {
    if (GetParam().holdMs == INFINITE) return;
    ::Sleep(GetParam().holdMs);
    held.Close();
  });
  TSettingsFile f(Path());
  auto t = state.Target();
  if (GetParam().holdMs != INFINITE) {
    EXPECT_NO_THROW(f.Load(t));
    letGo.join();
    EXPECT_EQ(state.name, "Bo");
    EXPECT_EQ(state.keys.Left, 'A');
    EXPECT_EQ(state.table.Names(0), "Ann");
    Save(f, Scores());
    EXPECT_EQ(Files(), std::vector<std::string>{"plumbo.cfg"});
    return;
  }
  letGo.join();
  try {
    f.Load(t);
    ADD_FAILURE() << "a held file was read";
  } catch (const EFileInUse& e) {
    EXPECT_EQ(f.UnreadableReport(e.Message()),
              "Cannot open file " + Shown() +
                  "\rAnother program is using the file: it stays as it is, and this game's scores will not be saved.");
  }
  EXPECT_EQ(state.table.Names(0), "Quelp");  // the defaults meanwhile
  // Not while it is held, nor after the other program let go: this run
  // played on the defaults.
  for (int i = 0; i < 2; ++i) {
    try {
      Save(f, Scores());
      ADD_FAILURE() << "a run that did not read the file replaced it";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(),
                "Cannot create file " + Shown() + "\rNot saved: another program was using it when the game started.");
    }
    held.Close();
  }
  EXPECT_EQ(ReadAll(Path()), players.Bytes());
  EXPECT_EQ(Files(), std::vector<std::string>{"plumbo.cfg"});
  // The next run reads it.
  TSettingsFile next(Path());
  EXPECT_NO_THROW(next.Load(t));
  EXPECT_EQ(state.name, "Bo");
}

INSTANTIATE_TEST_SUITE_P(Holds, Win32HeldAtStart,
                         ::testing::Values(THeldCase{"ForAMoment", 1500}, THeldCase{"ForTheWholeRun", INFINITE}),
                         [](const auto& info) { return std::string(info.param.name); });

// At a save, a file held without sharing is reported and stays as it was.
TEST_F(Win32SettingsFile, FileHeldAtSaveIsReportedNeverLost) {
  WriteAll(Path(), DefaultFile());
  TSettingsFile f(Path());
  auto t = state.Target();
  f.Load(t);
  THeld held(Path(), 0);
  ASSERT_TRUE(held.Open());
  try {
    Save(f, Scores());
    ADD_FAILURE() << "a file held open was replaced";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file " + Shown() + "\rNot saved: another program is using the file.");
  }
  held.Close();
  EXPECT_EQ(ReadAll(Path()), DefaultFile());
  // No temporary file left behind by the failed save.
  EXPECT_EQ(Files(), std::vector<std::string>{"plumbo.cfg"});
  // Once the other program lets go, the next save replaces it.
  Save(f, Scores());
  EXPECT_NE(ReadAll(Path()), DefaultFile());
  EXPECT_EQ(Files(), std::vector<std::string>{"plumbo.cfg"});
}

// Even a program that shares everything keeps a file from being replaced
// while it has it open; one that looks for a moment (a virus scanner, an
// indexer) is waited out.
TEST_F(Win32SettingsFile, FileOpenForAMomentElsewhereIsReplacedAfterIt) {
  WriteAll(Path(), DefaultFile());
  THeld reader(Path(), FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  ASSERT_TRUE(reader.Open());
  std::thread letGo([&] {
    ::Sleep(120);
    reader.Close();
  });
  TSettingsFile f(Path());
  EXPECT_NO_THROW(Save(f, Scores()));
  letGo.join();
  EXPECT_NE(ReadAll(Path()), DefaultFile());
  EXPECT_EQ(Files(), std::vector<std::string>{"plumbo.cfg"});
}

// A damaged file goes aside before the first save, each time under a name no
// earlier kept copy has.
struct TKeepAsideCase {
  const char* name;
  bool links;  // false: a volume without second names (FAT), where it is moved
};

class Win32KeepAside : public Win32SettingsFile, public ::testing::WithParamInterface<TKeepAsideCase> {};

// The disk, without second names.
class TNoLinks : public TFileSystem {
 public:
  std::error_code Link(const std::string&, const std::string&) override {
    return std::make_error_code(std::errc::not_supported);
  }
};

TEST_P(Win32KeepAside, DamagedFileIsKeptUnderAFreeNameAndEarlierCopiesStay) {
  TNoLinks noLinks;
  TFileSystem& files = GetParam().links ? CurrentFileSystem() : noLinks;
  const Bytes damaged = Text("not a settings file");
  const Bytes earlier = Text("kept by an earlier run");
  WriteAll(Path(), damaged);
  WriteAll(Path() + ".unreadable", earlier);
  TSettingsFile f(Path(), files);
  auto t = state.Target();
  EXPECT_THROW(f.Load(t), EReadError);
  EXPECT_EQ(f.UnreadableReport("Stream read error"),
            "Stream read error\r" + Shown() + " cannot be read: it will be kept as plumbo.cfg.unreadable.1 at the next save.");
  Save(f, Scores());
  EXPECT_EQ(ExtractFileName(f.KeptAside()), "plumbo.cfg.unreadable.1");
  EXPECT_EQ(ReadAll(Path() + ".unreadable"), earlier);
  EXPECT_EQ(ReadAll(Path() + ".unreadable.1"), damaged);
  EXPECT_NE(ReadAll(Path()), damaged);
  EXPECT_EQ(Files(), (std::vector<std::string>{"plumbo.cfg", "plumbo.cfg.unreadable", "plumbo.cfg.unreadable.1"}));
}

INSTANTIATE_TEST_SUITE_P(Volumes, Win32KeepAside,
                         ::testing::Values(TKeepAsideCase{"Ntfs", true}, TKeepAsideCase{"Fat", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What Explorer shows of the file (hidden, a system file) and the backup mark
// stay as they were; the new file has them when it takes the name. (Wine marks
// every file for backup, so a file without the mark is Windows' own case.)
TEST_F(Win32SettingsFile, SaveKeepsTheHiddenSystemAndArchiveAttributes) {
  const DWORD cases[] = {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_ARCHIVE};
  constexpr DWORD shown = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_READONLY;
  for (const DWORD attributes : cases) {
    WriteAll(Path(), DefaultFile());
    ASSERT_TRUE(::SetFileAttributesW(W(Path()).c_str(), attributes));
    TSettingsFile f(Path());
    Save(f, Scores());
    EXPECT_NE(ReadAll(Path()), DefaultFile()) << attributes;
    EXPECT_EQ(::GetFileAttributesW(W(Path()).c_str()) & shown, attributes) << attributes;
    ::SetFileAttributesW(W(Path()).c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  // A new file has none of them.
  ::DeleteFileW(W(Path()).c_str());
  TSettingsFile f(Path());
  Save(f, Scores());
  EXPECT_EQ(::GetFileAttributesW(W(Path()).c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0u);
}

// A folder deeper than the 260 characters of the old file calls: the file is
// read, saved, and a damaged one kept aside there all the same.
TEST_F(Win32SettingsFile, FolderBeyondTwoHundredSixtyCharactersWorksAsAnyOther) {
  std::string deep = folder;
  while (deep.size() < 300) deep += PathSeparator + std::string(60, 'd');
  ASSERT_TRUE(ForceDirectories(deep));
  const std::string path = deep + PathSeparator + "plumbo.cfg";
  ASSERT_GT(path.size(), 300u);
  // Through the game's own file code: the test's helpers know no long paths.
  const auto write = [](const std::string& to, const Bytes& bytes) {
    TFileStream out(to, TFileMode::fmCreate);
    out.Write(bytes.data(), std::int64_t(bytes.size()));
  };
  const auto read = [](const std::string& from) {
    TFileStream in(from, TFileMode::fmOpenRead);
    Bytes bytes(std::size_t(in.Size()));
    in.Read(bytes.data(), std::int64_t(bytes.size()));
    return bytes;
  };
  write(path, Text("damaged"));
  TSettingsFile f(path);
  auto t = state.Target();
  EXPECT_THROW(f.Load(t), EReadError);
  Save(f, Scores());
  EXPECT_EQ(ExtractFileName(f.KeptAside()), "plumbo.cfg.unreadable");
  EXPECT_EQ(read(path + ".unreadable"), Text("damaged"));
  TSettingsFile again(path);
  State back;
  auto b = back.Target();
  EXPECT_NO_THROW(again.Load(b));
  EXPECT_EQ(back.table.Names(0), "Ann");
}

// A settings path that is a link (links.sh makes them as wine sees links:
// Unix ones, which it follows without a word; PLUMBO_LINKS names their folder).
// The file it leads to is read and replaced in its own folder, and the link
// stays; a link to a folder is never written through.
class Win32Links : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("PLUMBO_LINKS");
    if (!dir) GTEST_SKIP() << "no links to follow (tests/windows/links.sh makes them)";
    links = dir;
  }
  std::string At(const std::string& relative) const { return links + PathSeparator + relative; }
  std::vector<std::string> Listed(const std::string& relative) const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(Fs(At(relative)))) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string links;
  State state;
};

TEST_F(Win32Links, FileBehindALinkIsReplacedInItsOwnFolderAndTheLinkStays) {
  WriteAll(At("elsewhere\\real.cfg"), DefaultFile());
  const std::string path = At("game\\plumbo.cfg");
  std::string target;
  ASSERT_FALSE(CurrentFileSystem().ReadLink(path, target));
  EXPECT_EQ(target, At("elsewhere\\real.cfg"));
  TSettingsFile f(path);
  auto t = state.Target();
  f.Load(t);
  EXPECT_EQ(state.top, 268);
  f.Save({"Ann", TKeyBindings{}, Scores(), 10, 20});
  TMemoryStream expected;
  WriteSettings(expected, {"Ann", TKeyBindings{}, Scores(), 10, 20});
  EXPECT_EQ(ReadAll(At("elsewhere\\real.cfg")), expected.Bytes());
  EXPECT_EQ(Listed("elsewhere"), std::vector<std::string>{"real.cfg"});
  // Still a link: the game's folder holds nothing new (links.sh looks too).
  EXPECT_EQ(Listed("game"), std::vector<std::string>{"plumbo.cfg"});
  ASSERT_FALSE(CurrentFileSystem().ReadLink(path, target));
  EXPECT_EQ(target, At("elsewhere\\real.cfg"));
  // A regular file is no link.
  EXPECT_EQ(CurrentFileSystem().ReadLink(At("elsewhere\\real.cfg"), target), std::errc::invalid_argument);
}

TEST_F(Win32Links, LinkToAFolderIsNeverWrittenThrough) {
  const std::string path = At("folder_link\\plumbo.cfg");
  TSettingsFile f(path);
  auto t = state.Target();
  EXPECT_NO_THROW(f.Load(t));  // nothing to read: the defaults
  EXPECT_EQ(state.table.Names(0), "Quelp");
  EXPECT_THROW(f.Save({"Ann", TKeyBindings{}, Scores(), 10, 20}), EFCreateError);
  EXPECT_TRUE(Listed("folder").empty());
  EXPECT_EQ(Listed("folder_link"), std::vector<std::string>{"plumbo.cfg"});
}

TEST(Win32Paths, ExtendedLengthFormOfEveryKindOfPath) {
  wchar_t here[MAX_PATH];
  ::GetCurrentDirectoryW(MAX_PATH, here);
  std::wstring cwd = here;
  if (cwd.back() != L'\\') cwd += L'\\';
  const struct {
    const char* path;
    std::wstring extended;
    const char* back;  // as the player knows it again
  } cases[] = {
      {"C:\\Games\\plumbo.cfg", L"\\\\?\\C:\\Games\\plumbo.cfg", "C:\\Games\\plumbo.cfg"},
      {"C:/Games/./old/../plumbo.cfg", L"\\\\?\\C:\\Games\\plumbo.cfg", "C:\\Games\\plumbo.cfg"},
      {"\\\\server\\share\\plumbo.cfg", L"\\\\?\\UNC\\server\\share\\plumbo.cfg", "\\\\server\\share\\plumbo.cfg"},
      {"\\\\?\\C:\\As\\Given", L"\\\\?\\C:\\As\\Given", "C:\\As\\Given"},
      {"\\\\.\\pipe\\x", L"\\\\.\\pipe\\x", "\\\\.\\pipe\\x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LongPath(c.path), c.extended) << c.path;
    EXPECT_EQ(ShortForm(c.extended), c.back) << c.path;
  }
  EXPECT_EQ(LongPath("plumbo.cfg"), L"\\\\?\\" + cwd + L"plumbo.cfg");
  EXPECT_TRUE(IsAbsolutePath("C:\\x") && IsAbsolutePath("\\\\server\\share") && IsAbsolutePath("\\x"));
  EXPECT_FALSE(IsAbsolutePath("x") || IsAbsolutePath("C:x") || IsAbsolutePath(""));
}

TEST_F(Win32SettingsFile, RenameWithoutReplaceRefusesATakenNameAndInfoTellsFilesApart) {
  TFileSystem& disk = CurrentFileSystem();
  const std::string a = folder + PathSeparator + "a", b = folder + PathSeparator + "b";
  WriteAll(a, Text("A"));
  WriteAll(b, Text("B"));
  EXPECT_EQ(disk.Rename(a, b, false), std::errc::file_exists);
  EXPECT_EQ(ReadAll(b), Text("B"));
  EXPECT_FALSE(disk.Info(a, true).SameFileAs(disk.Info(b, true)));
  ASSERT_FALSE(disk.Link(a, folder + PathSeparator + "a2"));
  EXPECT_TRUE(disk.Info(a, true).SameFileAs(disk.Info(folder + PathSeparator + "a2", false)));
  EXPECT_FALSE(disk.Rename(a, b, true));
  EXPECT_EQ(ReadAll(b), Text("A"));
  EXPECT_EQ(disk.Info(a, true).Error, std::errc::no_such_file_or_directory);
  EXPECT_EQ(disk.Info(folder + PathSeparator + "none" + PathSeparator + "x", true).Error,
            std::errc::no_such_file_or_directory);
  EXPECT_EQ(disk.Info(folder, true).Kind, TFileKind::fkDirectory);
}

TEST(Win32Paths, FolderNameAndJoinOfWindowsPaths) {
  struct {
    const char* path;
    const char* dir;
    const char* name;
  } cases[] = {
      {"C:\\Games\\Plumbo\\plumbo.exe", "C:\\Games\\Plumbo", "plumbo.exe"},
      {"C:\\plumbo.exe", "C:\\", "plumbo.exe"},
      {"C:/Games/plumbo.exe", "C:/Games", "plumbo.exe"},
      {"\\\\server\\share\\plumbo.exe", "\\\\server\\share\\", "plumbo.exe"},
      {"\\\\server\\share\\games\\plumbo.exe", "\\\\server\\share\\games", "plumbo.exe"},
      {"plumbo.exe", "", "plumbo.exe"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFileDir(c.path), c.dir) << c.path;
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
  }
  EXPECT_EQ(SettingsPath("C:\\Games\\Plumbo\\plumbo.exe"), "C:\\Games\\Plumbo\\plumbo.cfg");
  EXPECT_EQ(SettingsPath("C:\\plumbo.exe"), "C:\\plumbo.cfg");
  EXPECT_EQ(SettingsPath("\\\\server\\share\\plumbo.exe"), "\\\\server\\share\\plumbo.cfg");
  EXPECT_EQ(JoinPath("C:", "plumbo.cfg"), "C:plumbo.cfg");
}

TEST(Win32UserData, InstalledGameKeepsItsSettingsInAppDataPlumbo) {
  TTempDir appData;
  TEnvVar set("APPDATA", appData.Path().c_str());
  EXPECT_EQ(UserDataDir(), appData.Path());
  const std::string path = ChooseSettingsPath(true);
  EXPECT_EQ(path, appData.Path() + "\\Plumbo\\plumbo.cfg");
  // Made by the choice, and named with its capital as Explorer shows it.
  EXPECT_EQ(ListedName(appData.Path() + "\\Plumbo"), L"Plumbo");
  // The portable game: beside the executable.
  EXPECT_EQ(ChooseSettingsPath(false), SettingsPath(GetExePath()));
}

}  // namespace
