// The face fontconfig chose, kept between starts: taken only while everything
// it rests on is as it was, and never from a damaged or hostile file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "platform/gfx/FontFiles.h"
#include "platform/gfx/Fonts.h"
#include "platform/gfx/ttf/FontChoice.h"

namespace {

namespace fs = std::filesystem;

// Stamps as a test sets them: a path unknown here is missing.
struct TStamps {
  std::map<std::string, std::string> Now;
  TStampOf Of() const {
    return [this](const std::string& p) {
      auto it = Now.find(p);
      return it == Now.end() ? std::string("-") : it->second;
    };
  }
};

const TFontChoice Chosen{"Courier New:bold", "fontconfig 21401 LANG=C.UTF-8",
                         {"/fonts/LiberationMono-Bold.ttf", "Liberation Mono"},
                         {"/etc/fonts/fonts.conf", "/etc/fonts/conf.d", "/fonts", "/fonts/LiberationMono-Bold.ttf",
                          "/home/u/.fonts.conf"}};

TStamps Before() {
  return {{{"/etc/fonts/fonts.conf", "f100:5000"},
           {"/etc/fonts/conf.d", "d200"},
           {"/fonts", "d300"},
           {"/fonts/LiberationMono-Bold.ttf", "f400:105460"}}};
}

TEST(FontChoice, TakenWhileEverythingItRestsOnIsAsItWas) {
  const TStamps stamps = Before();
  const std::string text = WriteFontChoice(Chosen, stamps.Of());
  ASSERT_FALSE(text.empty());
  const auto answer = ReadFontChoice(text, Chosen.Query, Chosen.Context, stamps.Of());
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->Path, Chosen.Answer.Path);
  EXPECT_EQ(answer->Family, Chosen.Answer.Family);
}

TEST(FontChoice, AnyChangeAsksFontconfigAgain) {
  const std::string text = WriteFontChoice(Chosen, Before().Of());
  struct Case {
    const char* what;
    std::string query, context;
    std::function<void(TStamps&)> change;
  };
  const Case cases[] = {
      {"another name", "Courier New", Chosen.Context, [](TStamps&) {}},
      {"another environment", Chosen.Query, "fontconfig 21401 LANG=de_DE.UTF-8", [](TStamps&) {}},
      {"another fontconfig", Chosen.Query, "fontconfig 21500 LANG=C.UTF-8", [](TStamps&) {}},
      {"a configuration file edited", Chosen.Query, Chosen.Context,
       [](TStamps& s) { s.Now["/etc/fonts/fonts.conf"] = "f101:5000"; }},
      {"a file added to a folder", Chosen.Query, Chosen.Context, [](TStamps& s) { s.Now["/etc/fonts/conf.d"] = "d201"; }},
      {"a user's configuration made", Chosen.Query, Chosen.Context,
       [](TStamps& s) { s.Now["/home/u/.fonts.conf"] = "f500:10"; }},
      {"the face removed", Chosen.Query, Chosen.Context,
       [](TStamps& s) { s.Now.erase("/fonts/LiberationMono-Bold.ttf"); }},
      {"the face replaced", Chosen.Query, Chosen.Context,
       [](TStamps& s) { s.Now["/fonts/LiberationMono-Bold.ttf"] = "f400:99999"; }},
      {"a folder made a file", Chosen.Query, Chosen.Context, [](TStamps& s) { s.Now["/fonts"] = "f300:0"; }},
      {"a stamp that cannot be taken", Chosen.Query, Chosen.Context,
       [](TStamps& s) { s.Now["/fonts"] = "?"; }},
  };
  for (const Case& c : cases) {
    TStamps now = Before();
    c.change(now);
    EXPECT_FALSE(ReadFontChoice(text, c.query, c.context, now.Of())) << c.what;
  }
}

