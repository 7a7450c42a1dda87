#pragma once
// The gravity clock's arithmetic, apart from any timer: what the tick count
// becomes over ticks that were never delivered because nothing could fall.
#include <cstdint>

// The gravity clock ticks every 50 ms; the piece steps down once the ticks
// since the last step pass 10 - level (signed: from level 10 on, every tick).
inline constexpr int TimerInterval = 50;
inline constexpr std::int32_t StepTicks(std::int32_t level) { return 10 - level; }

// The tick count after TICKS more ticks while play is halted, each step they
// ask for ignored: every tick counts up, and a count past StepTicks(level)
// starts again at 0. COUNT is never negative. As quick for a week as for a tick.
std::int32_t CountedTicks(std::int32_t count, std::int64_t ticks, std::int32_t level);
