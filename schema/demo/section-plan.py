#!/usr/bin/env python3
"""Draws the scanned maps of the demo organisation's legacy map list.

The demo graves lie on their cemetery's maps at the pixel coordinates that
tools/demogen.py gives them (x = 20 + 8 * (grave - 1) + 100 * (section - 1),
y = 20 + 16 * (lot - 1)); a plan draws a plot at each of those points for the
sections it shows, the sections' borders and the paths between them, on a
paper-coloured sheet with a little scanner noise, and writes it as a PNG
(standard library only). The plans:

  stmary             St. Mary's plan (map 1): blocks 1 and 2
  oakhill-overview   Oak Hill overview (map 1): sections 3 to 5, with the old
                     sections 1 and 2 (drawn on their own survey) hatched
  oakhill-sections   Oak Hill sections 1-2, the 1902 survey (map 2)

Usage: section-plan.py <out.png> [plan]   (plan defaults to stmary)
"""
import random
import struct
import sys
import zlib

HEIGHT = 150
PAPER = (236, 228, 205)
INK = (70, 62, 50)
PATH = (205, 196, 170)
PLOT = (250, 247, 236)
# Per plan: the sections drawn with their plots (number, lots, graves per
# lot), the sections only hatched (drawn on another map) and the noise seed.
PLANS = {
    "stmary": ([(1, 6, 10), (2, 5, 10)], [], 1876),
    "oakhill-overview": ([(3, 6, 10), (4, 6, 10), (5, 2, 12)], [(1, 6, 10), (2, 6, 10)], 1858),
    "oakhill-sections": ([(1, 6, 10), (2, 6, 10)], [], 1902),
}


def section_box(number, lots, graves):
    left = 15 + (number - 1) * 100
    return left, 11, left + 8 * (graves - 1) + 10, 20 + 16 * (lots - 1) + 9


def main() -> None:
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: section-plan.py <out.png> [" + "|".join(PLANS) + "]")
    plan = sys.argv[2] if len(sys.argv) == 3 else "stmary"
    if plan not in PLANS:
        sys.exit("section-plan.py: unknown plan " + plan)
    sections, hatched, seed = PLANS[plan]
    rng = random.Random(seed)
    # Wide enough for the rightmost section and a margin for the north arrow.
    width = max(section_box(*s)[2] for s in sections + hatched) + 43
    pixels = [[PAPER for _ in range(width)] for _ in range(HEIGHT)]

    def rect(x0, y0, x1, y1, fill=None, outline=None):
        for y in range(max(0, y0), min(HEIGHT, y1 + 1)):
            for x in range(max(0, x0), min(width, x1 + 1)):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge and outline:
                    pixels[y][x] = outline
                elif fill:
                    pixels[y][x] = fill

    # The paths: one along the top, one between each two sections.
    rect(0, 4, width - 1, 9, fill=PATH)
    for number, _, _ in sections + hatched:
        if number > 1:
            rect(4 + (number - 1) * 100, 4, 11 + (number - 1) * 100, HEIGHT - 1, fill=PATH)
    for number, lots, graves in hatched:
        x0, y0, x1, y1 = section_box(number, lots, graves)
        rect(x0, y0, x1, y1, outline=INK)
        for y in range(y0 + 1, y1):
            for x in range(x0 + 1, x1):
                if (x + y) % 6 == 0:
                    pixels[y][x] = INK
    for number, lots, graves in sections:
        rect(*section_box(number, lots, graves), outline=INK)
        for lot in range(1, lots + 1):
            for grave in range(1, graves + 1):
                x = 20 + (grave - 1) * 8 + (number - 1) * 100
                y = 20 + (lot - 1) * 16
                rect(x - 3, y - 6, x + 3, y + 6, fill=PLOT, outline=INK)
    # A north arrow in the corner.
    for i in range(10):
        for x in range(width - 14 - i // 2, width - 13 + i // 2):
            pixels[HEIGHT - 26 + i][x] = INK
    # Scanner noise, so that the sheet looks scanned.
    for _ in range(width * HEIGHT // 40):
        x, y = rng.randrange(width), rng.randrange(HEIGHT)
        r, g, b = pixels[y][x]
        d = rng.randint(-18, 18)
        pixels[y][x] = tuple(max(0, min(255, c + d)) for c in (r, g, b))

    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind: bytes, data: bytes) -> bytes:
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", width, HEIGHT, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(sys.argv[1], "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()
