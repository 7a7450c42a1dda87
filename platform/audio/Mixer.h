#pragma once
// The mixer: voices for a tune and for short cues, summed into 16-bit stereo
// through a limiter. The game's thread posts commands; the device's thread
// renders and takes them in at the start of each block. Nothing on the
// device's side allocates, locks or waits.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Sequencer.h"
#include "platform/audio/SpscQueue.h"
#include "platform/audio/Synth.h"

// A cue: a few notes at offsets, played together as one sound.
struct TCueNote {
  float Start = 0;   // seconds after the cue begins
  float Length = 0.05f;
  float Freq = 440;
  float FreqEnd = 440;
  float Gain = 1;
  int Instrument = 0;
};
using TCue = std::vector<TCueNote>;

// All a mixer can play: fixed before it starts, read by both threads.
struct TSoundBank {
  std::vector<TInstrument> Instruments;  // of the cues
  std::vector<TCue> Cues;
  TTune Tune;
  float MusicGain = 0.3f;
  float CueGain = 0.7f;
};

struct TSoundCommand {
  enum TKind : std::uint8_t {
    Cue,      // Value: which cue
    Music,    // Value 1: the tune plays; 0: it holds where it is, silent
    Restart,  // the tune goes back to its start
    Tempo,    // Amount: the tune's speed, 1 its own
    Hush,     // every sound fades out at once
  };
  TKind Kind = Cue;
  int Value = 0;
  float Amount = 0;
};

class TMixer : public TAudioSource {
 public:
  TMixer(const TSoundBank& bank, int sampleRate = AudioRate);

  // ---- the game's thread ----
  // False when the queue is full (the command is dropped, nothing waits).
  bool Post(const TSoundCommand& command) { return FCommands.Push(command); }

  // ---- the device's thread ----
  void Render(std::int16_t* stereo, int frames) override;
  // How many voices sound now (for tests and measurements).
  int ActiveVoices() const;
  // How far the limiter holds the sum down now (1: not at all).
  float LimiterGain() const { return FLimiterGain; }

  static constexpr int Voices = 48;
  static constexpr float Ceiling = 0.9f;  // of full scale: the limiter's ceiling
  enum TGroup { MusicGroup = 0, CueGroup = 1 };

 private:
  void Take(const TSoundCommand& c);
  void StartCue(int cue);
  TVoice& FreeVoice();
  void Mix(float* stereo, int frames);
  void Limit(const float* in, std::int16_t* out, int frames);

  const TSoundBank& FBank;
  int FRate;
  TSequencer FSequencer;
  bool FMusic = false;
  float FTempo = 1;
  std::uint32_t FSerial = 0;
  float FLimiterGain = 1;
  float FRelease;  // the limiter's way back to full gain, a frame
  std::array<TVoice, Voices> FVoices;
  std::vector<float> FScratch;  // one block of float stereo, made once
  TSpscQueue<TSoundCommand, 256> FCommands;
};
