#!/usr/bin/env python3
"""Settings files for the real-window tests of both systems (tests/xwindow,
tests/wine): reads what a game saved, writes what a test starts with.

  settings_file.py position FILE            the window position: "left top"
  settings_file.py names FILE               the score table's names, one a line
  settings_file.py low-table FILE           ten scores of 1 point, default keys
  settings_file.py low-table FILE LEFT TOP  the same with a window position
"""
import sys

# Windows-1252 as the game reads it: the five bytes it leaves undefined stand
# for the C1 controls of the same number.
UNDEFINED = (0x81, 0x8D, 0x8F, 0x90, 0x9D)


def cp1252(data):
    return ''.join(chr(b) if b in UNDEFINED else bytes([b]).decode('cp1252') for b in data)


def number(d, p):
    """The integer at p and where the next value starts."""
    size = {2: 1, 3: 2, 4: 4}[d[p]]
    return int.from_bytes(d[p + 1:p + 1 + size], 'little', signed=True), p + 1 + size


def position(path):
    d = open(path, 'rb').read()
    p = d.rindex(b'[position]') + len(b'[position]')
    top, p = number(d, p)
    left, p = number(d, p)
    print(left, top)


def names(path):
    d = open(path, 'rb').read()
    p = d.index(b'[scores]') + len(b'[scores]')
    while d[p] == 6:
        n = d[p + 1]
        print(cp1252(d[p + 2:p + 2 + n]))
        p += 2 + n
        for _ in range(2):  # the score and its check value
            _, p = number(d, p)


def low_table(path, at=None):
    def s(t): return bytes([6, len(t)]) + t
    def i(v): return bytes([2, v]) if v < 128 else bytes([3, v & 255, v >> 8])
    f = b'\x01' + s(b'[players]') + s(b'') + b'\x00\x01' + s(b'[keys]')
    for label, code in [(b'[left]', 37), (b'[rotate]', 38), (b'[right]', 39), (b'[fastdown]', 40), (b'[drop]', 32)]:
        f += s(label) + i(code)
    f += b'\x00' + s(b'PLU') + i(1) + i(0) + i(0) + i(0) + b'\x01' + s(b'[scores]')
    for _ in range(10):
        f += s(b'Low') + i(1) + i(1 + ord('L') + ord('o') + ord('w'))
    f += b'\x00'
    if at:
        def i32(v): return bytes([4]) + v.to_bytes(4, 'little', signed=True)
        left, top = int(at[0]), int(at[1])
        f += b'\x01' + s(b'[position]') + i32(top) + i32(left) + b'\x00'
    open(path, 'wb').write(f)


if __name__ == '__main__':
    what, path = sys.argv[1], sys.argv[2]
    if what == 'position':
        position(path)
    elif what == 'names':
        names(path)
    elif what == 'low-table':
        low_table(path, sys.argv[3:5] or None)
    else:
        sys.exit('settings_file.py: unknown command ' + what)
