#include "platform/backend/sdl/Keymap.h"

#include <cstring>

namespace {
bool IsLetterPlace(int sc) { return sc >= 4 && sc <= 29; }
bool IsDigitRow(int sc) { return sc >= 30 && sc <= 39; }
bool IsNumericPad(int sc) { return sc >= 84 && sc <= 99; }

// Codes by place, scancodes 0-88 (0: none). Letters, digits, the keys around
// them as on a US keyboard, F1-F12, the navigation block, the pad's operators.
// clang-format off
constexpr std::uint16_t ByPlace[89] = {
    0, 0, 0, 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P',
    'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0',
    VK_RETURN, VK_ESCAPE, VK_BACK, VK_TAB, VK_SPACE,
    189, 187, 219, 221, 220, 0, 186, 222, 192, 188, 190, 191,  // - = [ ] \ (50: none) ; ' ` , . /
    VK_CAPITAL, VK_F1, VK_F1 + 1, VK_F1 + 2, VK_F1 + 3, VK_F1 + 4, VK_F1 + 5, VK_F1 + 6, VK_F1 + 7,
    VK_F1 + 8, VK_F1 + 9, VK_F1 + 10, VK_F1 + 11, VK_SNAPSHOT, VK_SCROLL, VK_PAUSE,
    VK_INSERT, VK_HOME, VK_PRIOR, VK_DELETE, VK_END, VK_NEXT, VK_RIGHT, VK_LEFT, VK_DOWN, VK_UP,
    VK_NUMLOCK, VK_DIVIDE, VK_MULTIPLY, VK_SUBTRACT, VK_ADD, VK_RETURN};
// The pad's 1-9, 0 and decimal point (scancodes 89-99), with NumLock and without.
constexpr std::uint16_t PadWithNumLock[11] = {97, 98, 99, 100, 101, 102, 103, 104, 105, 96, VK_DECIMAL};
constexpr std::uint16_t PadWithout[11] = {VK_END,  VK_DOWN, VK_NEXT,  VK_LEFT,   VK_CLEAR, VK_RIGHT,
                                          VK_HOME, VK_UP,   VK_PRIOR, VK_INSERT, VK_DELETE};
// Left and right Ctrl, Shift, Alt (scancodes 224-230; 227 is the left Windows key).
constexpr std::uint16_t Modifiers[7] = {VK_CONTROL, VK_SHIFT, VK_MENU, 0, VK_CONTROL, VK_SHIFT, VK_MENU};
// clang-format on

// The code of the US key that types C unshifted, and '+' (which has a code of
// its own on every layout); 0 for others.
std::uint16_t PunctuationCode(char c) {
  static const char symbols[] = "-=[]\\;'`,./+";
  static const std::uint16_t codes[] = {189, 187, 219, 221, 220, 186, 222, 192, 188, 190, 191, 187};
  const char* at = c ? std::strchr(symbols, c) : nullptr;
  return at ? codes[at - symbols] : 0;
}
}  // namespace

std::uint16_t ScancodeToVirtualKey(int sc, bool numLock) {
  if (sc >= 0 && sc < 89) return ByPlace[sc];
  if (sc >= 89 && sc <= 99) return (numLock ? PadWithNumLock : PadWithout)[sc - 89];
  if (sc >= 224 && sc <= 230) return Modifiers[sc - 224];
  return 0;
}

std::uint16_t VirtualKeyOf(int sc, TKeySymbol symbol, bool numLock) {
  if (IsDigitRow(sc) || IsNumericPad(sc)) return ScancodeToVirtualKey(sc, numLock);
  if (symbol.Kind == TKeySymbol::Letter) return std::uint16_t('A' + (symbol.Char - 'a'));
  if (IsLetterPlace(sc) && symbol.Kind == TKeySymbol::Symbol) return PunctuationCode(symbol.Char);
  return ScancodeToVirtualKey(sc, numLock);
}

TKeySymbol KeySymbolOfUnicode(std::uint32_t c) {
  if (c >= 'a' && c <= 'z') return {TKeySymbol::Letter, char(c)};
  if (c >= 'A' && c <= 'Z') return {TKeySymbol::Letter, char(c - 'A' + 'a')};
  if (c > ' ' && c < 0x7F) return {TKeySymbol::Symbol, char(c)};
  if (c < 0xA0) return {};  // controls, Space: keys that go by their place
  // Latin-1's letters, other than the multiplication and division signs.
  if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) return {TKeySymbol::OtherLetter, 0};
  // Latin-1's signs, general punctuation, currency, arrows and other symbols,
  // CJK punctuation.
  if (c < 0x100 || (c >= 0x2000 && c < 0x2C00) || (c >= 0x3000 && c < 0x3040)) return {TKeySymbol::Symbol, 0};
  return {TKeySymbol::OtherLetter, 0};
}

TKeySymbol KeySymbolOfKeycode(int keycode) {
  if (keycode <= 0 || (keycode & (1 << 30))) return {};
  return KeySymbolOfUnicode(std::uint32_t(keycode));
}

TKeySymbol KeySymbolOfKeysym(std::uint32_t keysym) {
  if (keysym < 0x100) return KeySymbolOfUnicode(keysym);                          // Latin-1, as Unicode
  if (keysym >= 0x1000000 && keysym <= 0x110FFFF) return KeySymbolOfUnicode(keysym - 0x1000000);
  if (keysym >= 0xFE50 && keysym <= 0xFE93) return {TKeySymbol::Symbol, 0};      // dead keys
  if (keysym >= 0x800 && keysym < 0xC00) return {TKeySymbol::Symbol, 0};         // technical, publishing
  if (keysym < 0x1000) return {TKeySymbol::OtherLetter, 0};  // Latin-2..4, Kana, Arabic, Cyrillic, Greek, ...
  return {};                                                  // function and modifier keys
}
