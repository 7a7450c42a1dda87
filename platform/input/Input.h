#pragma once
// The words of input that the backends and the controls share: the held
// modifiers, the mouse buttons and the pointer's pictures. The key codes are
// the virtual-key numbers of input/Keys.h.
#include <cstdint>

// Held modifiers, as a set of bits.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

enum class TCursor { crDefault, crHandPoint };
