// The main window's sound: what play reports becomes an effect, and the tune
// plays while a game runs, held by the pause and by every dialog.
#include "window/MainPlumbo.h"

void TfmMainPlumbo::EnginePlay(TPlayEvent event) {
  if (!FSound) return;
  if (event == TPlayEvent::LevelUp) FSound->SetLevel(FEngine->Level());
  FSound->Play(event);
}

void TfmMainPlumbo::SoundFollowsPlay() {
  if (FSound) FSound->SetPlaying(FEngine && !FEngine->Paused() && !FEngine->GameOver());
}
