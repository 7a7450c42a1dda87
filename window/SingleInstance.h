#pragma once
// The one-copy rule as the program uses it: the guard decides at start whether
// this is the first copy; the main window answers a later copy's request to
// restore itself from its creation to its destruction.
#include "platform/Forms.h"
#include "platform/System.h"

// The program-wide guard (the named lock of the first copy).
TInstanceGuard& InstanceGuard();
// From now on a restore request shows the window, restored if minimised, in
// front, with its open dialogs above it.
void InstallRestoreHandler(TForm& mainWindow);
void RemoveRestoreHandler();
