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
// that are not the defaults, a table with a new first place, a position with
// a negative coordinate (a second screen to the left).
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

int Fail(const std::string& what) {
  std::fprintf(stderr, "settings_bytes: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: settings_bytes write|check FILE");
  const std::string command = argv[1];
  TSettingsFile file(argv[2]);
  const THighScore table = Table();
  try {
    if (command == "write") {
      file.Save({Name, Keys, table, Top, Left});
      return 0;
    }
    if (command != "check") return Fail("unknown command " + command);
    std::string name;
    TKeyBindings keys;
    THighScore read;
    std::int32_t top = 0, left = 0;
    TSettingsTarget target{name, keys, read, [&](std::int32_t v) { top = v; }, [&](std::int32_t v) { left = v; }};
    file.Load(target);
    if (name != Name) return Fail("name " + name);
    if (keys.Left != Keys.Left || keys.Rotate != Keys.Rotate || keys.Right != Keys.Right ||
        keys.FastDown != Keys.FastDown || keys.Drop != Keys.Drop)
      return Fail("keys differ");
    if (read.Count() != table.Count()) return Fail("table of " + std::to_string(read.Count()) + " rows");
    for (int i = 0; i < table.Count(); ++i)
      if (read.Names(i) != table.Names(i) || read.Scores(i) != table.Scores(i))
        return Fail("row " + std::to_string(i) + ": " + read.Names(i) + " " + std::to_string(read.Scores(i)));
    if (top != Top || left != Left) return Fail("position " + std::to_string(top) + ", " + std::to_string(left));
    return 0;
  } catch (const Exception& e) {
    return Fail(e.ConsoleText().empty() ? e.Message() : e.ConsoleText());
  }
}
