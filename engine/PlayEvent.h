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

// The event for the rows one lock removed (1 to 4; more count as 4).
constexpr TPlayEvent RowsEvent(int removed) {
  return removed >= 4 ? TPlayEvent::Lines4
       : removed == 3 ? TPlayEvent::Lines3
       : removed == 2 ? TPlayEvent::Lines2
                      : TPlayEvent::Lines1;
}
