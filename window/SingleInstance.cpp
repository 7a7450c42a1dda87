#include "window/SingleInstance.h"

TInstanceGuard& InstanceGuard() {
  static TInstanceGuard guard;
  return guard;
}

void InstallRestoreHandler(TForm& mainWindow) {
  Application->Backend().OnIdle = [&mainWindow] {
    if (InstanceGuard().TakeRestoreRequest()) Application->BringToFront(mainWindow);
  };
}

void RemoveRestoreHandler() {
  if (Application) Application->Backend().OnIdle = nullptr;
}
