#pragma once
// What happened in play, for whoever listens (the sounds): every game type
// reports the same events.
enum class TPlayEvent {
  Move,      // the piece moved one column
  Turn,      // the piece turned
  Land,      // the piece locked where it lies
  Drop,      // the drop key sent the piece down
  Lines1,    // one row removed by one lock
  Lines2,
  Lines3,
  Lines4,
  LevelUp,   // the level rose
  GameOver,  // a new piece found no room
};
