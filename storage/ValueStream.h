#pragma once
// The tagged value encoding of everything the game stores: each value is a tag
// byte and its bytes, one after the other, with no names and no lengths of blocks.
#include <array>
#include <cstdint>
#include <string>

#include "platform/os/Streams.h"

enum TValueTag : std::uint8_t {
  vaNull = 0x00,  // list end
  vaList = 0x01,  // list begin
  vaInt8 = 0x02,
  vaInt16 = 0x03,
  vaInt32 = 0x04,
  vaString = 0x06,     // one length byte, then the text
  vaLString = 0x0C,    // four length bytes, then the text
};

inline constexpr std::size_t ValueBufferSize = 4096;

// Appends values to a stream through a 4096-byte buffer. The stream belongs to
// the caller. Raises EWriteError "Stream write error" when the stream takes
// fewer bytes than a flush gives it.
class TValueWriter {
 public:
  explicit TValueWriter(TStream& stream) : FStream(stream) {}
  // Flushes what is left. Call Flush() first wherever a failure must be seen:
  // a destructor cannot report one.
  ~TValueWriter();
  TValueWriter(const TValueWriter&) = delete;
  TValueWriter& operator=(const TValueWriter&) = delete;

  void PutInteger(std::int32_t value);
  void PutString(const std::string& text);
  void PutListBegin() { PutByte(vaList); }
  void PutListEnd() { PutByte(vaNull); }
  void Flush();

 private:
  void PutByte(std::uint8_t b) { PutBytes(&b, 1); }
  void PutBytes(const void* data, std::size_t count);

  TStream& FStream;
  std::array<std::uint8_t, ValueBufferSize> FBuffer{};
  std::size_t FCount = 0;
};

// Takes values from a stream in the order they were written, reading ahead
// through a 4096-byte buffer. Raises EReadError "Invalid property value" for a
// value of the wrong kind and "Stream read error" when the stream runs out.
class TValueReader {
 public:
  explicit TValueReader(TStream& stream) : FStream(stream) {}
  // Gives back what was read ahead, so the next reader starts at the right byte.
  ~TValueReader();
  TValueReader(const TValueReader&) = delete;
  TValueReader& operator=(const TValueReader&) = delete;

  std::int32_t GetInteger();
  std::string GetString();
  // The same value, of which only the first `keep` bytes are kept: the rest is
  // stepped over without being read, however long the stored string is.
  std::string GetString(std::size_t keep);
  void ExpectListBegin() { ExpectTag(vaList); }
  void ExpectListEnd() { ExpectTag(vaNull); }
  bool AtListEnd();
  // Nothing is left to read; asks the stream where it stands, reading nothing.
  bool AtEnd() { return Remaining() <= 0; }
  void Flush();

 private:
  std::uint8_t GetByte();
  void GetBytes(void* data, std::size_t count);
  void SkipBytes(std::size_t count);
  void SeekOver(std::uint32_t count);
  std::uint32_t GetStringLength();
  std::int64_t Remaining();
  void ExpectTag(std::uint8_t tag);
  void SkipValue();
  [[noreturn]] static void InvalidValue();

  TStream& FStream;
  std::array<std::uint8_t, ValueBufferSize> FBuffer{};
  std::size_t FFill = 0;
  std::size_t FConsumed = 0;
};
