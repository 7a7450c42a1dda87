/*
 * Builds the settings path from the user data folder or, without one, from the executable's path;
 * the folder may be created here, the file is not.
 */
#include "window/SettingsPlace.h"

#include "platform/os/Streams.h"
#include "platform/os/System.h"
#include "platform/os/UserData.h"
#include "storage/SettingsFile.h"

std::string ChooseSettingsPath(bool inUserData, bool make) {
  if (inUserData) {
    const std::string data = UserDataDir();
    if (!data.empty()) {
      const std::string dir = JoinPath(data, UserDataFolderName);
      if (make) ForceDirectories(dir);
      return JoinPath(dir, SettingsFileName);
    }
  }
  return SettingsPath(GetExePath());
}
