#pragma once
// The game's sound as the main window drives it: the two switches, the
// effects of play, the tune while a game runs. A device is opened only while a
// switch is on, and only once the window allows it (after it is shown); until
// then, and with both switches off, nothing of audio exists.
#include <functional>
#include <memory>
#include <string>

#include "engine/PlayEvent.h"
#include "platform/audio/Mixer.h"
#include "sound/Sounds.h"

class TGameSound {
 public:
  // Opens the sound device that pulls from the source; raises Exception when
  // there is none.
  using TOpener = std::function<std::unique_ptr<TAudioDevice>(TAudioSource&)>;
  // Says, once, that the game plays on without sound.
  using TReport = std::function<void(const std::string&)>;

  TGameSound(TOpener opener, TReport report);
  ~TGameSound();
  TGameSound(const TGameSound&) = delete;
  TGameSound& operator=(const TGameSound&) = delete;

  // The player's switches. A device opens (when allowed) while either is on
  // and closes when both are off.
  void SetSwitches(bool music, bool effects);
  // From now on a device may be opened: the window is on the screen.
  void AllowDevice();
  // A game runs and nothing halts it: the tune plays. Otherwise it holds where
  // it is (a new game starts it over), and what it sounds stops at once.
  void SetPlaying(bool playing);
  // Play is halted (the pause, a dialog): every sound stops at once, effects too.
  void Hush();
  void NewGame();          // the tune from its start
  void SetLevel(int level);  // the tune's tempo
  void Play(TPlayEvent event);
  void HighScore();

  bool DeviceOpen() const { return bool(FDevice); }
  static const char* const NoSoundNote;

 private:
  void Follow();  // opens or closes the device as the switches say
  void Post(const TSoundCommand& c);
  bool Check();   // the device still plays; else it goes, said once

  TOpener FOpener;
  TReport FReport;
  bool FMusic = false, FEffects = false;
  bool FAllowed = false;
  bool FPlaying = false;
  bool FFailed = false;   // the last try found no device: no new try until the switches change
  bool FReported = false;
  float FTempo = 1;
  std::unique_ptr<TMixer> FMixer;
  std::unique_ptr<TAudioDevice> FDevice;  // closed before the mixer goes
};
