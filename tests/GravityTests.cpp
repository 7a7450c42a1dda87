// The gravity clock's count over ticks it slept through: the same as ticking
// one by one, as the timer did before it slept.
#include <gtest/gtest.h>

#include "window/Gravity.h"

namespace {

// One tick at a time, as the timer handler counts while play is halted.
std::int32_t TickByTick(std::int32_t count, std::int64_t ticks, std::int32_t level) {
  for (std::int64_t i = 0; i < ticks; ++i) {
    ++count;
    if (count > 10 - level) count = 0;
  }
  return count;
}

TEST(Gravity, SleptTicksCountAsTicksOneByOne) {
  const std::int32_t levels[] = {0, 1, 5, 9, 10, 11, 40, 2147483647};
  const std::int64_t spans[] = {0, 1, 2, 9, 10, 11, 12, 21, 22, 23, 100, 99991};
  for (std::int32_t level : levels)
    for (std::int32_t count = 0; count <= 12; ++count)  // above 10 - level: the level rose meanwhile
      for (std::int64_t ticks : spans)
        ASSERT_EQ(CountedTicks(count, ticks, level), TickByTick(count, ticks, level))
            << "count " << count << ", " << ticks << " ticks at level " << level;
}

TEST(Gravity, AWeekPausedTakesNoTimeAndKeepsThePhase) {
  // 550 ms a step at level 0: a week of 50 ms ticks is 12096000 ticks, 1099636
  // whole cycles of 11 ticks and 4 more.
  const std::int64_t week = 7LL * 24 * 3600 * 1000 / 50;
  ASSERT_EQ(week, 11 * 1099636 + 4);
  EXPECT_EQ(CountedTicks(3, week, 0), 7);
  EXPECT_EQ(CountedTicks(10, week, 0), 3);  // 10, then 0 1 2 3
  EXPECT_EQ(CountedTicks(7, week, 10), 0);  // every tick a step from level 10 on
}

}  // namespace
