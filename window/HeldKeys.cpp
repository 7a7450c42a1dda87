/*
 * Keeps one entry per held key with the time of its next repeat, which Due moves on as repeats are
 * handed out.
 */
#include "window/HeldKeys.h"

#include <algorithm>

void THeldKeys::Press(std::uint16_t key, std::int64_t now) {
  // Dropping the old entry first keeps each key single.
  Release(key);
  if (FRate.Delay < 0) return;  // the system repeats no key
  FHeld.push_back({key, now + std::max(FRate.Delay, 1)});
}

void THeldKeys::Release(std::uint16_t key) {
  std::erase_if(FHeld, [key](const THeld& h) { return h.Key == key; });
}

bool THeldKeys::Holds(std::uint16_t key) const {
  return std::any_of(FHeld.begin(), FHeld.end(), [key](const THeld& h) { return h.Key == key; });
}

std::int64_t THeldKeys::NextDue() const {
  std::int64_t next = FHeld.front().Due;
  for (const THeld& h : FHeld) next = std::min(next, h.Due);
  return next;
}

std::vector<std::uint16_t> THeldKeys::Due(std::int64_t now) {
  std::vector<std::uint16_t> due;
  const int interval = std::max(FRate.Interval, 1);
  for (THeld& h : FHeld) {
    if (h.Due > now) continue;
    due.push_back(h.Key);
    h.Due += interval;
    // With Due 100, interval 30 and now 200, 130 is still past, so the next repeat is at 230.
    if (h.Due <= now) h.Due = now + interval;
  }
  return due;
}
