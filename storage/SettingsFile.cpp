#include "storage/SettingsFile.h"

#include <memory>
#include <new>

#include "platform/os/Codepage.h"
#include "platform/os/Errors.h"
#include "storage/OptionsBlock.h"
#include "storage/ValueStream.h"

namespace {

struct TKeyField {
  const char* Label;
  std::uint16_t TKeyBindings::*Field;
};
// The bindings of the keys list in file order; RotateCW is kept with the options.
const TKeyField KeyFields[] = {
    {"[left]", &TKeyBindings::Left},         {"[rotate]", &TKeyBindings::Rotate},
    {"[right]", &TKeyBindings::Right},       {"[fastdown]", &TKeyBindings::FastDown},
    {"[drop]", &TKeyBindings::Drop},
};

// True when the whole list was read.
bool ReadPosition(TValueReader& reader, TSettingsTarget& target) {
  // Older files may end before this block; whatever is missing is no error.
  try {
    reader.ExpectListBegin();
    reader.GetString();
    const std::int32_t top = reader.GetInteger();
    if (target.SetTop) target.SetTop(top);
    const std::int32_t left = reader.GetInteger();
    if (target.SetLeft) target.SetLeft(left);
    reader.ExpectListEnd();
    return true;
  } catch (const EStreamError&) {
    return false;
  }
}

}  // namespace

void ReadSettings(TStream& stream, TSettingsTarget& target) {
  TValueReader reader(stream);
  reader.ExpectListBegin();
  reader.GetString();
  target.PlayerName = reader.GetString(target.PlayerNameMax);
  reader.ExpectListEnd();

  reader.ExpectListBegin();
  reader.GetString();
  for (const TKeyField& k : KeyFields) {
    reader.GetString();
    target.Keys.*k.Field = std::uint16_t(reader.GetInteger());
  }
  reader.ExpectListEnd();

  reader.Flush();
  target.HighScore.LoadFromStream(stream);
  reader.Flush();

  if (ReadPosition(reader, target))
    ReadOptionsBlock(reader, stream, {&target.Keys.RotateCW, target.Options, target.SixtileScores});
}

void WriteSettings(TStream& stream, const TSettingsSource& source) {
  TValueWriter writer(stream);
  writer.PutListBegin();
  writer.PutString("[players]");
  writer.PutString(source.PlayerName);
  writer.PutListEnd();

  writer.PutListBegin();
  writer.PutString("[keys]");
  for (const TKeyField& k : KeyFields) {
    writer.PutString(k.Label);
    writer.PutInteger(source.Keys.*k.Field);
  }
  writer.PutListEnd();

  writer.Flush();
  source.HighScore.SaveToStream(stream);
  writer.Flush();

  writer.PutListBegin();
  writer.PutString("[position]");
  writer.PutInteger(source.Top);
  writer.PutInteger(source.Left);
  writer.PutListEnd();
  const TOptionsValues options{source.Keys.RotateCW, source.Options ? *source.Options : TOptions{},
                               source.SixtileScores};
  if (!OptionsAreDefault(options)) WriteOptionsBlock(writer, stream, options);
  writer.Flush();
}

std::string SettingsPath(const std::string& exePath) { return JoinPath(ExtractFileDir(exePath), SettingsFileName); }

namespace {
bool Unsupported(const std::error_code& e) {
  return e == std::errc::invalid_argument || e == std::errc::not_supported ||
         e == std::errc::function_not_supported || e == std::errc::operation_not_supported;
}

// Messages are made in UTF-8, with the names of files as they are: the dialogs
// get them as Western text, standard error as made.
template <class E>
[[noreturn]] void Fail(const std::string& utf8) {
  throw E(FileNameToCp1252(utf8), utf8);
}

// The folder of a file, "." for a bare name.
std::string FolderOf(const std::string& file) {
  const std::string dir = ExtractFileDir(file);
  return dir.empty() ? "." : dir;
}

// Links are followed only so far; a longer chain is a loop.
constexpr int MaxLinks = 40;
// How many names are tried for a kept file or a new one before giving up.
constexpr int MaxNames = 1000;
}  // namespace