TEST(FontChoice, DamagedTextIsNeverTaken) {
  const TStamps stamps = Before();
  const std::string text = WriteFontChoice(Chosen, stamps.Of());
  // Cut after every byte: only the whole text is taken.
  for (std::size_t n = 0; n < text.size(); ++n)
    EXPECT_FALSE(ReadFontChoice(text.substr(0, n), Chosen.Query, Chosen.Context, stamps.Of())) << n;
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = text;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  const std::string damaged[] = {
      replaced("plumbo font choice 1", "plumbo font choice 2"),
      replaced("Liberation Mono\n", "Liberation Mono\textra\n"),
      replaced("/fonts/LiberationMono-Bold.ttf\tLiberation Mono", "\tLiberation Mono"),
      replaced("/fonts\td300\n", "/fonts d300\n"),
      replaced("/fonts\td300\n", "\td300\n"),
      // the face not among the files watched
      replaced("/fonts/LiberationMono-Bold.ttf\tf400:105460\n", ""),
      // more after the end
      text + "/fonts\td300\n",
      replaced("\nend\n", "\n"),
      std::string(1 << 16, '\n'),
      "",
  };
  for (const std::string& t : damaged) EXPECT_FALSE(ReadFontChoice(t, Chosen.Query, Chosen.Context, stamps.Of())) << t;
}

TEST(FontChoice, WhatCannotBeWrittenDownIsNotKept) {
  const TStamps stamps = Before();
  for (const std::string bad : {"a\tb", "a\nb", "a\rb"}) {
    TFontChoice c = Chosen;
    c.Answer.Family = bad;
    EXPECT_EQ(WriteFontChoice(c, stamps.Of()), "");
    c = Chosen;
    c.Watched.push_back("/x" + bad);
    EXPECT_EQ(WriteFontChoice(c, stamps.Of()), "");
    c = Chosen;
    c.Context = bad;
    EXPECT_EQ(WriteFontChoice(c, stamps.Of()), "");
  }
}

class FontChoiceOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() / ("plumbo-fonts-" + std::to_string(::getpid()));
    fs::remove_all(FDir);
    fs::create_directories(FDir);
    const char* was = std::getenv("XDG_CACHE_HOME");
    FWas = was ? std::optional<std::string>(was) : std::nullopt;
    ::setenv("XDG_CACHE_HOME", FDir.c_str(), 1);
    std::ofstream(FDir / "face.ttf") << "not really a face";
    FChoice = Chosen;
    FChoice.Answer.Path = (FDir / "face.ttf").string();
    FChoice.Watched = {FChoice.Answer.Path, FDir.string()};
  }
  void TearDown() override {
    if (FWas)
      ::setenv("XDG_CACHE_HOME", FWas->c_str(), 1);
    else
      ::unsetenv("XDG_CACHE_HOME");
    fs::remove_all(FDir);
  }
  fs::path Kept() const { return FDir / "plumbo" / "fonts"; }
  fs::path FDir;
  std::optional<std::string> FWas;
  TFontChoice FChoice;
};

TEST_F(FontChoiceOnDisk, SavedChoiceIsTakenAtTheNextStartUntilAWatchedFileChanges) {
  EXPECT_FALSE(LoadFontChoice(FChoice.Query, FChoice.Context));
  SaveFontChoice(FChoice);
  ASSERT_TRUE(fs::is_regular_file(Kept()));
  auto answer = LoadFontChoice(FChoice.Query, FChoice.Context);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->Path, FChoice.Answer.Path);
  // A second save replaces the file whole, leaving nothing beside it.
  SaveFontChoice(FChoice);
  EXPECT_EQ(std::distance(fs::directory_iterator(Kept().parent_path()), fs::directory_iterator()), 1);
  // The face rewritten: its size and time differ.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ofstream(FDir / "face.ttf") << "another face, longer";
  EXPECT_FALSE(LoadFontChoice(FChoice.Query, FChoice.Context));
}

