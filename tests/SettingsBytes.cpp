// One settings file's content, written and checked by the Linux and the
// Windows build alike, so a test can show that a file copied from one system
// to the other reads the same and is written byte for byte the same.
//   settings_bytes write FILE    saves the content to FILE
//   settings_bytes check FILE    reads FILE; exit code 1 and what differs when
//                                it does not hold exactly that content
#include <cstdio>
#include <string>

#include "platform/os/Errors.h"
#include "storage/SettingsFile.h"

namespace {

// A name with Western letters beyond ASCII (Windows-1252: "Jörg Weiß"), keys
// that are not the defaults (a clockwise key among them), a table with a new
// first place, a position with a negative coordinate (a second screen to the
// left); then the options block: every switch away from its default, and a
// Sixtile table with an entry of its own.
const std::string Name = "J\xF6rg Wei\xDF";
const TKeyBindings Keys{65, 87, 7, 68, 83, 13};
constexpr std::int32_t Top = 120, Left = -1500;
THighScore Table() {
  THighScore t;
  t.SetDefaults();
  t.Insert(Name, 23456);
  t.Insert("\xC5sa", 150);
  return t;
}
const TOptions Options{TGameType::Sixtile, false, true, true};
THighScore SixtileTable() {
  THighScore t(SixtileScoreTag);
  t.SetDefaults();
  t.Insert("\xD8ystein", 4321);
  return t;
}

bool SameTable(const THighScore& a, const THighScore& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (a.Names(i) != b.Names(i) || a.Scores(i) != b.Scores(i)) return false;
  return true;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "settings_bytes: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: settings_bytes write|check FILE");
  const std::string command = argv[1];
  TSettingsFile file(argv[2]);
  const THighScore table = Table(), sixtile = SixtileTable();
  try {
    if (command == "write") {
      TSettingsSource source{Name, Keys, table, Top, Left};
      source.Options = &Options;
      source.SixtileScores = &sixtile;
      file.Save(source);
      return 0;
    }
    if (command != "check") return Fail("unknown command " + command);
    std::string name;
    TKeyBindings keys;
    THighScore read, readSixtile(SixtileScoreTag);
    TOptions options;
    std::int32_t top = 0, left = 0;
    TSettingsTarget target{name, keys, read, [&](std::int32_t v) { top = v; }, [&](std::int32_t v) { left = v; }};
    target.Options = &options;
    target.SixtileScores = &readSixtile;
    file.Load(target);
    if (name != Name) return Fail("name " + name);
    if (!(keys == Keys)) return Fail("keys differ");
    if (read.Count() != table.Count()) return Fail("table of " + std::to_string(read.Count()) + " rows");
    for (int i = 0; i < table.Count(); ++i)
      if (read.Names(i) != table.Names(i) || read.Scores(i) != table.Scores(i))
        return Fail("row " + std::to_string(i) + ": " + read.Names(i) + " " + std::to_string(read.Scores(i)));
    if (!(options == Options)) return Fail("options differ");
    if (!SameTable(readSixtile, sixtile)) return Fail("Sixtile's table differs");
    if (top != Top || left != Left) return Fail("position " + std::to_string(top) + ", " + std::to_string(left));
    return 0;
  } catch (const Exception& e) {
    return Fail(e.ConsoleText().empty() ? e.Message() : e.ConsoleText());
  }
}
