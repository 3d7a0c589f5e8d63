#!/usr/bin/env python3
"""Generates the shaft's pixel-art sprites (data/sprites/*.txt) from shape masks."""
import math, random, sys, os

OUT = sys.argv[1] if len(sys.argv) > 1 else "."
PPU = 16

STONE = {'K': '#0D0B14', 'a': '#1A1726', 'b': '#25223A', 'c': '#332F4A', 'e': '#45405E',
         'f': '#5C5678'}
MOSS = {'g': '#24451F', 'm': '#3E7A32', 'n': '#6FB347', 'o': '#A5D86A'}
SHADES = ['a', 'b', 'c', 'e', 'f']


def write(name, rows, palette, comment, pivot=(0.5, 0.5), ppu=PPU):
    used = sorted(set(''.join(rows)))
    lines = ["# " + c for c in comment.split("\n")]
    lines.append(f"ppu {ppu}")
    if pivot != (0.5, 0.5):
        lines.append(f"pivot {pivot[0]:g} {pivot[1]:g}")
    lines.append("palette")
    for ch in used:
        lines.append(f"{ch} {'transparent' if ch == '.' else palette[ch]}")
    lines.append("pixels")
    lines.extend(rows)
    with open(os.path.join(OUT, name + ".txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def hash01(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 982451653) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def voronoi(w, h, spacing, seed, wrap_x=False, wrap_y=False):
    """Cell id and border flag per pixel: chunky stones."""
    rnd = random.Random(seed)
    pts = []
    for gy in range(-1, h // spacing + 2):
        for gx in range(-1, w // spacing + 2):
            pts.append((gx * spacing + rnd.uniform(0, spacing), gy * spacing + rnd.uniform(0, spacing)))
    shade = [rnd.random() for _ in pts]

    def nearest(x, y):
        best, second, bi = 1e9, 1e9, 0
        for i, (px, py) in enumerate(pts):
            dx, dy = abs(x - px), abs(y - py)
            if wrap_x:
                dx = min(dx, w - dx)
            if wrap_y:
                dy = min(dy, h - dy)
            d = dx * dx + dy * dy
            if d < best:
                second, best, bi = best, d, i
            elif d < second:
                second = d
        return bi, math.sqrt(second) - math.sqrt(best)

    cell = [[None] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            i, gap = nearest(x + 0.5, y + 0.5)
            cell[y][x] = (i, gap < 1.1, shade[i])
    return cell


def rock(mask, seed, wall_side=False, moss=True):
    """Pixel rows of a mossy rock in mask (list of lists of bool, top row first)."""
    h, w = len(mask), len(mask[0])
    ins = lambda x, y: (0 <= y < h and 0 <= x < w and mask[y][x]) or (wall_side and x < 0 and 0 <= y < h and mask[y][0])
    cells = voronoi(w, h, 7, seed)
    rows = [['.'] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if not mask[y][x]:
                continue
            _, border, s = cells[y][x]
            level = 1 + (1 if s > 0.5 else 0)  # b or c
            if border:
                level = 0
            # light from the top left: lit near the top/left edges, shaded near bottom/right
            if not ins(x, y - 2) or not ins(x - 2, y):
                level += 1
            if not ins(x, y + 2) or not ins(x + 2, y):
                level -= 1
            if hash01(x, y, seed) > 0.93 and not border:
                level += 1
            if wall_side and x < 3:
                level -= 1
            rows[y][x] = SHADES[max(0, min(4, level))]
            if not (ins(x - 1, y) and ins(x + 1, y) and ins(x, y - 1) and ins(x, y + 1)):
                rows[y][x] = 'K'
    if moss:
        rnd = random.Random(seed * 7 + 1)
        for x in range(w):
            top = next((y for y in range(h) if mask[y][x]), None)
            if top is None or (top > 0 and mask[top - 1][x]):
                continue
            depth = 3 + (1 if hash01(x, 0, seed + 3) > 0.55 else 0)
            if rnd.random() < 0.18:
                depth += rnd.randint(2, 4)  # a drip
            for d in range(depth):
                y = top + d
                if y >= h or not mask[y][x]:
                    break
                if d == 0:
                    c = 'o' if hash01(x, y, seed + 5) > 0.6 else 'n'
                elif d == 1:
                    c = 'n' if hash01(x, y, seed + 6) > 0.35 else 'm'
                elif d < depth - 1:
                    c = 'm'
                else:
                    c = 'g'
                rows[y][x] = c
    return [''.join(r) for r in rows]


def shape_mask(wu, hu, inside):
    """Mask of wu x hu units; inside(u, v) with u from the wall side, v down from the top."""
    w, h = int(wu * PPU), int(hu * PPU)
    return [[inside((x + 0.5) / PPU, (y + 0.5) / PPU) for x in range(w)] for y in range(h)]


def rounded(wu, hu, r_free_top=0.12, r_free_bottom=0.3, r_wall=0.0, both=False):
    """A block with its free corners rounded (both: every corner, for floating platforms)."""
    def inside(u, v):
        corners = [(wu, 0, r_free_top), (wu, hu, r_free_bottom)]
        if both:
            corners += [(0, 0, r_free_top), (0, hu, r_free_bottom)]
        elif r_wall:
            corners += [(0, hu, r_wall)]
        for cu, cv, r in corners:
            if r <= 0:
                continue
            du = u - (cu - r if cu > 0 else r)
            dv = v - (cv - r if cv > 0 else r)
            if (du * (1 if cu > 0 else -1)) > 0 and (dv * (1 if cv > 0 else -1)) > 0 and du * du + dv * dv > r * r:
                return False
        return True
    return inside


def bracket(wu, slab):
    """Full-width slab, then a taper back to the wall."""
    def inside(u, v):
        if v < slab:
            return rounded(wu, slab, 0.12, 0.0)(u, v)
        return u < wu * (3.0 - v) / (3.0 - slab) - 0.05
    return inside


def ledges():
    shapes = {
        'LedgeAnchored4x3': (4, 3, rounded(4, 3)),
        'LedgeAnchored3x3': (3, 3, rounded(3, 3)),
        'LedgeAnchored3x2': (3, 2, rounded(3, 2)),
        'LedgeAnchored3x1': (3, 1, rounded(3, 1, 0.12, 0.25)),
        'LedgeAnchored2x1': (2, 1, rounded(2, 1, 0.12, 0.25)),
        'LedgeAnchored1x1': (1, 1, rounded(1, 1, 0.12, 0.25)),
        'LedgeSpecial3x3half': (3, 3, bracket(3, 1.5)),
        'LedgeSpecial4x3half': (4, 3, bracket(4, 1.5)),
        'LedgeSpecial4xDown': (4, 3, lambda u, v: (v < 1 and rounded(4, 1, 0.12, 0.25)(u, v)) or
                               (1 <= v and abs(u - 2) < 0.55 - 0.22 * (v - 1))),
        'LedgeSpecial4xUp': (4, 2, lambda u, v: (v < 1 and 0.5 <= u < 3.5 and rounded(3.5, 1, 0.12, 0)(u, v)) or
                             (1 <= v and rounded(4, 2, 0.12, 0.3)(u, v))),
    }
    for i, (name, (wu, hu, f)) in enumerate(shapes.items()):
        rows = rock(shape_mask(wu, hu, f), 11 + i, wall_side=True)
        write(name, rows, {**STONE, **MOSS},
              f"A ledge {wu} wide and {hu} tall grown from the left wall (turned round on the\n"
              "right wall); the pivot is the middle of its top surface.", pivot=(0.5, 1))


def floats():
    shapes = {
        'PlatformFloating2x1': (2, 1, rounded(2, 1, 0.12, 0.3, both=True)),
        'PlatformFloating4x1': (4, 1, rounded(4, 1, 0.12, 0.3, both=True)),
        'PlatformFloating4x2': (4, 2, rounded(4, 2, 0.12, 0.45, both=True)),
        'PlatformFloating4x3': (4, 3, rounded(4, 3, 0.12, 0.6, both=True)),
        'PlatformFloating4x4': (4, 4, rounded(4, 4, 0.12, 0.8, both=True)),
        'PlatformSpecial4xm2': (4, 3, lambda u, v: (v < 1 and rounded(4, 1, 0.12, 0.3, both=True)(u, v)) or
                                (1 <= v and abs(u - 2) < 0.5 and not (v > 2.75 and abs(u - 2) > 0.3))),
        'PlatformSpecial4xm1': (4, 2, lambda u, v: (v < 1 and rounded(4, 1, 0.12, 0.3, both=True)(u, v)) or
                                (1 <= v and abs(u - 2) < 0.5 and not (v > 1.75 and abs(u - 2) > 0.3))),
    }
    for i, (name, (wu, hu, f)) in enumerate(shapes.items()):
        rows = rock(shape_mask(wu, hu, f), 41 + i)
        write(name, rows, {**STONE, **MOSS},
              f"A floating rock {wu} wide and {hu} tall; the pivot is the middle of its top surface.",
              pivot=(0.5, 1))


def courses(w, h, seed, lengths=(16, 24, 16, 32)):
    """Brick courses 8 px tall of varied lengths, seamless across the tile's edges: for each
    pixel (brick id, mortar?, x within the brick, y within the course)."""
    rnd = random.Random(seed)
    rows = []
    for course in range(h // 8):
        x = rnd.randrange(0, 12)
        cuts, left = [], w
        while left > 0:
            cuts.append(x % w)
            step = rnd.choice(lengths)
            if left - step < 10:
                step = left
            x += step
            left -= step
        rows.append(sorted(cuts))
    out = [[None] * w for _ in range(h)]
    for y in range(h):
        cuts = rows[y // 8]
        for x in range(w):
            start = max([c for c in cuts if c <= x], default=cuts[-1] - w)
            brick = (y // 8) * 100 + (start % w)
            out[y][x] = (brick, y % 8 == 7 or (x + 1) % w in cuts, (x - start) % w, y % 8)
    return out


def wall():
    w, h = 32, 64
    bricks = courses(w, h, 3)
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            brick, mortar, bx, by = bricks[y][x]
            s = hash01(brick, 1, 5)
            c = 'a' if mortar else ('c' if s > 0.45 else 'b')
            if not mortar and (by == 0 or bx == 0):
                c = 'c' if c == 'b' else 'e'
            if not mortar and hash01(x, y, 9) > 0.95:
                c = 'e'
            if x >= 28:  # the face of the shaft: a lit rim
                c = {28: 'c', 29: 'e', 30: 'f', 31: 'K'}[x]
                if x == 30 and y % 8 == 7:
                    c = 'e'
            row.append(c)
        rows.append(row)
    for y0, n in ((5, 6), (38, 3)):  # moss creeping down the rim
        for d in range(n):
            rows[y0 + d][29] = 'm' if d else 'n'
            if d < 2:
                rows[y0 + d][30] = 'n'
    write('ShaftWall', [''.join(r) for r in rows], {**STONE, **MOSS},
          "The left shaft wall, one 2x4 tile: brick courses, the shaft face lit on the right.\n"
          "Tiled down every room; the right wall draws it flipped.")


def back():
    pal = {'1': '#100E18', '2': '#161422', '3': '#1B1829', '4': '#221F31'}
    bricks = courses(64, 64, 8, (16, 24, 32))
    rows = []
    for y in range(64):
        row = ''
        for x in range(64):
            brick, mortar, bx, by = bricks[y][x]
            s = hash01(brick, 2, 21)
            c = '1' if mortar else ('3' if s > 0.6 else '2')
            if not mortar and by == 0:
                c = '3' if c == '2' else '4'
            if not mortar and s < 0.08:
                c = '1'  # a brick gone dark with damp
            if not mortar and hash01(x, y, 23) > 0.97:
                c = '4'
            row += c
        rows.append(row)
    write('ShaftBack', rows, pal,
          "The shaft's back wall, one 4x4 tile of dim bricks, tiled behind every room.")


def ceiling():
    w, h = 32, 32
    cells = voronoi(w, h, 8, 77, wrap_x=True, wrap_y=True)
    rows = []
    for y in range(h):
        row = ''
        for x in range(w):
            _, border, s = cells[y][x]
            row += 'K' if border else ('b' if s > 0.6 else 'a')
        rows.append(row)
    write('ShaftCeiling', rows, STONE,
          "The rock above the shaft, a seamless 2x2 tile filling everything over the ceiling.")
    # The ceiling's lower edge: rock fading into stalactites.
    eh = 16
    rnd = random.Random(5)
    lengths = [0] * w
    for cx, ln, half in ((4, 13, 2), (13, 7, 1), (20, 11, 2), (27, 5, 1)):
        for dx in range(-half - 2, half + 3):
            x = (cx + dx) % w
            lengths[x] = max(lengths[x], ln - abs(dx) * (ln // (half + 2)))
    erows = []
    for y in range(eh):
        row = ''
        for x in range(w):
            base = 4 + (1 if hash01(x, 0, 31) > 0.5 else 0)
            if y < base:
                _, border, s = cells[y][x]
                c = 'K' if border else ('b' if s > 0.6 else 'a')
            elif y < base + lengths[x]:
                edge = y == base + lengths[x] - 1 or lengths[(x - 1) % w] < y - base + 1 or lengths[(x + 1) % w] < y - base + 1
                c = 'K' if edge else ('c' if lengths[(x - 1) % w] < lengths[x] else 'b')
            else:
                c = '.'
            row += c
        erows.append(row)
    write('ShaftCeilingEdge', erows, STONE,
          "The underside of the cave ceiling with its stalactites, tiled across the shaft;\n"
          "the pivot is its top edge.", pivot=(0.5, 1))


def spikes():
    pal = {'r': '#4A0C16', 'R': '#A81E30', 'S': '#E0384A', 'p': '#FF9A9A'}
    rows = [
        "...pp......pp...",
        "...SR......SR...",
        "..pSRr....pSRr..",
        "..SSRR....SSRR..",
        ".pSSRRr..pSSRRr.",
        ".SSSRRR..SSSRRR.",
        "rSSSRRRrrSSSRRRr",
        "rrrrrrrrrrrrrrrr",
    ]
    write('SpikeStrip', rows, pal,
          "Two red thorns, one 1 x 0.5 tile of a spike strip; the pivot is its base.", pivot=(0.5, 0))


def coin():
    pal = {'y': '#6E3F08', 'Y': '#C98A1C', 'z': '#F2C037', 'Z': '#FFE98A', 'w': '#FFFFFF'}
    n = 12
    rows = []
    for y in range(n):
        row = ''
        for x in range(n):
            dx, dy = x + 0.5 - n / 2, y + 0.5 - n / 2
            r = math.hypot(dx, dy)
            if r > 5.6:
                c = '.'
            elif r > 4.6:
                c = 'y'
            elif r > 3.6:
                c = 'Z' if dx + dy < -2 else 'z'
            elif r > 2.6 and dx + dy > 0:
                c = 'Y'
            else:
                c = 'z'
            if abs(dx) < 0.6 and -2.6 < dy < 2.6:
                c = 'Y'  # the stamp
            if (x, y) in ((3, 3), (4, 2), (3, 4)):
                c = 'w'
            row += c
        rows.append(row)
    write('CoinGold', rows, pal, "A gold coin of the shaft, picked up for the coin counter.")


def bat(name, eye, comment, body):
    pal = {'v': '#1A0E2A', 'u': body[0], 'i': body[1], 'j': body[2], 'x': eye, 'w': '#F4EEFF'}
    art = [
        "................",
        "......v..v......",
        "v....vuvvuv....v",
        "vv..vuuuuuuv..vv",
        "viv.vuxuuxuv.viv",
        "viivvuuuuuuvviiv",
        "vjiiuvuwwuvuiijv",
        "vjjiiuvuuvuiijjv",
        ".vjjiiuuuuiijjv.",
        "..vjv.vuuv.vjv..",
        "...v...vv...v...",
        "................",
    ]
    write(name, art, pal, comment)


def pixel():
    write('ShaftPixel', ['w'], {'w': '#FFFFFF'},
          "One white pixel a unit wide: the darkness overlay tinted and scaled over the view.",
          ppu=1)


ledges()
floats()
wall()
back()
ceiling()
spikes()
coin()
bat('BatChaser', '#FF3B3B', "The chasing bat: purple wings, red eyes.", ('#4A2472', '#7A45B0', '#A77AD8'))
bat('BatShooter', '#FFD23F', "The shooting bat: deep violet wings, yellow eyes.", ('#3A1E66', '#5E3A9E', '#8C6AD0'))
pixel()
