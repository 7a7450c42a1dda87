#include "window/SingleInstance.h"

TInstanceGuard& InstanceGuard() {
  static TInstanceGuard guard;
  return guard;
}

void InstallRestoreHandler(TForm& mainWindow) {
  Application->Backend().OnIdle = [&mainWindow] {
    if (InstanceGuard().TakeRestoreRequest()) mainWindow.RestoreAndRaise();
  };
}

void RemoveRestoreHandler() {
  if (Application) Application->Backend().OnIdle = nullptr;
}
