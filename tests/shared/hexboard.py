#!/usr/bin/env python3
"""Reads Sixtile's board and preview off a screenshot, pixel by pixel.

  hexboard.py board SHOT.png X Y    the bucket's 160 x 401 pixels from (X, Y):
                                    28 lines of 13 characters, '.' an empty cell,
                                    0-6 a piece's hexagon
  hexboard.py preview SHOT.png X Y  the preview's 64 x 64 pixels: the piece
                                    whose hexagons it shows and the margins
                                    around them: "piece left right top bottom"

Fails (exit 1) where a pixel is not what the hexagons' geometry puts there:
a cell that is neither the empty cell (a dim outline round black) nor a
piece's raised hexagon (a light and a dark band 2 pixels wide round its base
colour), or anything but black between and beside the cells.
"""
import subprocess
import sys

COLS, ROWS, W, H = 13, 28, 16, 14
# Each slanted side steps in by these many pixels over the rows of a half.
STEP = [4, 3, 3, 2, 1, 1, 0]
SPANS = [(s, 15 - s) for s in STEP] + [(s, 15 - s) for s in reversed(STEP)]
# Light band, base and dark band of the seven pieces.
PIECES = [((0, 255, 0), (0, 175, 0), (0, 80, 0)), ((0, 0, 255), (0, 0, 175), (0, 0, 80)),
          ((255, 0, 0), (175, 0, 0), (80, 0, 0)), ((255, 0, 255), (175, 0, 175), (80, 0, 80)),
          ((0, 255, 255), (0, 175, 175), (0, 80, 80)), ((255, 255, 0), (175, 175, 0), (80, 80, 0)),
          ((255, 127, 0), (175, 80, 0), (80, 47, 0))]
EDGE, BLACK = (48, 48, 48), (0, 0, 0)


def inside(x, y):
    return 0 <= y < H and SPANS[y][0] <= x <= SPANS[y][1]


def near_edge(x, y, width):
    return any(not inside(x + dx, y + dy) for dx in range(-width, width + 1) for dy in range(-width, width + 1))


def read(shot, x, y, w, h):
    raw = subprocess.run(['convert', shot, '-crop', f'{w}x{h}+{x}+{y}', '+repage', '-depth', '8', 'rgb:-'],
                         check=True, capture_output=True).stdout
    if len(raw) != w * h * 3:
        sys.exit(f'hexboard: the crop is {len(raw)} bytes, not {w * h * 3}')
    return lambda px, py: tuple(raw[(py * w + px) * 3:(py * w + px) * 3 + 3])


def hexagon(pixel, left, top):
    """What the hexagon with its box at (left, top) shows: '.', a piece, or None."""
    centre = pixel(left + 8, top + 7)
    if centre == BLACK:
        ok = all(pixel(left + x, top + y) == (EDGE if near_edge(x, y, 1) else BLACK)
                 for y in range(H) for x in range(W) if inside(x, y))
        return '.' if ok else None
    for n, (light, base, dark) in enumerate(PIECES):
        if centre != base:
            continue
        for y in range(H):
            for x in range(W):
                if not inside(x, y):
                    continue
                c = pixel(left + x, top + y)
                if near_edge(x, y, 2) and c not in (light, dark) or not near_edge(x, y, 2) and c != base:
                    return None
        # Raised: light along the top edge, dark along the bottom one.
        if pixel(left + 8, top) != light or pixel(left + 8, top + H - 1) != dark:
            return None
        return str(n)
    return None


def board(shot, x0, y0):
    pixel = read(shot, x0, y0, 160, 401)
    covered = set()
    rows = [[' '] * COLS for _ in range(ROWS)]
    for c in range(COLS):
        for r in range(ROWS):
            left, top = 12 * c, 14 * r + 7 * (c % 2)
            covered.update((left + x, top + y) for y in range(H) for x in range(W) if inside(x, y))
            got = hexagon(pixel, left, top)
            if got is None:
                sys.exit(f'hexboard: cell ({c}, {r}) at pixel {left},{top} is no hexagon of the game')
            rows[r][c] = got
    for y in range(401):
        for x in range(160):
            if (x, y) not in covered and pixel(x, y) != BLACK:
                sys.exit(f'hexboard: pixel {x},{y} lies in no cell but is {pixel(x, y)}')
    for r in rows:
        print(''.join(r))


def preview(shot, x0, y0):
    pixel = read(shot, x0, y0, 64, 64)
    lit = [(x, y) for y in range(64) for x in range(64) if pixel(x, y) != BLACK]
    if not lit:
        sys.exit('hexboard: the preview is black')
    bases = {pixel(x, y) for x, y in lit}
    piece = [n for n, (_, base, _) in enumerate(PIECES) if base in bases]
    if len(piece) != 1:
        sys.exit(f'hexboard: the preview shows the colours {sorted(bases)}')
    xs, ys = [p[0] for p in lit], [p[1] for p in lit]
    print(piece[0], min(xs), 63 - max(xs), min(ys), 63 - max(ys))


if __name__ == '__main__':
    if len(sys.argv) != 5 or sys.argv[1] not in ('board', 'preview'):
        sys.exit(__doc__)
    {'board': board, 'preview': preview}[sys.argv[1]](sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
