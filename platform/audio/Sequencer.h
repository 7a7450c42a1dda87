#pragma once
// A looping tune as notes on a grid of steps, and the clock that walks it: at
// each step the notes that start there are handed out, sample-exactly, at a
// tempo that may change while it plays.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/audio/Synth.h"

struct TMusicNote {
  int Step = 0;        // where it starts in the loop
  int Steps = 1;       // how long it is held
  int Pitch = 60;      // MIDI note number
  int Instrument = 0;  // index into the tune's instruments
  float Gain = 1;
};

struct TTune {
  float Bpm = 120;
  int StepsPerBeat = 4;
  int Steps = 0;  // the loop's length
  std::vector<TInstrument> Instruments;
  std::vector<TMusicNote> Notes;  // in order of Step
};

class TSequencer {
 public:
  TSequencer(const TTune& tune, int sampleRate) : FTune(tune), FRate(sampleRate) {}
  // Frames of one step at this tempo factor (1: the tune's own tempo).
  double StepFrames(float tempo) const;
  // Frames until the next step begins (at least 1).
  int FramesToNextStep(float tempo) const;
  // Moves on by `frames` (no more than FramesToNextStep); calls onNote for
  // every note of each step reached, starting with the one the clock stands
  // on when it was started or restarted.
  void Advance(int frames, float tempo, const std::function<void(const TMusicNote&, float seconds)>& onNote);
  // Back to the loop's start.
  void Restart();
  int Step() const { return FStep; }

 private:
  void Fire(const std::function<void(const TMusicNote&, float)>& onNote, float tempo);
  const TTune& FTune;
  int FRate;
  int FStep = 0;
  double FInStep = 0;  // frames into the current step
  bool FFired = false; // the current step's notes have been handed out
  std::size_t FNext = 0;  // the first note at or after FStep
};
