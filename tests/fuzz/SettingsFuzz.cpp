// libFuzzer target: the settings reader on any bytes must end normally or in one
// of its own errors; never crash, hang, or allocate beyond what the input holds.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Errors.h"
#include "storage/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
  std::string name;
  TKeyBindings keys;
  THighScore table;
  std::int32_t top = 0, left = 0;
  TSettingsTarget target{name, keys, table, [&](std::int32_t v) { top = v; },
                         [&](std::int32_t v) { left = v; }};
  try {
    ReadSettings(stream, target);
  } catch (const EReadError& e) {
    const std::string m = e.Message();
    if (m != "Invalid property value" && m != "Stream read error" && m != "Can't read saved game") std::abort();
  }
  // Whatever was read must display and play: ten rows or fewer, no error.
  for (int i = 0; i < std::min(table.Count(), HighScoreRows); ++i) (void)table.Names(i);
  (void)table.Qualifies(1);
  table.Insert(name, 1);
  return 0;
}
