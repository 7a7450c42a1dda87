// Plumbo's tune: sixteen bars in A minor, written for the game. A lead over a
// walking bass, a soft pad holding each chord, a quiet arpeggio and a light
// off-beat hiss; the second half climbs higher and turns back home on E.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "sound/Sounds.h"

namespace {

enum TPart { Lead, Bass, Pad, Arp, Hat };
constexpr int Bar = 16;  // steps of a sixteenth note

// Pitches by name (MIDI numbers).
enum : int {
  B4 = 71, C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, Gs5 = 80, A5 = 81, B5 = 83, C6 = 84, D6 = 86,
  Rest = 0
};

struct TChord {
  int Root;                  // the bass's note
  std::array<int, 3> Tones;  // for the pad and the arpeggio
};
const TChord Am{45, {57, 60, 64}}, F{41, {53, 57, 60}}, C{48, {55, 60, 64}}, G{43, {55, 59, 62}},
    E{40, {56, 59, 64}}, Em{40, {55, 59, 64}}, Dm{38, {53, 57, 62}};

const TChord* const Chords[] = {&Am, &F, &C, &G, &Am, &F, &G, &E, &F, &G, &Em, &Am, &Dm, &G, &E, &E};

// The lead, bar by bar: pitch and length in steps.
const std::initializer_list<std::pair<int, int>> Melody[] = {
    {{E5, 4}, {A5, 2}, {G5, 2}, {E5, 4}, {D5, 2}, {C5, 2}},
    {{C5, 4}, {D5, 2}, {E5, 2}, {F5, 6}, {E5, 2}},
    {{G5, 4}, {E5, 2}, {C5, 2}, {D5, 4}, {E5, 4}},
    {{D5, 8}, {B4, 4}, {Rest, 4}},
    {{E5, 4}, {A5, 2}, {B5, 2}, {C6, 4}, {B5, 2}, {A5, 2}},
    {{A5, 4}, {G5, 2}, {F5, 2}, {E5, 4}, {F5, 4}},
    {{G5, 4}, {F5, 2}, {E5, 2}, {D5, 4}, {B4, 4}},
    {{Gs5, 4}, {B5, 2}, {Gs5, 2}, {E5, 8}},
    {{C6, 6}, {A5, 2}, {F5, 4}, {A5, 4}},
    {{B5, 6}, {G5, 2}, {D5, 4}, {G5, 4}},
    {{G5, 4}, {E5, 2}, {G5, 2}, {B5, 4}, {A5, 2}, {G5, 2}},
    {{A5, 12}, {E5, 4}},
    {{F5, 4}, {A5, 4}, {D6, 4}, {C6, 2}, {A5, 2}},
    {{B5, 4}, {G5, 4}, {D5, 4}, {F5, 4}},
    {{E5, 4}, {Gs5, 4}, {B5, 4}, {D6, 4}},
    {{C6, 2}, {B5, 2}, {A5, 2}, {Gs5, 2}, {B5, 8}},
};

std::vector<TInstrument> Instruments() {
  std::vector<TInstrument> all(5);
  all[Lead] = {TWave::Square, 0.3f, {0.01f, 0.12f, 0.65f, 0.09f}, 2600, 0.15f, 5.5f, 0.05f, 0.5f};
  all[Bass] = {TWave::Triangle, 0.5f, {0.004f, 0.12f, 0.75f, 0.05f}, 0, 0, 5, 0, 0.95f};
  all[Pad] = {TWave::Saw, 0.5f, {0.25f, 0.3f, 0.7f, 0.3f}, 1100, 0.08f, 4, -0.4f, 0.13f};
  all[Arp] = {TWave::Square, 0.25f, {0.002f, 0.14f, 0.0f, 0.05f}, 3000, 0, 5, 0.45f, 0.22f};
  all[Hat] = {TWave::Noise, 0.5f, {0.001f, 0.03f, 0.0f, 0.02f}, 9000, 0, 5, 0.2f, 0.1f};
  return all;
}

}  // namespace

TTune MakeTune() {
  TTune tune;
  tune.Bpm = 112;
  tune.StepsPerBeat = 4;
  tune.Steps = Bar * int(std::size(Chords));
  tune.Instruments = Instruments();
  auto add = [&](int step, int steps, int pitch, TPart part, float gain = 1) {
    tune.Notes.push_back({step, steps, pitch, part, gain});
  };
  for (int bar = 0; bar < int(std::size(Chords)); ++bar) {
    const int at = bar * Bar;
    const TChord& chord = *Chords[bar];
    int step = at;
    for (auto [pitch, steps] : Melody[bar]) {
      if (pitch != Rest) add(step, steps, pitch, Lead);
      step += steps;
    }
    // The bass walks root, root, fifth, octave.
    add(at, 5, chord.Root, Bass);
    add(at + 6, 2, chord.Root, Bass, 0.8f);
    add(at + 8, 3, chord.Root + 7, Bass, 0.9f);
    add(at + 12, 3, chord.Root + 12, Bass, 0.85f);
    for (int tone : chord.Tones) add(at, Bar, tone, Pad);
    // Up and down the chord an octave higher, in eighths.
    static const int order[] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int i = 0; i < 8; ++i) add(at + 2 * i, 2, chord.Tones[std::size_t(order[i])] + 12, Arp, i % 2 ? 0.7f : 1.0f);
    for (int i = 0; i < 4; ++i) add(at + 4 * i + 2, 1, 120, Hat);
  }
  std::stable_sort(tune.Notes.begin(), tune.Notes.end(),
                   [](const TMusicNote& a, const TMusicNote& b) { return a.Step < b.Step; });
  return tune;
}

float TuneTempo(int level) { return 1.0f + 0.03f * float(std::clamp(level, 0, 10)); }