void TSettingsFile::Load(TSettingsTarget& target) {
  target.PlayerName.clear();
  target.Keys = TKeyBindings{};
  if (target.Options) *target.Options = TOptions{};
  if (target.SixtileScores) target.SixtileScores->SetDefaults();
  std::string file, broken;
  const bool linkBroken = !Resolve(file, broken) && !broken.empty();
  const TFileInfo info = FFiles.Info(FPath, true);
  const bool none = info.Kind == TFileKind::fkNone &&
                    (info.Error == std::errc::no_such_file_or_directory || info.Error == std::errc::not_a_directory);
  if (!linkBroken && (none || info.Kind == TFileKind::fkDirectory)) {
    target.HighScore.SetDefaults();
    return;
  }
  // A file that cannot be read, for whatever reason, is never replaced unseen.
  const auto unreadable = [&] {
    FUnreadable = true;
    // A table cut short keeps what it read; one that read nothing is no use to
    // anybody, so it starts from the defaults.
    if (target.HighScore.Count() == 0) target.HighScore.SetDefaults();
  };
  try {
    // A pipe, a socket or a device is never opened: it could keep the game
    // waiting, or never end.
    // Nor is a link followed that the game may not follow (another user's in a
    // shared folder) or that leads nowhere (a loop).
    if (linkBroken || info.Kind != TFileKind::fkFile) Fail<EFOpenError>("Cannot open file " + FPath);
    const std::unique_ptr<TStream> file = FFiles.OpenRead(FPath);
    ReadSettings(*file, target);
  } catch (const Exception&) {
    unreadable();
    throw;
  } catch (const std::bad_alloc&) {
    unreadable();
    throw EOutOfMemory("Out of memory");
  } catch (const std::exception& e) {
    unreadable();
    throw Exception(e.what());
  }
}

std::string TSettingsFile::Shown() const { return FileNameToCp1252(FPath); }

void TSettingsFile::Refuse(const std::string& reason) const {
  Fail<EFCreateError>("Cannot create file " + FPath + "\rNot saved: " + reason + ".");
}

void TSettingsFile::Refuse(const std::error_code& reason) const { Refuse(reason.message()); }

void TSettingsFile::WriteFailed(const std::error_code& reason) const {
  Fail<EWriteError>("Stream write error\r" + FPath + " not saved: " +
                    (reason ? reason.message() : std::string("the disk took less than it was given")) + ".");
}

// Follows the settings path's links as far as this game may. The file at the
// end, or the settings path itself when the links cannot be followed: a loop,
// or another user's link in a shared folder; `broken` then says which, and the
// link is taken for a file that cannot be opened. An error only when a link
// cannot be read at all.
std::error_code TSettingsFile::Resolve(std::string& file, std::string& broken) {
  file = FPath;
  broken.clear();
  const std::uint32_t user = FFiles.User();
  for (int hop = 0; hop < MaxLinks; ++hop) {
    std::string to;
    const std::error_code e = FFiles.ReadLink(file, to);
    if (e == std::errc::invalid_argument || e == std::errc::no_such_file_or_directory) return {};
    if (e) return e;
    if (to.empty()) {
      broken = "an empty link";
      break;
    }
    if (!MayFollowLink(FFiles.Info(file, false), FFiles.Info(FolderOf(file), true), user)) {
      broken = hop == 0 ? "another user's link in a shared folder"
                        : "a link to " + file + ", another user's link in a shared folder";
      break;
    }
    file = to.front() == '/' ? to : JoinPath(FolderOf(file), to);
  }
  if (broken.empty()) broken = "a loop of symbolic links";
  file = FPath;
  return {};
}

// The file a save replaces: the settings path, or the file its links lead to.
std::string TSettingsFile::Destination() {
  std::string file, broken;
  if (const std::error_code e = Resolve(file, broken)) Refuse(e);
  FBrokenLink = !broken.empty();
  return file;
}

