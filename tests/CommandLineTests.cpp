// The command line is answered before any window: the version, the usage, and
// one line for what the game does not know.
#include <gtest/gtest.h>

#include "EnvVar.h"
#include "TempDir.h"
#include "window/CommandLine.h"
#include "window/SettingsPlace.h"

namespace {
// Fixed version and path, so that the expected texts below can be written out exactly. The
// arguments come without the program's name: an empty list stands for a plain start.
TCommandLineAnswer Ask(std::vector<std::string> args) {
  return AnswerCommandLine(args, "1.2.3", "/home/ann/.local/share/plumbo/plumbo.cfg");
}

TEST(CommandLine, NoArgumentsPlays) {
  const TCommandLineAnswer a = Ask({});
  EXPECT_TRUE(a.Play);
  // The two texts are joined, so one comparison holds only when both are empty.
  EXPECT_EQ(a.Out + a.Err, "");
}

TEST(CommandLine, VersionIsOneLineWithTheStampedVersion) {
  for (const char* option : {"--version", "-V"}) {
    const TCommandLineAnswer a = Ask({option});
    EXPECT_FALSE(a.Play) << option;
    EXPECT_EQ(a.ExitCode, 0) << option;
    // Compared whole, with its newline: a second line or a missing line end fails too.
    EXPECT_EQ(a.Out, "plumbo 1.2.3\n") << option;
    EXPECT_EQ(a.Err, "") << option;
  }
}

// Each system's game names what it reads, and nothing the other one reads.
TEST(CommandLine, HelpNamesTheOptionsTheSettingsFileAndTheEnvironment) {
#ifdef _WIN32
  const std::vector<const char*> read = {"APPDATA", "AppData\\Roaming", "beside plumbo.exe"};
  // The search minds case: "HOME" does not match the "/home/ann" of the path that Ask passes in on
  // either system. "XDG_" alone covers each variable that starts with it.
  const std::vector<const char*> notRead = {"DISPLAY", "PLUMBO_SCALE", "Xft.dpi", "XDG_", "HOME"};
#else
  const std::vector<const char*> read = {"PLUMBO_SCALE", "DISPLAY", "Xft.dpi", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"};
  const std::vector<const char*> notRead = {"APPDATA", "plumbo.exe"};
#endif
  for (const char* option : {"--help", "-h"}) {
    const TCommandLineAnswer a = Ask({option});
    EXPECT_FALSE(a.Play) << option;
    EXPECT_EQ(a.ExitCode, 0) << option;
    EXPECT_EQ(a.Err, "") << option;
    // The path is the one given to Ask, not one looked up, so the same text is expected on Windows
    // as well.
    for (const char* part : {"Usage: plumbo", "--help", "--version", "/home/ann/.local/share/plumbo/plumbo.cfg"})
      EXPECT_NE(a.Out.find(part), std::string::npos) << option << " lacks " << part;
    for (const char* part : read) EXPECT_NE(a.Out.find(part), std::string::npos) << option << " lacks " << part;
    for (const char* part : notRead) EXPECT_EQ(a.Out.find(part), std::string::npos) << option << " names " << part;
  }
}

TEST(CommandLine, WhatItDoesNotKnowIsOneLineOnStandardErrorAndExitCodeTwo) {
  // An argument that is not known wins over a good option before it: "--help" then "--bogus" gives
  // the error and no usage, so the answer can't be settled at the first argument. A lone "-"
  // counts as an argument and not as an option, and "--Version" is unknown because case matters.
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--bogus"}, "plumbo: unknown option '--bogus'; try 'plumbo --help'\n"},
      {{"-x"}, "plumbo: unknown option '-x'; try 'plumbo --help'\n"},
      {{"--help", "--bogus"}, "plumbo: unknown option '--bogus'; try 'plumbo --help'\n"},
      {{"--version", "extra"}, "plumbo: unexpected argument 'extra'; try 'plumbo --help'\n"},
      {{"game.cfg"}, "plumbo: unexpected argument 'game.cfg'; try 'plumbo --help'\n"},
      {{"-"}, "plumbo: unexpected argument '-'; try 'plumbo --help'\n"},
      {{"--Version"}, "plumbo: unknown option '--Version'; try 'plumbo --help'\n"},
  };
  // Each case needs at least one argument, since front() labels the failures.
  for (const auto& c : cases) {
    const TCommandLineAnswer a = Ask(c.args);
    EXPECT_FALSE(a.Play) << c.args.front();
    EXPECT_EQ(a.ExitCode, 2) << c.args.front();
    EXPECT_EQ(a.Out, "") << c.args.front();
    EXPECT_EQ(a.Err, c.said);
  }
}

// Two known options: the first decides, as the usage's "[OPTION]" has one.
TEST(CommandLine, OfTwoOptionsTheFirstDecides) {
  // The usage is taken from the program's own answer, so this test checks only which option
  // decides; the test of the help above checks what the text holds.
  const std::string usage = Ask({"--help"}).Out, version = "plumbo 1.2.3\n";
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--version", "--help"}, version}, {{"-V", "-h"}, version},     {{"-V", "--help"}, version},
      {{"--help", "--version"}, usage},   {{"-h", "-V"}, usage},       {{"-h", "--version"}, usage},
      {{"--version", "--version"}, version}, {{"-h", "-h"}, usage},
  };
  // The labels read args[0] and args[1], so a case here must have two arguments.
  for (const auto& c : cases) {
    const TCommandLineAnswer a = Ask(c.args);
    EXPECT_FALSE(a.Play) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(a.ExitCode, 0) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(a.Out, c.out) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(a.Err, "") << c.args[0] << " " << c.args[1];
  }
}

// The usage names the file without making its folder.
TEST(CommandLine, TheSettingsPathForTheUsageMakesNoFolder) {
  // The variable below names "data" inside this directory, which the test itself never creates;
  // the path has to be worked out without it.
  TTempDir home;
#ifdef _WIN32
  TEnvVar appData("APPDATA", (home / "data").c_str());
  EXPECT_EQ(ChooseSettingsPath(true, false), home / "data\\Plumbo\\plumbo.cfg");
#else
  TEnvVar xdg("XDG_DATA_HOME", (home / "data").c_str());
  EXPECT_EQ(ChooseSettingsPath(true, false), home / "data/plumbo/plumbo.cfg");
#endif
  // Checked after the call, so that anything it left behind would show.
  EXPECT_TRUE(home.Files().empty());
}
}  // namespace
