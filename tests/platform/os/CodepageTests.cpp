// The Western code page both ways, and the game's lines on standard error.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/os/Codepage.h"
#include "platform/os/Errors.h"
#include "platform/os/System.h"

namespace {

// The characters of 0x80..0x9F as Windows-1252 defines them; the five bytes it
// leaves undefined stand for the C1 controls of the same number.
TEST(Codepage, EveryHighByteHasItsOwnCharacterBothWays) {
  const char32_t table[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
  };
  const auto utf8 = [](char32_t c) {
    std::string s;
    if (c < 0x800) {
      s += char(0xC0 | c >> 6);
    } else {
      s += char(0xE0 | c >> 12);
      s += char(0x80 | (c >> 6 & 0x3F));
    }
    s += char(0x80 | (c & 0x3F));
    return s;
  };
  for (int b = 0x80; b <= 0x9F; ++b) {
    const char32_t c = table[b - 0x80];
    const std::string byte(1, char(b));
    EXPECT_EQ(Cp1252Char(static_cast<unsigned char>(b)), c) << std::hex << b;
    EXPECT_EQ(Cp1252ToUtf8(byte), utf8(c)) << std::hex << b;
    EXPECT_EQ(Utf8ToCp1252(utf8(c)), byte) << std::hex << b;
  }
  // The C1 control in the euro's place has no byte.
  EXPECT_EQ(Utf8ToCp1252("\xC2\x80"), "");
}

TEST(Codepage, GameTextRoundTripsAndUnknownCharactersAreDropped) {
  EXPECT_EQ(Cp1252ToUtf8("Z\xFCrich \x80"), "Z\xC3\xBCrich \xE2\x82\xAC");
  EXPECT_EQ(Utf8ToCp1252("Z\xC3\xBCrich \xE2\x82\xAC"), "Z\xFCrich \x80");
  EXPECT_EQ(Utf8ToCp1252("a\xE4\xB8\xAD" "b\xF0\x9F\x98\x80" "c"), "abc");  // CJK and emoji have no byte
  EXPECT_EQ(Utf8ToCp1252("x\xC3"), "x");  // a cut sequence
  EXPECT_EQ(Utf8ToCp1252("a\xC0\xAF" "b"), "ab");  // an overlong '/' is no character
}

TEST(Codepage, FileNamesKeepTheirShapeInWesternText) {
  const struct {
    const char* utf8;
    const char* shown;
  } cases[] = {
      {"/home/ann/games/plumbo.cfg", "/home/ann/games/plumbo.cfg"},
      {"/sp\xC3\xA4\xC3\x9F/", "/sp\xE4\xDF/"},                       // in Western text
      {"\xE2\x82\xAC\xC5\x93", "\x80\x9C"},                           // euro, oe: the 0x80 row
      {"/\xD0\xB8\xD0\xB3\xD1\x80\xD1\x8B/", "/????" "/"},           // Cyrillic: one mark each
      {"a\xF0\x9F\x98\x80" "b", "a?b"},                               // four bytes, one character
      {"caf\xE9", "caf\xE9"},                                          // a Latin-1 name: its bytes
      {"x\xC3", "x\xC3"},                                              // cut short: the byte as it is
      {"\xC0\xAF", "\xC0\xAF"},                                        // overlong '/': no character
  };
  for (const auto& c : cases) EXPECT_EQ(FileNameToCp1252(c.utf8), c.shown) << c.utf8;
}

// Standard error is the terminal's UTF-8, a line for each line of the message:
// the game's own Western text converted, an error's UTF-8 text as it is.
TEST(Console, ErrorsReachTheTerminalInUtf8ALineEach) {
  const struct {
    const char* name;
    std::function<void()> write;
    const char* expected;
  } cases[] = {
      {"western text", [] { ConsoleError(std::string("Z\xFCrich\rnot saved")); },
       "plumbo: Z\xC3\xBCrich\nplumbo: not saved\n"},
      {"an error with a name in full",
       [] { ConsoleError(EFCreateError("Cannot create file /????\rNo", "Cannot create file /\xD0\xB8\xD0\xB3\rNo")); },
       "plumbo: Cannot create file /\xD0\xB8\xD0\xB3\nplumbo: No\n"},
      {"an error of Western text alone", [] { ConsoleError(EReadError("\x80 read")); },
       "plumbo: \xE2\x82\xAC read\n"},
      {"the system's error", [] { ConsoleError(std::runtime_error("plain")); }, "plumbo: plain\n"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    c.write();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected) << c.name;
  }
}

}  // namespace
