// libFuzzer target: the settings reader on any bytes must end normally or in one
// of its own errors; never crash, hang, or allocate beyond what the input holds.
// Whatever it read, written again, must read back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/os/Errors.h"
#include "storage/SettingsFile.h"

namespace {
struct TRead {
  std::string name;
  TKeyBindings keys;
  THighScore table;
  THighScore sixtile{SixtileScoreTag};
  TOptions options;
  std::int32_t top = 0, left = 0;
  TRead() { sixtile.SetDefaults(); }
  TSettingsTarget Target() {
    TSettingsTarget t{name, keys, table, [this](std::int32_t v) { top = v; }, [this](std::int32_t v) { left = v; }};
    t.Options = &options;
    t.SixtileScores = &sixtile;
    return t;
  }
};

bool SameTable(const THighScore& a, const THighScore& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (a.Names(i) != b.Names(i) || a.Scores(i) != b.Scores(i)) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
  TRead first;
  auto target = first.Target();
  bool whole = true;
  try {
    ReadSettings(stream, target);
  } catch (const EReadError& e) {
    const std::string m = e.Message();
    if (m != "Invalid property value" && m != "Stream read error" && m != "Can't read saved game") std::abort();
    whole = false;
  }
  if (whole) {
    TMemoryStream written;
    TSettingsSource source{first.name, first.keys, first.table, first.top, first.left};
    source.Options = &first.options;
    source.SixtileScores = &first.sixtile;
    WriteSettings(written, source);
    written.Seek(0, TSeekOrigin::soBeginning);
    TRead again;
    auto t2 = again.Target();
    ReadSettings(written, t2);  // raises on a file of its own making: a crash for the fuzzer
    if (again.name != first.name || !(again.keys == first.keys) || !SameTable(again.table, first.table) ||
        again.top != first.top || again.left != first.left || !(again.options == first.options) ||
        !SameTable(again.sixtile, first.sixtile))
      std::abort();
  }
  // Whatever was read must display and play: ten rows or fewer, no error.
  for (int i = 0; i < std::min(first.table.Count(), HighScoreRows); ++i) (void)first.table.Names(i);
  (void)first.table.Qualifies(1);
  first.table.Insert(first.name, 1);
  for (int i = 0; i < std::min(first.sixtile.Count(), HighScoreRows); ++i) (void)first.sixtile.Names(i);
  (void)first.sixtile.Qualifies(1);
  return 0;
}
