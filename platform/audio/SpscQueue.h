#pragma once
// A fixed ring for one producer thread and one consumer thread, without a lock:
// each side writes only its own index, and reads the other's with acquire
// order. A push to a full ring fails at once rather than wait.
#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

template <class T, std::size_t N>
class TSpscQueue {
  static_assert(N >= 2 && (N & (N - 1)) == 0, "a power of two");

 public:
  // Producer's side.
  bool Push(const T& value) {
    const std::size_t head = FHead.load(std::memory_order_relaxed);
    if (head - FTail.load(std::memory_order_acquire) == N) return false;
    FSlots[head & (N - 1)] = value;
    FHead.store(head + 1, std::memory_order_release);
    return true;
  }
  // Consumer's side.
  std::optional<T> Pop() {
    const std::size_t tail = FTail.load(std::memory_order_relaxed);
    if (tail == FHead.load(std::memory_order_acquire)) return std::nullopt;
    T value = FSlots[tail & (N - 1)];
    FTail.store(tail + 1, std::memory_order_release);
    return value;
  }
  static constexpr std::size_t Capacity() { return N; }

 private:
  std::array<T, N> FSlots{};
  alignas(64) std::atomic<std::size_t> FHead{0};  // next slot to write
  alignas(64) std::atomic<std::size_t> FTail{0};  // next slot to read
};
