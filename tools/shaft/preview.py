#!/usr/bin/env python3
"""Contact sheet of text sprites, scaled up, as a PNG (no third-party modules)."""
import sys, zlib, struct, glob, os

def load(path):
    pal, rows, sec = {}, [], 'h'
    for line in open(path):
        t = line.strip()
        if not t or (sec == 'h' and t.startswith('#')):
            continue
        if t == 'palette': sec = 'p'; continue
        if t == 'pixels': sec = 'x'; continue
        if sec == 'p':
            ch, col = t.split()
            pal[ch] = None if col == 'transparent' else tuple(int(col.lstrip('#')[i:i+2], 16) for i in (0, 2, 4))
        elif sec == 'x':
            rows.append(t)
    return pal, rows

def png(path, w, h, px):
    raw = b''.join(b'\x00' + bytes(sum((px[y][x] for x in range(w)), ())) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))

files = sorted(glob.glob(os.path.join(sys.argv[1], '*.txt')))
S = int(sys.argv[3]) if len(sys.argv) > 3 else 4
sprites = [load(f) for f in files]
W = 1200
x = y = 8; rowh = 0; places = []
for pal, rows in sprites:
    w, h = len(rows[0]) * S, len(rows) * S
    if x + w > W: x = 8; y += rowh + 8; rowh = 0
    places.append((x, y)); x += w + 8; rowh = max(rowh, h)
H = y + rowh + 8
px = [[(90, 90, 100)] * W for _ in range(H)]
for (pal, rows), (ox, oy) in zip(sprites, places):
    for j, r in enumerate(rows):
        for i, ch in enumerate(r):
            c = pal[ch]
            if c is None: continue
            for dy in range(S):
                for dx in range(S):
                    px[oy + j * S + dy][ox + i * S + dx] = c
png(sys.argv[2], W, H, px)
