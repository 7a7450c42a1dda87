// The stream over bytes in memory: the same on every system.
#include <algorithm>
#include <cstring>

#include "platform/os/Streams.h"

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  // A position past the end makes the remainder negative, which counts as 0: with 10 bytes, asking
  // for 5 at position 8 gives 2, at position 12 none.
  const std::int64_t n = std::clamp<std::int64_t>(Size() - FPosition, 0, std::max<std::int64_t>(count, 0));
  if (n > 0) std::memcpy(buffer, FBytes.data() + FPosition, std::size_t(n));
  FPosition += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  // Only growth past the old end resizes; a gap left by seeking beyond it becomes zeros.
  if (FPosition + count > Size()) FBytes.resize(std::size_t(FPosition + count));
  std::memcpy(FBytes.data() + FPosition, buffer, std::size_t(count));
  FPosition += count;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const std::int64_t base = origin == TSeekOrigin::soBeginning ? 0
                            : origin == TSeekOrigin::soCurrent ? FPosition
                                                               : Size();
  // Held at 0 but not at the end.
  FPosition = std::max<std::int64_t>(base + offset, 0);
  return FPosition;
}
