#include "storage/SettingsFile.h"

#include <cerrno>
#include <memory>

#include "platform/Errors.h"
#include "storage/ValueStream.h"

namespace {

struct TKeyField {
  const char* Label;
  std::uint16_t TKeyBindings::*Field;
};
// The stored bindings in file order; RotateCW is not stored.
const TKeyField KeyFields[] = {
    {"[left]", &TKeyBindings::Left},         {"[rotate]", &TKeyBindings::Rotate},
    {"[right]", &TKeyBindings::Right},       {"[fastdown]", &TKeyBindings::FastDown},
    {"[drop]", &TKeyBindings::Drop},
};

void ReadPosition(TValueReader& reader, TSettingsTarget& target) {
  // Older files may end before this block; whatever is missing is no error.
  try {
    reader.ExpectListBegin();
    reader.GetString();
    const std::int32_t top = reader.GetInteger();
    if (target.SetTop) target.SetTop(top);
    const std::int32_t left = reader.GetInteger();
    if (target.SetLeft) target.SetLeft(left);
    reader.ExpectListEnd();
  } catch (const EStreamError&) {
  }
}

}  // namespace

void ReadSettings(TStream& stream, TSettingsTarget& target) {
  TValueReader reader(stream);
  reader.ExpectListBegin();
  reader.GetString();
  target.PlayerName = reader.GetString();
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

  ReadPosition(reader, target);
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
  writer.Flush();
}

std::string SettingsPath(const std::string& exePath) {
  const std::string dir = ExtractFileDir(exePath);
  if (dir.empty()) return SettingsFileName;
  return dir == "/" ? dir + SettingsFileName : dir + "/" + SettingsFileName;
}

void TSettingsFile::Load(TSettingsTarget& target) {
  target.PlayerName.clear();
  const std::uint16_t rotateCW = target.Keys.RotateCW;  // never stored, so never reset
  target.Keys = TKeyBindings{};
  target.Keys.RotateCW = rotateCW;
  if (!FileExists(FPath)) {
    target.HighScore.SetDefaults();
    return;
  }
  try {
    TFileStream file(FPath, TFileMode::fmOpenRead);
    ReadSettings(file, target);
  } catch (const Exception&) {
    FUnreadable = true;
    // A table cut short keeps what it read; one that read nothing is no use to
    // anybody, so it starts from the defaults.
    if (target.HighScore.Count() == 0) target.HighScore.SetDefaults();
    throw;
  }
}

void TSettingsFile::KeepAside() {
  for (int i = 0;; ++i) {
    std::string name = FPath;
    name.append(".unreadable");
    if (i > 0) name.append(".").append(std::to_string(i));
    if (LinkFile(FPath, name)) {
      FKeptAside = name;
      FUnreadable = false;
      return;
    }
    if (errno != EEXIST) throw EFCreateError("Cannot create file " + name);
  }
}

void TSettingsFile::Save(const TSettingsSource& source) {
  if (FUnreadable) {
    if (FileExists(FPath))
      KeepAside();
    else
      FUnreadable = false;
  }
  // Only one copy of the game runs, so one fixed name for the new file will do;
  // one left behind by a crash is simply written over by the next save.
  const std::string temp = FPath + ".saving";
  std::unique_ptr<TFileStream> file;
  try {
    file = std::make_unique<TFileStream>(temp, TFileMode::fmCreate);
  } catch (const EFCreateError&) {
    throw EFCreateError("Cannot create file " + FPath);  // the player knows this name
  }
  try {
    WriteSettings(*file, source);
    if (!file->Sync()) throw EWriteError("Stream write error");
    file->Close();
    if (!RenameFile(temp, FPath)) throw EFCreateError("Cannot create file " + FPath);
  } catch (...) {
    DeleteFile(temp);
    throw;
  }
  SyncDirectory(ExtractFileDir(FPath));
}