// Why a save may not replace `file` (as Info gave it), "" when it may.
std::string TSettingsFile::WhyNotReplaced(const std::string& file, const TFileInfo& old) {
  const bool exists = old.Kind != TFileKind::fkNone;
  if (!exists && old.Error != std::errc::no_such_file_or_directory) return old.Error.message();
  // A link may lead into a folder that is gone (a drive not there, a folder
  // renamed): no save can go there.
  if (!exists && file != FPath && FFiles.Info(FolderOf(file), true).Kind == TFileKind::fkNone)
    return "the folder " + FolderOf(file) + " does not exist";
  if (old.Kind == TFileKind::fkDirectory) return std::make_error_code(std::errc::is_a_directory).message();
  // A link that cannot be followed is replaced itself, once kept aside; in a
  // shared folder only its owner, the folder's or root can move it.
  if (old.Kind == TFileKind::fkLink && !MayMoveFrom(FFiles.Info(FolderOf(file), true), old.Owner, FFiles.User()))
    return "only its owner can move it from " + FolderOf(file);
  // Through a link only a regular file is replaced: never a device or a pipe elsewhere.
  if (file != FPath && exists && old.Kind != TFileKind::fkFile)
    return "the link leads to " + file + ", which is not a regular file";
  // Read-only: the owner's write bit is the read-only attribute, and it holds
  // for root too; beyond it, the system's own rules for this user (a read-only
  // file system among them).
  if (old.Kind == TFileKind::fkFile && !(old.Mode & 0200)) return "the file is read-only";
  if (old.Kind == TFileKind::fkFile)
    if (const std::error_code e = FFiles.MayWrite(file)) return e.message();
  return "";
}

std::string TSettingsFile::AsideName(const std::string& file, int i) {
  return i == 0 ? file + ".unreadable" : file + ".unreadable." + std::to_string(i);
}

void TSettingsFile::KeepAside(const std::string& file) {
  bool links = true, noReplace = true;
  const TFileInfo self = FFiles.Info(file, false);
  std::string name;
  std::error_code e;
  for (int i = 0; i < MaxNames; ++i) {
    name = AsideName(file, i);
    e = std::make_error_code(std::errc::not_supported);
    if (links) {
      e = FFiles.Link(file, name);
      // No second names here (FAT, some network shares, another user's file
      // under protected hard links): the file is moved aside instead.
      if (e && e != std::errc::file_exists) links = false;
    }
    if (!links && noReplace) {
      e = FFiles.Rename(file, name, false);
      if (Unsupported(e)) noReplace = false;
    }
    if (!links && !noReplace) {
      // Only one copy of the game runs, so looking first is as good as asking
      // the file system not to replace.
      const TFileInfo there = FFiles.Info(name, false);
      if (there.Kind != TFileKind::fkNone || there.Error != std::errc::no_such_file_or_directory)
        e = std::make_error_code(std::errc::file_exists);
      else
        e = FFiles.Rename(file, name, true);
    }
    // A name it already has: kept by an earlier save that then failed.
    if (e == std::errc::file_exists && self.SameFileAs(FFiles.Info(name, false))) e.clear();
    if (!e) {
      FKeptAside = name;
      return;
    }
    if (e != std::errc::file_exists) break;
  }
  if (e == std::errc::file_exists) Refuse("no free name to keep the unreadable file aside");
  Refuse("the unreadable file cannot be kept as " + name + ": " + e.message());
}

// The new file beside `file`. A leftover of an earlier save (a file, a link, a
// pipe) is removed, never followed; a directory of that name is left alone and
// the next name taken.
std::unique_ptr<TFile> TSettingsFile::CreateTemporary(const std::string& file, std::string& temp) {
  for (int i = 0; i < MaxNames; ++i) {
    temp = file + ".saving";
    if (i > 0) temp.append(".").append(std::to_string(i));
    for (int attempt = 0; attempt < 2; ++attempt) {
      std::error_code e;
      std::unique_ptr<TFile> out = FFiles.CreateNew(temp, e);
      if (out) return out;
      if (e != std::errc::file_exists) Refuse(e);
      if (attempt > 0 || FFiles.Info(temp, false).Kind == TFileKind::fkDirectory || FFiles.Remove(temp)) break;
    }
  }
  Refuse("no free name for the new file beside it");
}

