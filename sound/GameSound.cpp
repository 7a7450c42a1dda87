/*
 * Keeps a mixer and the device that pulls from it in step with the switches, and passes the game's
 * events to the mixer as commands. Follow creates the pair; Post sends a command only after Check
 * finds the device alive. Tempo and playing state are kept here too, so a device opened later
 * starts from them.
 */
#include "sound/GameSound.h"

#include "platform/os/Errors.h"

const char* const TGameSound::NoSoundNote = "playing on without sound";

TGameSound::TGameSound(TOpener opener, TReport report) : FOpener(std::move(opener)), FReport(std::move(report)) {}

TGameSound::~TGameSound() {
  FDevice.reset();  // stops the device's thread before the mixer goes
  FMixer.reset();
}

void TGameSound::SetSwitches(bool music, bool effects) {
  const bool changed = music != FMusic || effects != FEffects;
  FMusic = music;
  FEffects = effects;
  if (changed) FFailed = false;  // the player asks again: try again
  Follow();
  // A device that was already open needs this; one just opened by Follow got the same command
  // there.
  if (FDevice) Post({TSoundCommand::Music, FMusic && FPlaying ? 1 : 0});
}

void TGameSound::AllowDevice() {
  FAllowed = true;
  Follow();
}

void TGameSound::Follow() {
  if (!FMusic && !FEffects) {
    FDevice.reset();
    FMixer.reset();
    return;
  }
  if (FDevice || !FAllowed || FFailed) return;
  // The mixer gets its state before the device can pull from it. It moves to FMixer only once the
  // opener succeeds; the move leaves the object at the same address, so the device's reference
  // stays good.
  auto mixer = std::make_unique<TMixer>(PlumboSounds());
  mixer->Post({TSoundCommand::Tempo, 0, FTempo});
  mixer->Post({TSoundCommand::Music, FMusic && FPlaying ? 1 : 0});
  try {
    FDevice = FOpener(*mixer);
    FMixer = std::move(mixer);
  } catch (const Exception& e) {
    FFailed = true;
    if (!FReported) FReport("no sound device (" + e.Message() + "); " + NoSoundNote);
    FReported = true;
  }
}

bool TGameSound::Check() {
  if (!FDevice) return false;
  if (FDevice->Alive()) return true;
  // The device goes first, since it reads from the mixer.
  FDevice.reset();
  FMixer.reset();
  FFailed = true;
  if (!FReported) FReport(std::string("the sound device went away; ") + NoSoundNote);
  FReported = true;
  return false;
}

void TGameSound::Post(const TSoundCommand& c) {
  if (Check()) FMixer->Post(c);
}

void TGameSound::SetPlaying(bool playing) {
  if (playing == FPlaying) return;
  FPlaying = playing;
  Post({TSoundCommand::Music, FMusic && FPlaying ? 1 : 0});
}

void TGameSound::Hush() { Post({TSoundCommand::Hush}); }

void TGameSound::NewGame() { Post({TSoundCommand::Restart}); }

void TGameSound::SetLevel(int level) {
  const float tempo = TuneTempo(level);
  if (tempo == FTempo) return;
  // Stored even when no device is open, for Follow to hand to the next mixer.
  FTempo = tempo;
  Post({TSoundCommand::Tempo, 0, FTempo});
}

void TGameSound::Play(TPlayEvent event) {
  if (FEffects) Post({TSoundCommand::Cue, int(SoundOf(event))});
}

void TGameSound::HighScore() {
  if (FEffects) Post({TSoundCommand::Cue, int(TSound::HighScore)});
}
