/*
 * Keeps the tune's place as a step, the frames spent in it and the next note to hand out. Advance
 * moves the clock, and Fire hands out the notes of each step reached.
 */
#include "platform/audio/Sequencer.h"

#include <algorithm>
#include <cmath>

double TSequencer::StepFrames(float tempo) const {
  return double(FRate) * 60.0 / (double(FTune.Bpm) * double(tempo) * FTune.StepsPerBeat);
}

int TSequencer::FramesToNextStep(float tempo) const {
  return std::max(1, int(std::ceil(StepFrames(tempo) - FInStep)));
}

void TSequencer::Restart() {
  FStep = 0;
  FInStep = 0;
  FFired = false;
  FNext = 0;
}

void TSequencer::Fire(const std::function<void(const TMusicNote&, float)>& onNote, float tempo) {
  FFired = true;
  const float stepSeconds = float(StepFrames(tempo) / FRate);
  // Relies on Notes being sorted by Step: the walk stops at the first note of another step.
  while (FNext < FTune.Notes.size() && FTune.Notes[FNext].Step == FStep) {
    const TMusicNote& n = FTune.Notes[FNext++];
    onNote(n, float(n.Steps) * stepSeconds);
  }
}

void TSequencer::Advance(int frames, float tempo, const std::function<void(const TMusicNote&, float)>& onNote) {
  if (FTune.Steps <= 0) return;
  if (!FFired) Fire(onNote, tempo);
  FInStep += frames;
  const double length = StepFrames(tempo);
  while (FInStep >= length - 1e-9) {
    // The remainder is carried over, so fractional steps do not drift: at 110 bpm a step is
    // 6545.45 frames, and 6546 frames leave 0.55 for the next.
    FInStep -= length;
    if (++FStep >= FTune.Steps) {
      FStep = 0;
      FNext = 0;
    }
    Fire(onNote, tempo);
  }
}
