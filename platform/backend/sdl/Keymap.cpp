#include "platform/backend/sdl/Keymap.h"

namespace {
bool IsDigitRow(int sc) { return sc >= 30 && sc <= 39; }
bool IsNumericPad(int sc) { return sc >= 84 && sc <= 99; }
}  // namespace

std::uint16_t VirtualKeyOf(int sc, int keycode, bool numLock) {
  // A letter key of a layout whose letters are not Latin (Cyrillic, Greek) keeps
  // the letter of its place, as on the original platform.
  if (!IsDigitRow(sc) && !IsNumericPad(sc) && keycode >= 'a' && keycode <= 'z')
    return std::uint16_t('A' + (keycode - 'a'));
  return ScancodeToVirtualKey(sc, numLock);
}

std::uint16_t ScancodeToVirtualKey(int sc, bool numLock) {
  if (sc >= 4 && sc <= 29) return std::uint16_t('A' + (sc - 4));    // letters
  if (sc >= 30 && sc <= 38) return std::uint16_t('1' + (sc - 30));   // digits 1..9
  if (sc == 39) return '0';
  if (sc >= 58 && sc <= 69) return std::uint16_t(VK_F1 + (sc - 58));  // F1..F12
  if (sc >= 89 && sc <= 99) {  // numeric pad 1..9, 0, decimal point
    static const std::uint16_t withNumLock[] = {97, 98, 99, 100, 101, 102, 103, 104, 105, 96, VK_DECIMAL};
    static const std::uint16_t withoutNumLock[] = {VK_END,  VK_DOWN, VK_NEXT, VK_LEFT,   VK_CLEAR, VK_RIGHT,
                                                   VK_HOME, VK_UP,   VK_PRIOR, VK_INSERT, VK_DELETE};
    return (numLock ? withNumLock : withoutNumLock)[sc - 89];
  }
  switch (sc) {
    case 40: return VK_RETURN;
    case 88: return VK_RETURN;  // the numeric pad's Enter
    case 41: return VK_ESCAPE;
    case 42: return VK_BACK;
    case 43: return VK_TAB;
    case 44: return VK_SPACE;
    case 45: return 189;  // - _
    case 46: return 187;  // = +
    case 47: return 219;  // [ {
    case 48: return 221;  // ] }
    case 49: return 220;  // backslash
    case 51: return 186;  // ; :
    case 52: return 222;  // ' "
    case 53: return 192;  // ` ~
    case 54: return 188;  // , <
    case 55: return 190;  // . >
    case 56: return 191;  // / ?
    case 57: return VK_CAPITAL;
    case 70: return VK_SNAPSHOT;
    case 71: return VK_SCROLL;
    case 72: return VK_PAUSE;
    case 73: return VK_INSERT;
    case 74: return VK_HOME;
    case 75: return VK_PRIOR;
    case 76: return VK_DELETE;
    case 77: return VK_END;
    case 78: return VK_NEXT;
    case 79: return VK_RIGHT;
    case 80: return VK_LEFT;
    case 81: return VK_DOWN;
    case 82: return VK_UP;
    case 83: return VK_NUMLOCK;
    case 84: return VK_DIVIDE;
    case 85: return VK_MULTIPLY;
    case 86: return VK_SUBTRACT;
    case 87: return VK_ADD;
    case 224: case 228: return VK_CONTROL;
    case 225: case 229: return VK_SHIFT;
    case 226: case 230: return VK_MENU;
    default: return 0;
  }
}
