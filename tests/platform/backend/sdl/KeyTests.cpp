// Virtual-key codes of keys by their place on a US keyboard and on other
// layouts, and the numeric pad with NumLock off and on. The codes are those of
// the original platform, which the settings file stores.
#include <gtest/gtest.h>

#include "platform/backend/sdl/Keymap.h"

namespace {

TEST(Keys, ScancodesMapToTheVirtualKeyCodesTheSettingsFileStores) {
  struct Case {
    int scancode;
    bool numLock;
    std::uint16_t vk;
  };
  const Case cases[] = {
      {4, false, 'A'},    {29, false, 'Z'},   {30, false, '1'},   {39, false, '0'},   {40, false, VK_RETURN},
      {88, true, VK_RETURN}, {41, false, VK_ESCAPE}, {44, false, VK_SPACE}, {42, false, VK_BACK},
      {43, false, VK_TAB}, {80, false, VK_LEFT}, {82, false, VK_UP}, {79, false, VK_RIGHT}, {81, false, VK_DOWN},
      {73, false, VK_INSERT}, {76, false, VK_DELETE}, {74, false, VK_HOME}, {77, false, VK_END},
      {75, false, VK_PRIOR}, {78, false, VK_NEXT}, {58, false, VK_F1}, {62, false, VK_F5},
      {98, true, 96},     {89, true, 97},     {97, true, 105},    {99, true, 110},    {84, true, 111},
      {85, true, 106},    {86, true, 109},    {87, true, 107},    {92, false, VK_LEFT}, {98, false, VK_INSERT},
      {90, false, VK_DOWN}, {93, false, VK_CLEAR}, {84, false, 111}, {225, false, VK_SHIFT}, {200, false, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ScancodeToVirtualKey(c.scancode, c.numLock), c.vk) << c.scancode;
}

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
  for (const LayoutCase& c : cases) EXPECT_EQ(VirtualKeyOf(c.scancode, KeySymbolOfKeycode(c.keycode), false), c.vk) << c.what;
}

TEST(KeysOnALayout, ALetterKeyIgnoresNumLock) {
  EXPECT_EQ(VirtualKeyOf(28, KeySymbolOfKeycode('z'), true), 90);
  EXPECT_EQ(VirtualKeyOf(29, KeySymbolOfKeycode('y'), true), 89);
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
  EXPECT_EQ(VirtualKeyOf(c.scancode, KeySymbolOfKeycode(NoCharacter(c.scancode)), true), c.withNumLock) << c.label;
  EXPECT_EQ(VirtualKeyOf(c.scancode, KeySymbolOfKeycode(NoCharacter(c.scancode)), false), c.withoutNumLock) << c.label;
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
      EXPECT_EQ(VirtualKeyOf(c.scancode, KeySymbolOfKeycode(NoCharacter(c.scancode)), numLock), c.vk) << c.scancode << " " << numLock;
}

// The layout group in use, as X11 reports it for each key press: keysyms.
struct KeysymCase {
  const char* what;
  int scancode;          // the place, as on a US keyboard
  std::uint32_t keysym;  // what the group in use puts there, unshifted
  std::uint16_t vk;
};

TEST(KeysOnALayout, KeysymsOfTheGroupInUse) {
  const KeysymCase cases[] = {
      {"de: key labelled Z (US Y place)", 28, 0x7A, 'Z'},
      {"de: key labelled Y (US Z place)", 29, 0x79, 'Y'},
      {"de: a umlaut (US ' place)", 52, 0xE4, 222},
      {"de: minus (US / place) keeps its place", 56, 0x2D, 191},
      {"de: dead circumflex (US ` place)", 53, 0xFE52, 192},
      {"fr: key labelled M (US ; place)", 51, 0x6D, 'M'},
      {"fr: comma (US M place) is the comma key", 16, 0x2C, 188},
      {"fr: semicolon (US , place) keeps its place", 54, 0x3B, 188},
      {"fr: a grave (digit row 0)", 39, 0xE0, '0'},
      {"dvorak: apostrophe (US Q place)", 20, 0x27, 222},
      {"dvorak: comma (US W place)", 26, 0x2C, 188},
      {"dvorak: period (US E place)", 8, 0x2E, 190},
      {"dvorak: semicolon (US Z place)", 29, 0x3B, 186},
      {"dvorak: W (US , place)", 54, 0x77, 'W'},
      {"dvorak: Z (US / place)", 56, 0x7A, 'Z'},
      {"ru: short i (US Q place)", 20, 0x6CA, 'Q'},
      {"ru: ya (US Z place)", 29, 0x6D1, 'Z'},
      {"ru: ha (US [ place)", 47, 0x6C8, 219},
      {"ru: period (US / place)", 56, 0x2E, 191},
      {"ru: short i as a Unicode keysym", 20, 0x1000439, 'Q'},
      {"el: alpha (US A place)", 4, 0x7E1, 'A'},
      {"he: shin (US A place)", 4, 0xCF9, 'A'},
      {"he: qof (US E place)", 8, 0xCF7, 'E'},
      {"th: fo fan (US A place)", 4, 0xDBF, 'A'},
      {"th: mai han-akat (US Y place)", 28, 0xDD1, 'Y'},
      {"ko: mieum (US A place)", 4, 0xEB1, 'A'},
      {"ko: eu (US M place)", 16, 0xED3, 'M'},
      {"a euro sign on a letter place is no letter", 8, 0x10020AC, 0},
      {"a dead key on a letter place is no letter", 16, 0xFE51, 0},
      {"Return", 40, 0xFF0D, VK_RETURN},
      {"left Shift", 225, 0xFFE1, VK_SHIFT},
      {"pad 4 without NumLock", 92, 0xFF96, VK_LEFT},
  };
  for (const KeysymCase& c : cases) EXPECT_EQ(VirtualKeyOf(c.scancode, KeySymbolOfKeysym(c.keysym), false), c.vk) << c.what;
}

// Wherever a layout puts punctuation or a digit on a US letter place, that key
// plays no letter binding: it must not fall back to the letter of its place.
TEST(KeysOnALayout, PunctuationAndDigitsOnLetterPlacesAreNeverLetters) {
  for (int place = 4; place <= 29; ++place)
    for (char c = '!'; c < 0x7F; ++c) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) continue;
      for (const TKeySymbol symbol : {KeySymbolOfKeysym(std::uint8_t(c)), KeySymbolOfKeycode(c)}) {
        const std::uint16_t vk = VirtualKeyOf(place, symbol, false);
        EXPECT_FALSE(vk >= 'A' && vk <= 'Z') << "'" << c << "' at place " << place << " plays " << char(vk);
      }
    }
}

