#include "platform/os/Codepage.h"

#include <cstdint>

namespace {
// 0x80..0x9F; the five bytes Windows leaves undefined map to the C1 controls.
const char32_t High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                           0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

void PutUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}
}  // namespace

char32_t Cp1252Char(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? High[byte - 0x80] : char32_t(byte); }

std::string Cp1252ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char b : text) PutUtf8(out, Cp1252Char(b));
  return out;
}

namespace {
// One character of UTF-8 at text[i]: its code and length, or length 0 when the
// bytes there are no well-formed sequence (stray, cut short or overlong).
struct TUtf8Char {
  char32_t Code;
  std::size_t Length;
};
TUtf8Char DecodeUtf8(const std::string& text, std::size_t i) {
  const unsigned char b = std::uint8_t(text[i]);
  char32_t c;
  std::size_t n;
  if (b < 0x80) return {b, 1};
  if ((b & 0xE0) == 0xC0) c = b & 0x1F, n = 2;
  else if ((b & 0xF0) == 0xE0) c = b & 0x0F, n = 3;
  else if ((b & 0xF8) == 0xF0) c = b & 0x07, n = 4;
  else return {0, 0};
  if (i + n > text.size()) return {0, 0};
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char cb = std::uint8_t(text[i + k]);
    if ((cb & 0xC0) != 0x80) return {0, 0};
    c = c << 6 | (cb & 0x3F);
  }
  static const char32_t Smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < Smallest[n]) return {0, 0};
  return {c, n};
}

// The Windows-1252 byte of a character, or -1 when it has none; the C1
// controls of the five undefined bytes only with `controls`.
int Cp1252Byte(char32_t c, bool controls) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
  for (int k = 0; k < 32; ++k)
    if (High[k] == c && (controls || c > 0x9F)) return 0x80 + k;
  return -1;
}
}  // namespace

std::string Utf8ToCp1252(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const TUtf8Char c = DecodeUtf8(text, i);
    if (c.Length == 0) {  // a stray byte, or a sequence cut short or overlong
      ++i;
      continue;
    }
    i += c.Length;
    // Every byte 0x80..0x9F has its own character, the undefined five their C1
    // control, so each comes back as the byte it was.
    const int b = Cp1252Byte(c.Code, true);
    if (b >= 0) out += char(b);
  }
  return out;
}

std::string FileNameToCp1252(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    const TUtf8Char c = DecodeUtf8(name, i);
    if (c.Length == 0) {
      out += name[i++];
      continue;
    }
    i += c.Length;
    const int b = Cp1252Byte(c.Code, false);
    out += b >= 0 ? char(b) : '?';
  }
  return out;
}
