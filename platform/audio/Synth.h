#pragma once
// The sound of one note: an oscillator, a gliding pitch, an envelope, a soft
// low-pass and a place between the speakers. A voice plays one note at a time
// and adds it into a float stereo buffer.
#include <cstdint>

enum class TWave : std::uint8_t { Sine, Triangle, Square, Saw, Noise };

struct TEnvelope {
  float Attack = 0.005f;  // seconds from silence to full level
  float Decay = 0.05f;    // seconds from full level to the sustain level
  float Sustain = 0.6f;   // level held while the note lasts
  float Release = 0.05f;  // seconds from the sustain level to silence
};

struct TInstrument {
  TWave Wave = TWave::Square;
  float Duty = 0.5f;       // the square's high part of its period
  TEnvelope Envelope;
  float Cutoff = 0;        // a one-pole low-pass, in Hz; 0 for none
  float Vibrato = 0;       // depth in semitones
  float VibratoRate = 5;   // in Hz
  float Pan = 0;           // -1 left, 0 centre, +1 right
  float Gain = 1;
};

// One note: its pitch glides from Freq to FreqEnd (exponentially) over the
// held Length, then holds; the release follows the held part.
struct TTone {
  const TInstrument* Instrument = nullptr;
  float Freq = 440;
  float FreqEnd = 440;
  float Length = 0.1f;  // seconds held before the release
  float Gain = 1;
  int Delay = 0;        // frames of silence before it starts
};

// The frequency of a MIDI note number (69 is A at 440 Hz).
float NoteFrequency(float midi);

class TVoice {
 public:
  // `serial` counts the notes started: it seeds the noise and tells the
  // oldest voice.
  void Start(const TTone& tone, int sampleRate, std::uint32_t serial, int group);
  // Adds `frames` frames into `stereo` (interleaved), scaled by `gain`.
  void Render(float* stereo, int frames, float gain);
  // Lets the note go within `seconds`, from wherever its envelope is.
  void Fade(float seconds);
  bool Active() const { return FStage != TStage::Idle; }
  int Group() const { return FGroup; }  // which bus started it (music, effects)
  std::uint32_t Age() const { return FAge; }

 private:
  enum class TStage : std::uint8_t { Idle, Wait, Attack, Decay, Sustain, Release };
  float Oscillate();
  float NextLevel();

  const TInstrument* FInstrument = nullptr;
  TStage FStage = TStage::Idle;
  int FGroup = 0;
  std::uint32_t FAge = 0;
  int FWait = 0;
  int FHeld = 0;         // frames of the held part left
  float FLevel = 0;
  float FStep = 0;       // level change a frame in the current stage
  float FSustain = 0;
  float FRate = 48000;
  double FPhase = 0;     // 0..1
  double FIncrement = 0; // phase a frame
  double FGlide = 1;     // increment factor a frame while gliding
  int FGlideLeft = 0;
  double FVibSin = 0, FVibCos = 1;    // the vibrato's sine, now
  double FVibSin1 = 0, FVibCos1 = 1;  // and its turn a frame
  double FVibDepth = 0;
  float FLowPass = 0;    // the filter's state
  float FAlpha = 1;      // its coefficient (1: no filter)
  float FLeft = 0, FRight = 0;  // gain and place
  std::uint32_t FNoise = 1;
  float FNoiseValue = 0;
};
