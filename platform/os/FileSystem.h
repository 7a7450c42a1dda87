#pragma once
// The file system calls the settings file makes besides reading and writing
// bytes. TFileSystem is the disk itself; tests derive from it to watch the
// calls or make any of them fail, and put their own in place of the disk.
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

#include "platform/os/Streams.h"

enum class TFileKind {
  fkNone,       // nothing there, or nothing that could be looked at (see Error)
  fkFile,       // a regular file
  fkDirectory,
  fkLink,       // only when links are not followed
  fkOther,      // a named pipe, a socket, a device
};

struct TFileInfo {
  TFileKind Kind = TFileKind::fkNone;
  std::error_code Error;   // why Kind is fkNone
  std::uint32_t Mode = 0;  // the permission bits, 0777
  bool Sticky = false;     // a folder whose entries only their owners (or its own) may move
  std::uint32_t Owner = 0, Group = 0;
  std::uint64_t Device = 0, Inode = 0;  // which file it is, whatever its names

  bool SameFileAs(const TFileInfo& other) const {
    return Kind != TFileKind::fkNone && other.Kind != TFileKind::fkNone && Device == other.Device &&
           Inode == other.Inode;
  }
};

class TFileSystem {
 public:
  virtual ~TFileSystem() = default;

  virtual TFileInfo Info(const std::string& path, bool followLinks);
  // Where a symbolic link points, as written in it; invalid_argument for no link.
  virtual std::error_code ReadLink(const std::string& path, std::string& target);
  // Whether this process may write the file by the system's rules: no error,
  // or why not (permission_denied, read_only_file_system).
  virtual std::error_code MayWrite(const std::string& path);
  // The user this process acts as on files.
  virtual std::uint32_t User();
  // A regular file for reading; raises EFOpenError "Cannot open file %s" and
  // never waits (a named pipe is refused, not opened).
  virtual std::unique_ptr<TStream> OpenRead(const std::string& path);
  // A new file, never one that exists and never through a link; nullptr and
  // the reason when it cannot be made.
  virtual std::unique_ptr<TFile> CreateNew(const std::string& path, std::error_code& error);
  virtual std::error_code Remove(const std::string& path);  // a file, link or pipe; never a directory
  // A second name for a file; file_exists when newName is taken.
  virtual std::error_code Link(const std::string& path, const std::string& newName);
  // Without replace: file_exists when `to` is taken, and an error of its own
  // (invalid_argument, not_supported) where the file system cannot promise that.
  virtual std::error_code Rename(const std::string& from, const std::string& to, bool replace);
  virtual std::error_code SyncDirectory(const std::string& dir);
};

// Whether `user` may follow a symbolic link that lies in `folder`. In a folder
// every user may write that keeps entries to their owners (sticky, like /tmp)
// anyone can plant a link to any file, so only a link of the user's own or of
// the folder's owner is followed: the system's protected-links rule, here for
// links that the game resolves itself. Elsewhere any link is followed.
inline bool MayFollowLink(const TFileInfo& link, const TFileInfo& folder, std::uint32_t user) {
  if (!folder.Sticky || !(folder.Mode & 0002)) return true;
  return link.Owner == user || link.Owner == folder.Owner;
}

// Whether `user` may move or remove an entry owned by `owner` from `folder`:
// in a sticky folder only the entry's owner, the folder's or root may.
inline bool MayMoveFrom(const TFileInfo& folder, std::uint32_t owner, std::uint32_t user) {
  return !folder.Sticky || user == 0 || owner == user || folder.Owner == user;
}

// The layer in use: the disk, unless a test has put another in its place.
TFileSystem& CurrentFileSystem();

// Puts a file system in place of the disk while it lives (tests only).
class TFileSystemOverride {
 public:
  explicit TFileSystemOverride(TFileSystem& files);
  ~TFileSystemOverride();
  TFileSystemOverride(const TFileSystemOverride&) = delete;
  TFileSystemOverride& operator=(const TFileSystemOverride&) = delete;

 private:
  TFileSystem* FPrevious;
};
