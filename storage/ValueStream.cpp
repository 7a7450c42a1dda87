#include "storage/ValueStream.h"

#include <algorithm>
#include <cstring>

#include "platform/os/Errors.h"

namespace {
const char* const InvalidPropertyValue = "Invalid property value";
const char* const StreamReadError = "Stream read error";
const char* const StreamWriteError = "Stream write error";

void PutLE(std::uint8_t* out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = std::uint8_t(v >> (8 * i));
}
}  // namespace

// ---- writer ----

TValueWriter::~TValueWriter() {
  try {
    Flush();
  } catch (const Exception&) {
    // Only reached while another error unwinds; that one is reported.
  }
}

void TValueWriter::PutBytes(const void* data, std::size_t count) {
  auto* p = static_cast<const std::uint8_t*>(data);
  while (count > 0) {
    const std::size_t n = std::min(count, FBuffer.size() - FCount);
    std::memcpy(FBuffer.data() + FCount, p, n);
    FCount += n;
    p += n;
    count -= n;
    if (FCount == FBuffer.size()) Flush();
  }
}

void TValueWriter::PutInteger(std::int32_t value) {
  std::uint8_t out[5];
  int size;
  if (value >= -128 && value <= 127) {
    out[0] = vaInt8, size = 1;
  } else if (value >= -32768 && value <= 32767) {
    out[0] = vaInt16, size = 2;
  } else {
    out[0] = vaInt32, size = 4;
  }
  PutLE(out + 1, std::uint32_t(value), size);
  PutBytes(out, std::size_t(size) + 1);
}

void TValueWriter::PutString(const std::string& text) {
  std::uint8_t head[5];
  if (text.size() <= 255) {
    head[0] = vaString;
    head[1] = std::uint8_t(text.size());
    PutBytes(head, 2);
  } else {
    head[0] = vaLString;
    PutLE(head + 1, std::uint32_t(text.size()), 4);
    PutBytes(head, 5);
  }
  PutBytes(text.data(), text.size());
}

void TValueWriter::Flush() {
  if (FCount == 0) return;
  const auto count = std::int64_t(FCount);
  FCount = 0;
  if (FStream.Write(FBuffer.data(), count) != count) throw EWriteError(StreamWriteError);
}

// ---- reader ----

TValueReader::~TValueReader() { Flush(); }

void TValueReader::Flush() {
  if (FFill > FConsumed) FStream.Seek(-std::int64_t(FFill - FConsumed), TSeekOrigin::soCurrent);
  FFill = FConsumed = 0;
}

void TValueReader::InvalidValue() { throw EReadError(InvalidPropertyValue); }

std::uint8_t TValueReader::GetByte() {
  if (FConsumed == FFill) {
    const std::int64_t n = FStream.Read(FBuffer.data(), std::int64_t(FBuffer.size()));
    if (n <= 0) throw EReadError(StreamReadError);
    FFill = std::size_t(n);
    FConsumed = 0;
  }
  return FBuffer[FConsumed++];
}

void TValueReader::GetBytes(void* data, std::size_t count) {
  auto* p = static_cast<std::uint8_t*>(data);
  while (count > 0) {
    if (FConsumed == FFill) {
      *p++ = GetByte();  // refills, or raises at the end of the stream
      --count;
      continue;
    }
    const std::size_t n = std::min(count, FFill - FConsumed);
    std::memcpy(p, FBuffer.data() + FConsumed, n);
    FConsumed += n;
    p += n;
    count -= n;
  }
}

void TValueReader::SkipBytes(std::size_t count) {
  while (count > 0) {
    if (FConsumed == FFill) {
      GetByte();
      --count;
      continue;
    }
    const std::size_t n = std::min(count, FFill - FConsumed);
    FConsumed += n;
    count -= n;
  }
}

std::int64_t TValueReader::Remaining() {
  const std::int64_t pos = FStream.Position();
  return std::int64_t(FFill - FConsumed) + std::max<std::int64_t>(FStream.Size() - pos, 0);
}

std::int32_t TValueReader::GetInteger() {
  std::uint8_t bytes[4] = {};
  switch (GetByte()) {
    case vaInt8:
      GetBytes(bytes, 1);
      return std::int8_t(bytes[0]);
    case vaInt16:
      GetBytes(bytes, 2);
      return std::int16_t(bytes[0] | bytes[1] << 8);
    case vaInt32:
      GetBytes(bytes, 4);
      return std::int32_t(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                          std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
    default:
      InvalidValue();
  }
}

std::uint32_t TValueReader::GetStringLength() {
  switch (GetByte()) {
    case vaString:
      return GetByte();
    case vaLString: {
      std::uint8_t b[4];
      GetBytes(b, 4);
      const std::uint32_t length = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                                   std::uint32_t(b[3]) << 24;
      // A length from the file is believed only as far as the file goes.
      if (length & 0x80000000u || std::int64_t(length) > Remaining()) throw EReadError(StreamReadError);
      return length;
    }
    default:
      InvalidValue();
  }
}

std::string TValueReader::GetString() {
  std::string text(GetStringLength(), '\0');
  GetBytes(text.data(), text.size());
  return text;
}

std::string TValueReader::GetString(std::size_t keep) {
  const std::uint32_t length = GetStringLength();
  std::string text(std::min<std::size_t>(length, keep), '\0');
  GetBytes(text.data(), text.size());
  SeekOver(std::uint32_t(length - text.size()));
  return text;
}

// Steps over bytes the file was found to hold: what the buffer has is passed
// by, the rest skipped on the stream itself.
void TValueReader::SeekOver(std::uint32_t count) {
  const std::size_t buffered = std::min<std::size_t>(count, FFill - FConsumed);
  FConsumed += buffered;
  const std::int64_t rest = std::int64_t(count) - std::int64_t(buffered);
  if (rest == 0) return;
  const std::int64_t from = FStream.Position();
  if (FStream.Seek(rest, TSeekOrigin::soCurrent) != from + rest || from + rest > FStream.Size())
    throw EReadError(StreamReadError);
}

bool TValueReader::AtListEnd() {
  const std::uint8_t tag = GetByte();
  --FConsumed;  // GetByte leaves the byte in the buffer
  return tag == vaNull;
}

void TValueReader::ExpectTag(std::uint8_t tag) {
  if (GetByte() == tag) return;
  --FConsumed;
  SkipValue();
  InvalidValue();
}

// Steps over the value that starts at the next tag. A list is stepped over up
// to its matching end; counting depth instead of recursing keeps a file of
// nothing but list tags from exhausting the stack.
void TValueReader::SkipValue() {
  std::int64_t depth = 0;
  do {
    switch (GetByte()) {
      case vaNull: --depth; break;
      case vaList: ++depth; break;
      case vaInt8: SkipBytes(1); break;
      case vaInt16: SkipBytes(2); break;
      case vaInt32: SkipBytes(4); break;
      case vaString: SkipBytes(GetByte()); break;
      default: break;  // a long string, or a tag never written: the tag alone
    }
  } while (depth > 0);
}
