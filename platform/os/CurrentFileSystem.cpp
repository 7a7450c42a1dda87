// Which file system the game's file code goes through: the disk, or one a test
// puts in its place. The same on every system.
#include <atomic>

#include "platform/os/FileSystem.h"

namespace {
TFileSystem& Disk() {
  static TFileSystem disk;
  return disk;
}
std::atomic<TFileSystem*> Current{nullptr};
}  // namespace

TFileSystem& CurrentFileSystem() {
  TFileSystem* files = Current.load();
  return files ? *files : Disk();
}

TFileSystemOverride::TFileSystemOverride(TFileSystem& files) : FPrevious(Current.exchange(&files)) {}
TFileSystemOverride::~TFileSystemOverride() { Current.store(FPrevious); }
