#pragma once
// Plumbo's own sounds: a cue for each thing that happens in play, and the
// tune, all made of notes for the platform's synthesiser.
#include "engine/PlayEvent.h"
#include "platform/audio/Mixer.h"

// The cues, in the order of the sound bank's cue list.
enum class TSound {
  Move,
  Turn,
  Land,
  Drop,
  Lines1,
  Lines2,
  Lines3,
  Lines4,
  LevelUp,
  GameOver,
  HighScore,
  Count
};

TSound SoundOf(TPlayEvent event);

// The cues and the tune; made once, kept for the program's life.
const TSoundBank& PlumboSounds();

// The cue instruments and the cues (Effects.cpp), the tune (Tune.cpp).
void MakeEffects(TSoundBank& bank);
TTune MakeTune();
// The tune's tempo at a level: a little faster with each level, up to level 10.
float TuneTempo(int level);
