#pragma once
// What the settings tests share: the file a first run leaves, and the
// window-side state that reading fills in.
#include <optional>
#include <string>

#include "StreamHelpers.h"
#include "storage/SettingsFile.h"

// The file a first run leaves: empty name, default keys and table, top 268, left 550.
inline Bytes DefaultFile() {
  Bytes b = B({1}) + Str("[players]") + Str("") + B({0});
  b = b + B({1}) + Str("[keys]") + Str("[left]") + B({2, 37}) + Str("[rotate]") + B({2, 38}) +
      Str("[right]") + B({2, 39}) + Str("[fastdown]") + B({2, 40}) + Str("[drop]") + B({2, 32}) + B({0});
  b = b + Str("PLU") + B({2, 1, 2, 0, 2, 0, 2, 0, 1}) + Str("[scores]");
  for (int p = 0; p < 10; ++p) {
    const int score = 10000 - 1000 * p, check = score + 519;
    b = b + Str("Quelp") + B({3, score & 0xFF, score >> 8, 3, check & 0xFF, check >> 8});
  }
  return b + B({0}) + B({1}) + Str("[position]") + B({3, 0x0C, 0x01, 3, 0x26, 0x02, 0});
}

// The window-side state that reading fills in.
struct State {
  std::string name = "before";
  TKeyBindings keys{1, 2, 7, 3, 4, 5};
  THighScore table;
  std::optional<std::int32_t> top, left;
  TSettingsTarget Target() {
    return {name, keys, table, [this](std::int32_t v) { top = v; }, [this](std::int32_t v) { left = v; }};
  }
  void Read(const Bytes& bytes) {
    TMemoryStream s(bytes);
    auto t = Target();
    ReadSettings(s, t);
  }
};

