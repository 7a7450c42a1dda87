#include "window/SettingsPlace.h"

#include "platform/Streams.h"
#include "platform/System.h"
#include "platform/UserData.h"
#include "storage/SettingsFile.h"

std::string ChooseSettingsPath(bool inUserData) {
  if (inUserData) {
    const std::string data = UserDataDir();
    if (!data.empty()) {
      const std::string dir = JoinPath(data, "plumbo");
      ForceDirectories(dir);
      return JoinPath(dir, SettingsFileName);
    }
  }
  return SettingsPath(GetExePath());
}
