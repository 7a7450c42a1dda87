#pragma once
// Reads a settings file back the way the game does, for checking what was saved.
#include <string>

#include "platform/os/Streams.h"
#include "storage/SettingsFile.h"

struct TSaved {
  std::string name;
  TKeyBindings keys;
  THighScore table;
  std::int32_t top = 0, left = 0;
};

inline TSaved ReadBack(const std::string& path) {
  TSaved s;
  TFileStream f(path, TFileMode::fmOpenRead);
  TSettingsTarget t{s.name, s.keys, s.table, [&](std::int32_t v) { s.top = v; }, [&](std::int32_t v) { s.left = v; }};
  ReadSettings(f, t);
  return s;
}
