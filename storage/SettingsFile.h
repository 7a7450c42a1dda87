#pragma once
// The settings file plumbo.cfg beside the executable: player name, keys, score
// table and window position, in four blocks of the value encoding; then, only
// when one differs from its default, the options and Sixtile's score table.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/os/FileSystem.h"
#include "platform/os/Streams.h"
#include "storage/HighScore.h"
#include "storage/KeyBindings.h"
#include "storage/Options.h"

inline constexpr const char* SettingsFileName = "plumbo.cfg";

// What reading fills in, each value as soon as it has been read.
struct TSettingsTarget {
  std::string& PlayerName;
  TKeyBindings& Keys;
  THighScore& HighScore;
  std::function<void(std::int32_t)> SetTop;
  std::function<void(std::int32_t)> SetLeft;
  // The longest player name kept; the rest of a longer one is stepped over
  // unread (the name prompt holds no more).
  std::size_t PlayerNameMax = std::string::npos;
  // The options block's values (the clockwise key goes into Keys); null: not wanted.
  TOptions* Options = nullptr;
  THighScore* SixtileScores = nullptr;
};

// What writing stores.
struct TSettingsSource {
  const std::string& PlayerName;
  const TKeyBindings& Keys;
  const THighScore& HighScore;
  std::int32_t Top = 0;
  std::int32_t Left = 0;
  // Null: the defaults (no options block unless the clockwise key is set).
  const TOptions* Options = nullptr;
  const THighScore* SixtileScores = nullptr;
};

// The blocks on a stream. Reading raises the stream and table errors; an error
// inside the position list is dropped, keeping the top if it was read, and so
// is one in the options block that follows it.
void ReadSettings(TStream& stream, TSettingsTarget& target);
void WriteSettings(TStream& stream, const TSettingsSource& source);

// The file beside the executable whose full path is given.
std::string SettingsPath(const std::string& exePath);

// Reads and writes the file at one path without ever losing what it held, and
// without ever waiting on it.
//
// Reading takes only a regular file: a pipe, a socket or a device is a file
// that cannot be opened. Any failure while reading (a damaged file, memory run
// out) leaves the file to be kept aside before the first save replaces it:
// under a second name (plumbo.cfg.unreadable, .unreadable.1, ...), or moved
// there where the file system has no second names.
//
// A save goes to a new file beside the one it replaces (plumbo.cfg.saving)
// that takes its place only when complete and on disk, with the old file's
// permission bits. A symbolic link stays: the file it leads to is replaced, in
// that file's folder. A loop of links, or another user's link in a shared
// folder (sticky and writable by all), is not followed: it is a file that
// cannot be opened, kept aside and replaced by a regular file. A file without
// its owner's write permission, or one this user may not write (a read-only
// file system), is refused and left as it is, as a read-only file is.
// Every message names the settings path as the player knows it.
class TSettingsFile {
 public:
  explicit TSettingsFile(std::string path, TFileSystem& files = CurrentFileSystem())
      : FPath(std::move(path)), FFiles(files) {}
  const std::string& Path() const { return FPath; }

  // Defaults first (no name, default keys, default options and Sixtile table);
  // with no file (or a directory of that name) the table gets its defaults too. A file that cannot be read
  // raises its error after everything read so far was applied; the table then
  // keeps what it read, or gets its defaults when its block was not reached.
  // Every failure comes as an Exception: running out of memory is EOutOfMemory
  // "Out of memory".
  void Load(TSettingsTarget& target);
  // Raises EFCreateError "Cannot create file %s" or EWriteError "Stream write
  // error", each with a second line that says why (the read-only file, the
  // full disk); the old file stays as it was.
  void Save(const TSettingsSource& source);
  // The name the unreadable file was kept under at the last save, if any.
  const std::string& KeptAside() const { return FKeptAside; }
  // The message of a failed Load with a line for the player after it: which
  // file could not be read (unless the message names it), and the name it will
  // be kept under at the next save, or why that save will not replace it.
  std::string UnreadableReport(const std::string& message);
  // For a start that read no file because the path is a link into a folder
  // that does not exist: the message that no save can go there. "" otherwise.
  std::string UnsavedReport();

 private:
  std::string Shown() const;
  std::error_code Resolve(std::string& file, std::string& broken);
  std::string Destination();
  std::string WhyNotReplaced(const std::string& file, const TFileInfo& old);
  static std::string AsideName(const std::string& file, int i);
  void KeepAside(const std::string& file);
  std::unique_ptr<TFile> CreateTemporary(const std::string& file, std::string& temp);
  [[noreturn]] void Refuse(const std::string& reason) const;
  [[noreturn]] void Refuse(const std::error_code& reason) const;
  [[noreturn]] void WriteFailed(const std::error_code& reason) const;

  std::string FPath;
  TFileSystem& FFiles;
  bool FUnreadable = false;
  bool FBrokenLink = false;  // the settings path is a link that is not followed
  std::string FKeptAside;
};
