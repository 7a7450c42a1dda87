#pragma once
// The one-copy rule as the program uses it: the guard decides at start whether
// this is the first copy; the main window answers a later copy's request to
// restore itself from its creation to its destruction.
#include <string>

#include "platform/ui/Forms.h"
#include "platform/os/OneCopy.h"

// The program-wide guard (the lock of the first copy).
TInstanceGuard& InstanceGuard();
// From now on a restore request shows the window, restored if minimised, in
// front, with its open dialogs above it.
void InstallRestoreHandler(TForm& mainWindow);
// No more requests are answered: the first copy is ending.
void RemoveRestoreHandler();

// What a second copy says on standard error ("" for nothing): that the game
// already runs, where, and whether it answered. Nothing when it answered on
// the display this copy was started on, where the player sees it come forward.
std::string SecondCopyNote(const TRestoreAnswer& answer, const std::string& ownDisplay);
// Whether the first copy runs on another display than this copy's: the player
// who started this one does not see it come forward.
bool RunsElsewhere(const TRestoreAnswer& answer, const std::string& ownDisplay);
