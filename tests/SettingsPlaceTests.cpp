// Where the settings file lives, and what the player is told about it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "EnvVar.h"
#include "GameHarness.h"
#include "TempDir.h"
#include "window/SettingsPlace.h"

namespace {

mode_t Mode(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

TEST(SettingsPlace, APortableBuildKeepsTheFileBesideTheExecutable) {
  TTempDir home;
  TEnvVar xdg("XDG_DATA_HOME", (home / "data").c_str()), h("HOME", home.Path().c_str());
  const auto exe = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(ChooseSettingsPath(false), (exe.parent_path() / "plumbo.cfg").string());
  EXPECT_TRUE(home.Files().empty()) << "made something in the player's folders";
}

TEST(SettingsPlace, AnInstalledGameUsesXdgDataHome) {
  TTempDir home;
  TEnvVar xdg("XDG_DATA_HOME", (home / "data").c_str()), h("HOME", (home / "home").c_str());
  EXPECT_EQ(ChooseSettingsPath(true), home / "data/plumbo/plumbo.cfg");
  EXPECT_TRUE(S_ISDIR(Mode(home / "data/plumbo")));
  EXPECT_EQ(Mode(home / "data/plumbo") & 0777, 0700u);
  EXPECT_FALSE(std::filesystem::exists(home / "data/plumbo/plumbo.cfg")) << "only the folder is made";
  EXPECT_FALSE(std::filesystem::exists(home / "home"));
}

TEST(SettingsPlace, AnInstalledGameIgnoresARelativeXdgDataHome) {
  TTempDir home;
  for (const char* value : {"", "data", "./data"}) {
    TEnvVar xdg("XDG_DATA_HOME", value), h("HOME", home.Path().c_str());
    EXPECT_EQ(ChooseSettingsPath(true), home / ".local/share/plumbo/plumbo.cfg") << '"' << value << '"';
    EXPECT_EQ(Mode(home / ".local/share/plumbo") & 0777, 0700u);
  }
  EXPECT_EQ(home.Files(), std::vector<std::string>{".local"});
}

TEST(SettingsPlace, AFolderThatCannotBeMadeStillGivesItsPath) {
  TTempDir home;
  WriteAll(home / "data", {'x'});  // a file where the data folder should be
  TEnvVar xdg("XDG_DATA_HOME", (home / "data").c_str());
  EXPECT_EQ(ChooseSettingsPath(true), home / "data/plumbo/plumbo.cfg");
  EXPECT_EQ(ReadAll(home / "data"), std::vector<std::uint8_t>{'x'});
}

// The About box names the file; a long path is broken so the box keeps the
// main window's width, and the folder that cannot be made is named when the
// save fails.
class SettingsPathShown : public GameTest {
 protected:
  void StartAt(const std::string& path) {
    h.Start([path] { RunPlumbo(path); });
    ASSERT_TRUE(Main()) << "no main window";
  }
};

TEST_F(SettingsPathShown, AboutEndsWithTheSettingsFile) {
  Start();
  h.Key(VK_F4);
  ASSERT_EQ(DialogCaption(), "about");
  const std::string tail = "\rSettings file:\r" + SettingsFile();
  ASSERT_LE(SettingsFile().size(), 38u) << "the test's folder is too long for one line";
  const std::string text = DialogText();
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  h.Key(VK_RETURN);
}

TEST_F(SettingsPathShown, ALongPathIsBrokenToTheWindowsWidth) {
  // Nothing is made here: the folder does not exist (nor can it, for anybody).
  const std::string path = "/proc/no such folder/J\xC3\xB6rg & Ann/a-folder-whose-name-runs-on-and-on-end/plumbo.cfg";
  StartAt(path);
  h.Key(VK_F4);
  ASSERT_EQ(DialogCaption(), "about");
  // Shown in the dialog's own code page; "&&" is one ampersand on the screen.
  const std::string tail =
      "\rSettings file:\r/proc/no such folder/J\xF6rg && Ann/\r"
      "a-folder-whose-name-runs-on-and-on-end\r/plumbo.cfg";
  const std::string text = DialogText();
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  // The widest line is the 38 characters of the folder name, 11 pixels each,
  // and with its margins of 14 the dialog is as wide as the main window.
  EXPECT_EQ(h.Find("Message")->BoundsRect().Width(), 38 * 11);
  EXPECT_EQ(h.Focused()->Width(), 446);
  h.Key(VK_RETURN);
  // The save at the end cannot make its file and says where and why, the path
  // broken the same way: the dialog keeps the main window's width, and stays
  // on the screen.
  h.Key(VK_F5);
  h.Key('Y');
  ASSERT_EQ(DialogCaption(), "error");
  EXPECT_EQ(DialogText(),
            "Cannot create file /proc/no such folder/J\xF6rg && Ann/\r"
            "a-folder-whose-name-runs-on-and-on-end\r/plumbo.cfg\r"
            "Not saved: No such file or directory.\r"
            "Do you want to terminate the application?");
  const TRect dialog = h.Focused()->BoundsRect();
  EXPECT_LE(dialog.Width(), 446);
  EXPECT_TRUE(TRect({0, 0, 1280, 1024}).Intersect(dialog) == dialog) << dialog.Left << "," << dialog.Top;
  h.Key(VK_RETURN);
  EXPECT_TRUE(h.Finished());
}

TEST_F(SettingsPathShown, AWordWithoutSlashesIsBrokenAtTheWidth) {
  const std::string name(90, 'x');
  StartAt("/" + name + "/plumbo.cfg");
  h.Key(VK_F4);
  ASSERT_EQ(DialogCaption(), "about");
  // A slash at the very start of a line is no place to break.
  const std::string tail = "\rSettings file:\r/" + name.substr(0, 37) + "\r" + name.substr(37, 38) + "\r" +
                           name.substr(75) + "/plumbo.cfg";
  const std::string text = DialogText();
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  h.Key(VK_RETURN);
}

}  // namespace
