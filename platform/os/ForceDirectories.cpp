// The walk down to a folder, the same on every system; MakeDirectory is each
// system's own part.
#include <vector>

#include "platform/os/FileSystem.h"
#include "platform/os/UserData.h"

namespace {
std::error_code Walk(const std::string& dir) {
  TFileSystem disk;
  // Up to the deepest folder that exists, then down again making each missing one.
  std::vector<std::string> missing;
  for (std::string path = dir;;) {
    const TFileInfo info = disk.Info(path, true);
    if (info.Kind == TFileKind::fkDirectory) break;
    if (info.Kind != TFileKind::fkNone) return std::make_error_code(std::errc::not_a_directory);
    if (info.Error != std::errc::no_such_file_or_directory) return info.Error;
    missing.push_back(path);
    const std::string parent = ExtractFileDir(path);
    if (parent.empty() || parent == path) break;
    path = parent;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    if (const std::error_code e = MakeDirectory(*it); e && e != std::errc::file_exists) return e;
  const TFileInfo made = disk.Info(dir, true);
  if (made.Kind == TFileKind::fkDirectory) return {};
  return made.Kind == TFileKind::fkNone ? made.Error : std::make_error_code(std::errc::not_a_directory);
}
}  // namespace

bool ForceDirectories(const std::string& dir, std::error_code& error) {
  error = Walk(dir);
  return !error;
}
