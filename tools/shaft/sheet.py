#!/usr/bin/env python3
"""Tiles PNG screenshots into one sheet, scaled down by an integer factor (plain zlib)."""
import sys, zlib, struct

def read(path):
    data = open(path, 'rb').read()
    pos, idat, w = 8, b'', 0
    while pos < len(data):
        n, t = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if t == b'IHDR':
            w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
        elif t == b'IDAT':
            idat += body
        pos += 12 + n
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev, i = [], bytearray(stride), 0
    for y in range(h):
        f = raw[i]; line = bytearray(raw[i + 1:i + 1 + stride]); i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]; c = prev[x - bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(w)]); prev = line
    return w, h, rows

out, k, cols = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
imgs = [read(p) for p in sys.argv[4:]]
w, h = imgs[0][0] // k, imgs[0][1] // k
W, H = cols * (w + 4), ((len(imgs) + cols - 1) // cols) * (h + 4)
px = [[(255, 255, 255)] * W for _ in range(H)]
for n, (iw, ih, rows) in enumerate(imgs):
    ox, oy = (n % cols) * (w + 4), (n // cols) * (h + 4)
    for y in range(h):
        for x in range(w):
            px[oy + y][ox + x] = rows[y * k][x * k]
raw = b''.join(b'\x00' + bytes(sum(r, ())) for r in px)
ch = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
open(out, 'wb').write(b'\x89PNG\r\n\x1a\n' + ch(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 2, 0, 0, 0)) + ch(b'IDAT', zlib.compress(raw)) + ch(b'IEND', b''))
