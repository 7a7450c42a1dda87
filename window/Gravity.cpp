#include "window/Gravity.h"

std::int32_t CountedTicks(std::int32_t count, std::int64_t ticks, std::int32_t level) {
  if (ticks <= 0) return count;
  const std::int64_t limit = std::int64_t(10) - level;  // StepTicks, without overflow at any level
  if (limit <= 0) return 0;                              // every tick passes it
  // The count runs 0, 1, ..., limit, 0, ...: a cycle of limit + 1 ticks. A count
  // already past the limit (the level rose meanwhile) is 0 after one tick.
  if (count > limit) return std::int32_t((ticks - 1) % (limit + 1));
  return std::int32_t((count + ticks) % (limit + 1));
}