// No two keys of a layout may give the same letter: a letter key gives its own
// letter, every other key on a letter place none.
TEST(KeysOnALayout, DvorakHasEachLetterOnceAndNoneOnItsPunctuation) {
  // The unshifted symbols of the US Dvorak layout on US places A..Z (scancodes 4..29).
  const char* dvorak = "axje.uidchtnmbrl'poygk,qf;";
  int seen[26] = {};
  for (int place = 4; place <= 29; ++place) {
    const char c = dvorak[place - 4];
    const std::uint16_t vk = VirtualKeyOf(place, KeySymbolOfKeysym(std::uint8_t(c)), false);
    if (c >= 'a' && c <= 'z') {
      EXPECT_EQ(vk, 'A' + (c - 'a')) << c;
      ++seen[vk - 'A'];
    } else {
      EXPECT_FALSE(vk >= 'A' && vk <= 'Z') << c;
    }
  }
  // Dvorak's s, v, w, z lie on US punctuation places.
  for (const auto& [place, c] : {std::pair{51, 's'}, std::pair{55, 'v'}, std::pair{54, 'w'}, std::pair{56, 'z'}})
    ++seen[VirtualKeyOf(place, KeySymbolOfKeysym(std::uint8_t(c)), false) - 'A'];
  for (int i = 0; i < 26; ++i) EXPECT_EQ(seen[i], 1) << char('A' + i);
}

TEST(KeySymbols, KindsOfKeysyms) {
  const struct {
    std::uint32_t keysym;
    TKeySymbol::TKind kind;
    char c;
  } cases[] = {
      {0x61, TKeySymbol::Letter, 'a'},          {0x41, TKeySymbol::Letter, 'a'},
      {0x5A, TKeySymbol::Letter, 'z'},          {0x2C, TKeySymbol::Symbol, ','},
      {0x31, TKeySymbol::Symbol, '1'},          {0xE4, TKeySymbol::OtherLetter, 0},
      {0xD7, TKeySymbol::Symbol, 0},            {0xB2, TKeySymbol::Symbol, 0},
      {0x6CA, TKeySymbol::OtherLetter, 0},      {0x1000439, TKeySymbol::OtherLetter, 0},
      {0xCE0, TKeySymbol::OtherLetter, 0},      {0xDA1, TKeySymbol::OtherLetter, 0},
      {0xEBF, TKeySymbol::OtherLetter, 0},      {0x8A4, TKeySymbol::Symbol, 0},
      {0x1000061, TKeySymbol::Letter, 'a'},       {0x10020AC, TKeySymbol::Symbol, 0},
      {0xFE50, TKeySymbol::Symbol, 0},          {0xFF0D, TKeySymbol::Nothing, 0},
      {0xFFBE, TKeySymbol::Nothing, 0},            {0x20, TKeySymbol::Nothing, 0},
  };
  for (const auto& c : cases) {
    const TKeySymbol s = KeySymbolOfKeysym(c.keysym);
    EXPECT_EQ(s.Kind, c.kind) << std::hex << c.keysym;
    EXPECT_EQ(s.Char, c.c) << std::hex << c.keysym;
  }
}

// Each press is looked up in the layout group its own state names (X11 keeps
// the group in bits 13 and 14), with no modifier: the key's label.
TEST(KeySymbols, APressIsLookedUpInTheGroupOfItsState) {
  const unsigned shift = 1, lock = 2, control = 4, numLock = 0x10, button1 = 0x100;
  const struct {
    unsigned state, lookup;
  } cases[] = {
      {0, 0},
      {1u << 13, 1u << 13},                                  // group 1
      {2u << 13, 2u << 13},                                  // group 2
      {3u << 13, 3u << 13},                                  // group 3
      {(1u << 13) | shift | numLock, 1u << 13},              // modifiers dropped, the group kept
      {shift | lock | control | numLock | button1, 0},       // group 0 however many modifiers
      {(2u << 13) | control | button1, 2u << 13},
  };
  for (const auto& c : cases) EXPECT_EQ(GroupOnlyState(c.state), c.lookup) << std::hex << c.state;
}

}  // namespace
