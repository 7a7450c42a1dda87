#pragma once
// Keys in SDL's numbering (USB scancodes, SDL keycodes) as virtual-key codes.
// Plain tables: no SDL header is needed to use or test them.
#include <cstdint>

#include "platform/ui/Keys.h"

// The virtual-key code of a key, as the settings file stores it; 0 for keys the
// game has no code for. SCANCODE is the key's place on the keyboard in the USB
// numbering (SDL's scancode), KEYCODE what the current layout puts on it (SDL's
// keycode: the unshifted character for keys that type one).
//
// Letters follow the layout: a key that types a letter a-z gives that letter's
// code wherever it lies, so the key labelled Z is 'Z' on a German keyboard too.
// Everything else comes from the place: the digit row is 48-57 whatever its
// symbols, the numeric pad gives digits with NumLock on and navigation keys
// with it off, and the keys around them keep the codes of a US keyboard. A code
// stored by one run must mean the same key in the next: this table is part of
// the file's format.
std::uint16_t VirtualKeyOf(int scancode, int keycode, bool numLock);

// The code by place alone (the layout's symbols left aside).
std::uint16_t ScancodeToVirtualKey(int scancode, bool numLock);