// A user whose files are group-writable by default still has the choice
// kept: it is made the user's alone.
TEST_F(FontChoiceOnDisk, KeptWhateverTheUmask) {
  const mode_t was = ::umask(002);
  SaveFontChoice(FChoice);
  ::umask(was);
  EXPECT_EQ(fs::status(Kept()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(LoadFontChoice(FChoice.Query, FChoice.Context));
}

TEST_F(FontChoiceOnDisk, HostileFilesAreRefusedWithoutWaiting) {
  fs::create_directories(Kept().parent_path());
  SaveFontChoice(FChoice);
  const std::string text = [&] {
    std::ifstream in(Kept());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  ASSERT_FALSE(text.empty());
  // A link to a good choice elsewhere is not followed.
  fs::rename(Kept(), FDir / "elsewhere");
  fs::create_symlink(FDir / "elsewhere", Kept());
  EXPECT_FALSE(LoadFontChoice(FChoice.Query, FChoice.Context));
  fs::remove(Kept());
  // A named pipe nobody writes to: refused at once, not waited on.
  ASSERT_EQ(::mkfifo(Kept().c_str(), 0600), 0);
  EXPECT_FALSE(LoadFontChoice(FChoice.Query, FChoice.Context));
  fs::remove(Kept());
  // A file far larger than any choice.
  {
    std::ofstream big(Kept());
    big << text << std::string(1 << 20, '#');
  }
  EXPECT_FALSE(LoadFontChoice(FChoice.Query, FChoice.Context));
  fs::remove(Kept());
  // Where another user may change it: the file, or the folder it is in.
  SaveFontChoice(FChoice);
  ASSERT_TRUE(LoadFontChoice(FChoice.Query, FChoice.Context));
  fs::permissions(Kept(), fs::perms::group_write, fs::perm_options::add);
  EXPECT_FALSE(LoadFontChoice(FChoice.Query, FChoice.Context));
  fs::permissions(Kept(), fs::perms::group_write, fs::perm_options::remove);
  fs::permissions(Kept().parent_path(), fs::perms::others_write, fs::perm_options::add);
  EXPECT_FALSE(LoadFontChoice(FChoice.Query, FChoice.Context));
  fs::remove(Kept());
  SaveFontChoice(FChoice);  // and nothing is written there
  EXPECT_FALSE(fs::exists(Kept()));
  fs::permissions(Kept().parent_path(), fs::perms::others_write, fs::perm_options::remove);
  // A folder in its place: nothing read, nothing written over it.
  fs::create_directories(Kept());
  EXPECT_FALSE(LoadFontChoice(FChoice.Query, FChoice.Context));
  SaveFontChoice(FChoice);
  EXPECT_TRUE(fs::is_directory(Kept()));
}

TEST_F(FontChoiceOnDisk, StampsTellKindTimeAndSize) {
  const std::string face = FChoice.Answer.Path;
  EXPECT_EQ(FileStamp((FDir / "none").string()), "-");
  const std::string file = FileStamp(face), dir = FileStamp(FDir.string());
  EXPECT_EQ(file.front(), 'f');
  EXPECT_NE(file.find(":17"), std::string::npos) << file;  // "not really a face"
  EXPECT_EQ(dir.front(), 'd');
  std::ofstream(FDir / "new") << "x";
  EXPECT_NE(FileStamp(FDir.string()), dir);  // an entry added changes the folder
  EXPECT_EQ(FileStamp(face), file);
}

// The game's own face is found the same whether fontconfig is asked or the
// kept choice is taken: the first lookup of this process keeps it.
TEST_F(FontChoiceOnDisk, TheGamesFaceIsKept) {
  const TFontFile found = FindFontFile("Courier New", true);
  ASSERT_FALSE(found.Path.empty());
  ASSERT_TRUE(fs::is_regular_file(Kept())) << "the lookup keeps its answer";
  std::string context;
  {
    std::ifstream in(Kept());
    std::string header, query;
    std::getline(in, header);
    std::getline(in, query);
    std::getline(in, context);
    EXPECT_EQ(query, "Courier New:bold");
  }
  const auto kept = LoadFontChoice("Courier New:bold", context);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->Path, found.Path);
  EXPECT_EQ(kept->Family, found.Family);
}

// A kept face that no longer opens (replaced by something else, stamps and
// all): fontconfig is asked again, the text is drawn in the face it gives, and
// the kept choice is mended.
TEST_F(FontChoiceOnDisk, AKeptFaceThatDoesNotOpenIsFoundAfresh) {
  const std::string broken = FChoice.Answer.Path;  // "not really a face"
  SaveFontChoice({"Courier New:bold", FontconfigContext(), {broken, "Liberation Mono"}, {broken}});
  ASSERT_EQ(LoadFontChoice("Courier New:bold", FontconfigContext())->Path, broken);
  const TFont font;  // "Courier New", bold, 19 pixels
  EXPECT_EQ(MeasureText(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"), (TSize{286, 22}));
  const auto mended = LoadFontChoice("Courier New:bold", FontconfigContext());
  ASSERT_TRUE(mended);
  EXPECT_NE(mended->Path, broken);
  EXPECT_EQ(FindFontFile("Courier New", true).Path, mended->Path);
}

}  // namespace
