// Virtual-key codes of keys on other layouts than the US one, and the numeric
// pad with NumLock off and on. The codes are those of the original platform,
// which the settings file stores.
#include <gtest/gtest.h>

#include "platform/backend/sdl/Keymap.h"

namespace {

// SDL's keycode of a key that types no character: its scancode with bit 30 set.
constexpr int NoCharacter(int scancode) { return scancode | (1 << 30); }

struct LayoutCase {
  const char* what;
  int scancode;  // the place, as on a US keyboard (USB numbering)
  int keycode;   // what the layout puts there
  std::uint16_t vk;
};

TEST(KeysOnALayout, LettersFollowTheLayoutAndEverythingElseItsPlace) {
  const LayoutCase cases[] = {
      // German: Y and Z change places.
      {"de: key labelled Y (US Z place)", 29, 'y', 89},
      {"de: key labelled Z (US Y place)", 28, 'z', 90},
      {"de: key labelled A", 4, 'a', 65},
      {"de: digit row 1", 30, '1', 49},
      {"de: sharp s (US minus place)", 45, 0xDF, 189},
      {"de: u umlaut (US [ place)", 47, 0xFC, 219},
      {"de: o umlaut (US ; place)", 51, 0xF6, 186},
      {"de: plus (US ] place)", 48, '+', 221},
      {"de: circumflex (US ` place)", 53, '^', 192},
      // French: letters moved off the US letter places, symbols on the digit row.
      {"fr: key labelled Q (US A place)", 4, 'q', 81},
      {"fr: key labelled A (US Q place)", 20, 'a', 65},
      {"fr: key labelled M (US ; place)", 51, 'm', 77},
      {"fr: ampersand on the digit row keeps 1", 30, '&', 49},
      {"fr: e acute on the digit row keeps 2", 31, 0xE9, 50},
      {"fr: a grave on the digit row keeps 0", 39, 0xE0, 48},
      // Dvorak: a letter where the US keyboard has punctuation.
      {"dvorak: key labelled Z (US / place)", 56, 'z', 90},
      {"dvorak: key labelled S (US ; place)", 51, 's', 83},
      // Russian: a letter that is not Latin keeps the letter of its place.
      {"ru: key labelled short i (US Q place)", 20, 0x439, 81},
      {"ru: key labelled ya (US Z place)", 29, 0x44F, 90},
      // Keys without a character.
      {"Left arrow", 80, NoCharacter(80), 37},
      {"F5", 62, NoCharacter(62), 116},
      {"Return", 40, '\r', 13},
      {"Space", 44, ' ', 32},
      {"Escape", 41, 27, 27},
      {"left Shift", 225, NoCharacter(225), 16},
      {"unknown key", 200, NoCharacter(200), 0},
  };
  for (const LayoutCase& c : cases) EXPECT_EQ(VirtualKeyOf(c.scancode, c.keycode, false), c.vk) << c.what;
}

TEST(KeysOnALayout, ALetterKeyIgnoresNumLock) {
  EXPECT_EQ(VirtualKeyOf(28, 'z', true), 90);
  EXPECT_EQ(VirtualKeyOf(29, 'y', true), 89);
}

// The eleven keys of the numeric pad that change with NumLock: 1-9, 0 and the
// decimal point, scancodes 89 to 99.
struct PadCase {
  const char* label;
  int scancode;
  std::uint16_t withNumLock;     // VK_NUMPAD0..9 (96..105), VK_DECIMAL (110)
  std::uint16_t withoutNumLock;  // the navigation key printed under the digit
};

class NumericPad : public ::testing::TestWithParam<PadCase> {};

TEST_P(NumericPad, GivesItsDigitWithNumLockAndItsNavigationKeyWithout) {
  const PadCase& c = GetParam();
  EXPECT_EQ(VirtualKeyOf(c.scancode, NoCharacter(c.scancode), true), c.withNumLock) << c.label;
  EXPECT_EQ(VirtualKeyOf(c.scancode, NoCharacter(c.scancode), false), c.withoutNumLock) << c.label;
  // The same by place alone: no layout changes the pad.
  EXPECT_EQ(ScancodeToVirtualKey(c.scancode, true), c.withNumLock) << c.label;
  EXPECT_EQ(ScancodeToVirtualKey(c.scancode, false), c.withoutNumLock) << c.label;
}

INSTANTIATE_TEST_SUITE_P(ElevenKeys, NumericPad,
                         ::testing::Values(PadCase{"1 / End", 89, 97, 35}, PadCase{"2 / Down", 90, 98, 40},
                                           PadCase{"3 / Page Down", 91, 99, 34}, PadCase{"4 / Left", 92, 100, 37},
                                           PadCase{"5 / Clear", 93, 101, 12}, PadCase{"6 / Right", 94, 102, 39},
                                           PadCase{"7 / Home", 95, 103, 36}, PadCase{"8 / Up", 96, 104, 38},
                                           PadCase{"9 / Page Up", 97, 105, 33}, PadCase{"0 / Insert", 98, 96, 45},
                                           PadCase{". / Delete", 99, 110, 46}));

TEST(KeysOnALayout, PadKeysThatDoNotChangeWithNumLock) {
  struct Case {
    int scancode;
    std::uint16_t vk;
  };
  const Case cases[] = {{84, 111}, {85, 106}, {86, 109}, {87, 107}, {88, 13}};  // / * - + Enter
  for (const Case& c : cases)
    for (bool numLock : {false, true})
      EXPECT_EQ(VirtualKeyOf(c.scancode, NoCharacter(c.scancode), numLock), c.vk) << c.scancode << " " << numLock;
}

}  // namespace
