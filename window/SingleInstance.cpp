#include "window/SingleInstance.h"

TInstanceGuard& InstanceGuard() {
  static TInstanceGuard guard;
  return guard;
}

void InstallRestoreHandler(TForm& mainWindow) {
  Application->Backend().OnIdle = [&mainWindow] {
    if (InstanceGuard().TakeRestoreRequest()) Application->BringToFront(mainWindow);
  };
  Application->Backend().IdleDescriptor = InstanceGuard().RequestDescriptor();
}

void RemoveRestoreHandler() {
  if (!Application) return;
  Application->Backend().OnIdle = nullptr;
  Application->Backend().IdleDescriptor = -1;
}
