#pragma once
// Streams and byte helpers for the storage tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/Streams.h"

using Bytes = std::vector<std::uint8_t>;

inline Bytes B(std::initializer_list<int> v) {
  Bytes out;
  for (int b : v) out.push_back(std::uint8_t(b));
  return out;
}
inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Bytes as hex pairs ("0C 03 61"), naming a case in a failure message.
inline std::string Hex(const Bytes& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out = bytes.empty() ? "no bytes" : "";
  for (std::uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// A short string value: tag 06, length, text.
inline Bytes Str(const std::string& s) { return B({6, int(s.size())}) + Text(s); }

// A memory stream that counts the calls made on it, and can refuse to take
// more than a set number of bytes, as a full disk would.
class TCountingStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  std::int64_t Read(void* buffer, std::int64_t count) override {
    ++Reads;
    return TMemoryStream::Read(buffer, count);
  }
  std::int64_t Write(const void* buffer, std::int64_t count) override {
    ++Writes;
    const std::int64_t room = WriteLimit < 0 ? count : std::max<std::int64_t>(0, WriteLimit - Size());
    return TMemoryStream::Write(buffer, std::min(count, room));
  }
  int Reads = 0, Writes = 0;
  std::int64_t WriteLimit = -1;
};

// Runs f and expects it to raise E with exactly this message.
template <class E>
void ExpectError(const std::function<void()>& f, const std::string& message) {
  try {
    f();
    ADD_FAILURE() << "no error, expected " << message;
  } catch (const E& e) {
    EXPECT_EQ(e.Message(), message);
  }
}
