#pragma once
// Keys in SDL's numbering (USB scancodes, SDL keycodes) and X11's (keysyms) as
// virtual-key codes. Plain tables: no SDL or X11 header is needed to use or
// test them.
#include <cstdint>

#include "platform/input/Keys.h"

// What a key types, unshifted, in the layout group in use.
struct TKeySymbol {
  enum TKind { Nothing, Letter, OtherLetter, Symbol };
  TKind Kind = Nothing;  // Nothing: no character (arrows, F keys, Enter, ...)
  char Char = 0;      // Letter: 'a'..'z'; Symbol: its ASCII character, 0 outside ASCII
};

// From a Unicode character (SDL's keycode of a key that types one).
TKeySymbol KeySymbolOfUnicode(std::uint32_t character);
// From SDL's keycode; a key that types nothing has bit 30 set.
TKeySymbol KeySymbolOfKeycode(int keycode);
// From an X11 keysym: Latin-1 and Unicode keysyms, the older national sets,
// dead keys.
TKeySymbol KeySymbolOfKeysym(std::uint32_t keysym);

// The virtual-key code of a key, as the settings file stores it; 0 for keys the
// game has no code for. SCANCODE is the key's place on the keyboard in the USB
// numbering (SDL's scancode), SYMBOL what the layout in use puts on it.
//
// Letters follow the layout: a key that types a letter a-z gives that letter's
// code wherever it lies, so the key labelled Z is 'Z' on a German keyboard too.
// A letter of another script (Cyrillic, Greek) keeps the letter of its place.
// Punctuation on a US letter place (Dvorak's comma where US has W) is never that
// letter: it takes the code of the punctuation key that types it on a US
// keyboard (',' is 188), or none. Everything else comes from the place: the
// digit row is 48-57 whatever its symbols, the numeric pad gives digits with
// NumLock on and navigation keys with it off, and the keys around them keep the
// codes of a US keyboard. A code stored by one run must mean the same key in
// the next: this table is part of the file's format.
std::uint16_t VirtualKeyOf(int scancode, TKeySymbol symbol, bool numLock);

// The state a press is looked up in: the layout group of the press's own state
// (X11's bits 13 and 14), no modifiers, so the symbol is the key's label.
inline constexpr unsigned GroupOnlyState(unsigned state) { return state & (3u << 13); }

// The code by place alone (the layout's symbols left aside).
std::uint16_t ScancodeToVirtualKey(int scancode, bool numLock);
