#!/usr/bin/env python3
"""Settings files for the real-window tests of both systems (tests/xwindow,
tests/wine): reads what a game saved, writes what a test starts with.

  settings_file.py position FILE            the window position: "left top"
  settings_file.py names FILE               the score table's names, one a line
  settings_file.py low-table FILE           ten scores of 1 point, default keys
  settings_file.py low-table FILE LEFT TOP  the same with a window position
  settings_file.py sixtile FILE             Sixtile chosen: the default keys and
                                            tables, the options block
  settings_file.py tables FILE              the names of each table, a line each:
                                            "PLU name ...", "SIX name ..."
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


def default_table(tag):
    def s(t): return bytes([6, len(t)]) + t
    def i(v): return bytes([2, v]) if v < 128 else bytes([3, v & 255, v >> 8])
    t = s(tag) + i(1) + i(0) + i(0) + i(0) + b'\x01' + s(b'[scores]')
    for p in range(10):
        score = 10000 - 1000 * p
        t += s(b'Quelp') + i(score) + i(score + sum(b'Quelp'))
    return t + b'\x00'


def sixtile(path):
    """The four blocks (default keys, no name, Plumbo's default table, a place
    on the screen), then the options block: the game type 1 and Sixtile's own
    default table."""
    def s(t): return bytes([6, len(t)]) + t
    def i(v): return bytes([2, v])
    f = b'\x01' + s(b'[players]') + s(b'') + b'\x00\x01' + s(b'[keys]')
    for label, code in [(b'[left]', 37), (b'[rotate]', 38), (b'[right]', 39), (b'[fastdown]', 40), (b'[drop]', 32)]:
        f += s(label) + i(code)
    f += b'\x00' + default_table(b'PLU')
    f += b'\x01' + s(b'[position]') + i(100) + i(100) + b'\x00'
    f += b'\x01' + s(b'[options]') + s(b'[gametype]') + i(1) + b'\x00' + default_table(b'SIX')
    open(path, 'wb').write(f)


def tables(path):
    d = open(path, 'rb').read()
    for tag in (b'PLU', b'SIX'):
        start = d.find(bytes([6, 3]) + tag)
        if start < 0:
            sys.exit(f'settings_file.py: no table {tag.decode()} in {path}')
        p = d.index(b'[scores]', start) + len(b'[scores]')
        found = []
        while d[p] == 6:
            n = d[p + 1]
            found.append(cp1252(d[p + 2:p + 2 + n]))
            p += 2 + n
            for _ in range(2):
                _, p = number(d, p)
        print(tag.decode(), ' '.join(found))


if __name__ == '__main__':
    what, path = sys.argv[1], sys.argv[2]
    if what == 'position':
        position(path)
    elif what == 'names':
        names(path)
    elif what == 'low-table':
        low_table(path, sys.argv[3:5] or None)
    elif what == 'sixtile':
        sixtile(path)
    elif what == 'tables':
        tables(path)
    else:
        sys.exit('settings_file.py: unknown command ' + what)
