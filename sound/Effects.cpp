// The effects: short and bright, each its own shape, so a player can tell them
// apart without looking. The rows removed climb a major arpeggio: more rows,
// more notes, higher.
#include <cmath>

#include "sound/Sounds.h"

namespace {

enum TVoiceKind { Tick, Chirp, Thud, Hiss, Bell, Brass };

std::vector<TInstrument> Instruments() {
  std::vector<TInstrument> all(6);
  // A short clicky pulse.
  all[Tick] = {TWave::Square, 0.25f, {0.001f, 0.02f, 0.3f, 0.015f}, 7000, 0, 5, 0, 0.45f};
  // A thin pulse that bends up.
  all[Chirp] = {TWave::Square, 0.125f, {0.002f, 0.03f, 0.5f, 0.02f}, 6000, 0, 5, 0, 0.4f};
  // A low triangle falling in pitch: weight.
  all[Thud] = {TWave::Triangle, 0.5f, {0.001f, 0.06f, 0.2f, 0.04f}, 0, 0, 5, 0, 0.9f};
  // Coloured noise.
  all[Hiss] = {TWave::Noise, 0.5f, {0.002f, 0.08f, 0.3f, 0.06f}, 5000, 0, 5, 0, 0.35f};
  // A glassy bell for the rows.
  all[Bell] = {TWave::Triangle, 0.5f, {0.001f, 0.12f, 0.25f, 0.12f}, 0, 0, 5, 0, 0.55f};
  // A bright buzzy lead for the fanfares.
  all[Brass] = {TWave::Saw, 0.5f, {0.006f, 0.08f, 0.55f, 0.08f}, 4200, 0.12f, 6, 0, 0.3f};
  return all;
}

float Hz(float midi) { return NoteFrequency(midi); }

TCueNote Note(float start, float length, float midi, int instrument, float gain = 1) {
  return {start, length, Hz(midi), Hz(midi), gain, instrument};
}
TCueNote Glide(float start, float length, float from, float to, int instrument, float gain = 1) {
  return {start, length, from, to, gain, instrument};
}

// Rows removed: a rising run of a C major arpeggio, with a soft octave under
// its last note; each more row adds a note and starts higher.
TCue Rows(int rows) {
  static const float run[] = {67, 72, 76, 79, 84, 88, 91, 96};  // G4 C5 E5 G5 C6 E6 G6 C7
  TCue cue;
  const float step = 0.045f;
  const int first = rows - 1;
  const int count = rows + 1;
  for (int i = 0; i < count; ++i) {
    const float midi = run[first + i];
    const bool last = i == count - 1;
    cue.push_back(Note(step * float(i), last ? 0.06f + 0.01f * float(rows) : 0.04f, midi, Bell, 0.9f));
    cue.push_back(Note(step * float(i), 0.03f, midi + 12, Tick, 0.25f));  // a glint on top
  }
  cue.push_back(Note(step * float(count - 1), 0.1f, run[first + count - 1] - 12, Brass, 0.35f));
  if (rows == 4)  // the most a piece can clear: a shimmer over it
    for (int i = 0; i < 4; ++i) cue.push_back(Note(0.24f + 0.03f * float(i), 0.03f, 96 + 4 * float(i % 2), Chirp, 0.35f));
  return cue;
}

}  // namespace

void MakeEffects(TSoundBank& bank) {
  bank.Instruments = Instruments();
  bank.Cues.assign(std::size_t(TSound::Count), {});
  auto cue = [&](TSound s) -> TCue& { return bank.Cues[std::size_t(s)]; };
  // A tap, high and short.
  cue(TSound::Move) = {Glide(0, 0.026f, 1320, 1180, Tick, 0.7f)};
  // A quick upward flick.
  cue(TSound::Turn) = {Glide(0, 0.045f, 620, 1040, Chirp, 0.8f)};
  // Settling into place: a soft low knock with a little grit.
  cue(TSound::Land) = {Glide(0, 0.05f, 220, 110, Thud), Glide(0, 0.015f, 2400, 1800, Hiss, 0.5f)};
  // Down at speed: a falling swish that lands with a thump.
  cue(TSound::Drop) = {Glide(0, 0.09f, 5000, 900, Hiss, 0.9f), Glide(0, 0.1f, 700, 160, Chirp, 0.35f),
                       Glide(0.085f, 0.06f, 160, 70, Thud)};
  cue(TSound::Lines1) = Rows(1);
  cue(TSound::Lines2) = Rows(2);
  cue(TSound::Lines3) = Rows(3);
  cue(TSound::Lines4) = Rows(4);
  // A level up: a quick rising call G-C-E-G, ending on a held chord.
  cue(TSound::LevelUp) = {Note(0, 0.05f, 67, Brass),         Note(0.06f, 0.05f, 72, Brass),
                          Note(0.12f, 0.05f, 76, Brass),     Note(0.18f, 0.1f, 79, Brass),
                          Note(0.18f, 0.1f, 84, Bell, 0.6f), Note(0.18f, 0.1f, 76, Bell, 0.4f)};
  // The end: a falling minor line that sinks at its close.
  cue(TSound::GameOver) = {Note(0, 0.07f, 67, Brass, 0.8f),     Note(0.08f, 0.07f, 63, Brass, 0.8f),
                           Note(0.16f, 0.07f, 60, Brass, 0.8f), Glide(0.22f, 0.1f, Hz(55), Hz(50), Brass, 0.8f),
                           Glide(0.22f, 0.1f, Hz(43), Hz(38), Thud, 0.7f)};
  // A new high score: a bright major flourish to a high C, with bells.
  cue(TSound::HighScore) = {Note(0, 0.035f, 72, Brass),     Note(0.04f, 0.035f, 76, Brass),
                            Note(0.08f, 0.035f, 79, Brass),  Note(0.12f, 0.035f, 84, Brass),
                            Note(0.16f, 0.12f, 88, Brass),   Note(0.16f, 0.12f, 96, Bell, 0.7f),
                            Note(0.16f, 0.12f, 91, Bell, 0.5f)};
}

TSound SoundOf(TPlayEvent event) {
  switch (event) {
    case TPlayEvent::Move: return TSound::Move;
    case TPlayEvent::Turn: return TSound::Turn;
    case TPlayEvent::Land: return TSound::Land;
    case TPlayEvent::Drop: return TSound::Drop;
    case TPlayEvent::Lines1: return TSound::Lines1;
    case TPlayEvent::Lines2: return TSound::Lines2;
    case TPlayEvent::Lines3: return TSound::Lines3;
    case TPlayEvent::Lines4: return TSound::Lines4;
    case TPlayEvent::LevelUp: return TSound::LevelUp;
    case TPlayEvent::GameOver: return TSound::GameOver;
  }
  return TSound::Move;
}

const TSoundBank& PlumboSounds() {
  // Never destroyed: a device's thread may still read it while the process ends.
  static const TSoundBank& bank = *[] {
    auto* b = new TSoundBank;
    MakeEffects(*b);
    b->Tune = MakeTune();
    // The tune stays well under the effects: they carry what the player does.
    b->MusicGain = 0.14f;
    b->CueGain = 0.6f;
    return b;
  }();
  return bank;
}