void TSettingsFile::Save(const TSettingsSource& source) {
  const std::string file = Destination();
  const TFileInfo old = FFiles.Info(file, false);
  const bool exists = old.Kind != TFileKind::fkNone;
  if (const std::string why = WhyNotReplaced(file, old); !why.empty()) Refuse(why);
  if ((FUnreadable || FBrokenLink) && exists) KeepAside(file);

  std::string temp;
  const std::unique_ptr<TFile> out = CreateTemporary(file, temp);
  try {
    // The old file's permissions, always readable and writable by its owner:
    // a file the game could not read back would be kept aside at every start.
    if (old.Kind == TFileKind::fkFile)
      if (const std::error_code e = out->Adopt(old.Owner, old.Group, old.Mode | 0600))
        Refuse("the new file cannot take the old one's permissions: " + e.message());
    try {
      WriteSettings(*out, source);
    } catch (const EWriteError&) {
      WriteFailed(out->WriteFailure());
    }
    if (const std::error_code e = out->Sync()) WriteFailed(e);
    if (const std::error_code e = out->Close()) WriteFailed(e);
    if (const std::error_code e = FFiles.Rename(temp, file, true)) Refuse(e);
  } catch (...) {
    out->Close();
    FFiles.Remove(temp);
    throw;
  }
  // Kept aside and replaced: a later save has nothing more to keep.
  FUnreadable = false;
  // The new name on disk too; the file is in place already, so a failure here
  // has nothing left to undo.
  FFiles.SyncDirectory(ExtractFileDir(file));
}

std::string TSettingsFile::UnreadableReport(const std::string& message) {
  const std::string shown = Shown();
  std::string file, broken, why;
  if (const std::error_code e = Resolve(file, broken))
    why = e.message();
  else
    why = WhyNotReplaced(file, FFiles.Info(file, false));
  // The message may name the file already; otherwise the report does. A link
  // that is not followed says what it is.
  const bool named = message.find(shown) != std::string::npos;
  std::string lead = named ? "It" : shown;
  if (!broken.empty())
    lead += " is " + FileNameToCp1252(broken) + (why.empty() ? ": it" : ", and it");
  else if (!named)
    lead += why.empty() ? " cannot be read: it" : " cannot be read and";
  if (!why.empty()) return message + "\r" + lead + " will not be replaced: " + FileNameToCp1252(why) + ".";
  // The name the next save keeps it under, as far as can be seen now.
  std::string name;
  const TFileInfo self = FFiles.Info(file, false);
  for (int i = 0; i < MaxNames && name.empty(); ++i) {
    const std::string candidate = AsideName(file, i);
    const TFileInfo there = FFiles.Info(candidate, false);
    if (there.Error == std::errc::no_such_file_or_directory || self.SameFileAs(there)) name = candidate;
  }
  if (name.empty()) name = AsideName(file, 0);
  // Beside the settings path it is named alone; behind a link, in full.
  const std::string kept = ExtractFileDir(name) == ExtractFileDir(FPath) ? ExtractFileName(name) : name;
  return message + "\r" + lead + " will be kept as " + FileNameToCp1252(kept) + " at the next save.";
}

std::string TSettingsFile::UnsavedReport() {
  std::string file, broken;
  if (Resolve(file, broken) || !broken.empty()) return "";
  const TFileInfo info = FFiles.Info(file, false);
  if (file == FPath || info.Kind != TFileKind::fkNone || FFiles.Info(FolderOf(file), true).Kind != TFileKind::fkNone)
    return "";
  const std::string why = WhyNotReplaced(file, info);
  if (why.empty()) return "";
  return FileNameToCp1252("Cannot create file " + FPath + "\rScores will not be saved: " + why + ".");
}
