/*
 * Links the one-copy guard to the window's idle loop and words the second copy's note. Install and
 * remove form a pair: the idle handler holds the main window by reference, so it must be removed
 * before that window is destroyed.
 */
#include "window/SingleInstance.h"

TInstanceGuard& InstanceGuard() {
  // Built on the first call and shared by all later ones.
  static TInstanceGuard guard;
  return guard;
}

void InstallRestoreHandler(TForm& mainWindow) {
  App().Backend().OnIdle = [&mainWindow] {
    if (InstanceGuard().TakeRestoreRequest()) App().BringToFront(mainWindow);
    // Asked again on each idle pass, so a source that has ended is not kept.
    App().Backend().IdleSource = InstanceGuard().RequestSource();  // none once it stopped
  };
  App().Backend().IdleSource = InstanceGuard().RequestSource();
}

void RemoveRestoreHandler() {
  // The guard stops listening even when the application object is already gone.
  if (Application) {
    App().Backend().OnIdle = nullptr;
    App().Backend().IdleSource = NoWakeSource;
  }
  InstanceGuard().StopListening();
}

namespace {
// ":0" and ":0.0" are the same display.
std::string DisplayOnly(const std::string& display) {
  const std::size_t colon = display.rfind(':');
  const std::size_t dot = display.rfind('.');
  // Only a dot after the last colon is cut: "a.b:0.1" becomes "a.b:0", and the host's own dot
  // stays.
  return colon != std::string::npos && dot != std::string::npos && dot > colon ? display.substr(0, dot) : display;
}
}  // namespace

bool RunsElsewhere(const TRestoreAnswer& answer, const std::string& ownDisplay) {
  return answer.Kind != TRestoreAnswer::NowFirst && DisplayOnly(answer.Display) != DisplayOnly(ownDisplay);
}

std::string SecondCopyNote(const TRestoreAnswer& answer, const std::string& ownDisplay) {
  if (answer.Kind == TRestoreAnswer::NowFirst) return "";
  const bool elsewhere = RunsElsewhere(answer, ownDisplay);
  if (answer.Kind == TRestoreAnswer::Answered && !elsewhere) return "";
  std::string note = "Plumbo already runs";
  if (!answer.Display.empty()) note += " on display " + answer.Display;
  if (answer.Pid > 0) note += " (process " + std::to_string(answer.Pid) + ")";
  if (answer.Kind == TRestoreAnswer::Answered) return note + "; it was brought to the front there.";
  return note + " and did not answer within " + std::to_string(TInstanceGuard::RestoreWaitMs / 1000) +
         " seconds; this copy ends.";
}
