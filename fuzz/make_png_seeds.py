#!/usr/bin/env python3
"""Writes the PNG seeds of the image fuzz target (fuzz/corpus/png_header/seed-*.png): every
colour type at every depth, plain and interlaced, with random samples under every row filter
(Paeth among them), a transparency chunk where the type takes one and the data split over two
chunks. Run by hand after changing it; its output is committed."""
import os
import random
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "png_header")
KINDS = [(0, 1), (0, 2), (0, 4), (0, 8), (0, 16), (2, 8), (2, 16), (3, 1), (3, 2), (3, 4), (3, 8),
         (4, 8), (4, 16), (6, 8), (6, 16)]
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def rows(rng, width, height, bits, interlaced):
    raw = bytearray()
    for x0, y0, dx, dy in ADAM7 if interlaced else [(0, 0, 1, 1)]:
        columns = len(range(x0, width, dx))
        if columns == 0:
            continue
        for _ in range(y0, height, dy):
            raw.append(rng.randrange(5))  # None, Sub, Up, Average, Paeth
            raw.extend(rng.randrange(256) for _ in range((columns * bits + 7) // 8))
    return bytes(raw)


def seed(rng, colour, depth, interlaced):
    width, height = rng.randint(1, 11), rng.randint(1, 9)
    bits = CHANNELS[colour] * depth
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 1 if interlaced else 0))
    if colour == 3:
        entries = 1 << depth
        png += chunk(b"PLTE", bytes(rng.randrange(256) for _ in range(3 * entries)))
        png += chunk(b"tRNS", bytes(rng.randrange(256) for _ in range(rng.randint(1, entries))))
    elif colour in (0, 2):
        png += chunk(b"tRNS", bytes(rng.randrange(1 << min(depth, 8)) if i % 2 else 0 for i in range(2 * CHANNELS[colour])))
    packed = zlib.compress(rows(rng, width, height, bits, interlaced), 9)
    half = len(packed) // 2
    png += chunk(b"IDAT", packed[:half]) + chunk(b"IDAT", packed[half:]) + chunk(b"IEND", b"")
    return png


def main():
    rng = random.Random(85)
    for colour, depth in KINDS:
        for interlaced in (False, True):
            name = "seed-c%d-d%d%s.png" % (colour, depth, "-adam7" if interlaced else "")
            with open(os.path.join(OUT, name), "wb") as f:
                f.write(seed(rng, colour, depth, interlaced))


if __name__ == "__main__":
    main()
