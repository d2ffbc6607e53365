#!/usr/bin/env python3
"""Draws the scanned section plan of St. Mary's for the demo organisation.

The demo graves of St. Mary's lie on map 1 at the pixel coordinates that
tools/demogen.py gives them (x = 20 + 8 * (grave - 1) + 100 * (section - 1),
y = 20 + 16 * (lot - 1)); this plan draws a plot at each of those points, the
two sections' borders and the paths between them, on a paper-coloured sheet
with a little scanner noise, and writes it as a PNG (standard library only).

Usage: section-plan.py <out.png>
"""
import random
import struct
import sys
import zlib

WIDTH, HEIGHT = 240, 150
PAPER = (236, 228, 205)
INK = (70, 62, 50)
PATH = (205, 196, 170)
PLOT = (250, 247, 236)
SECTIONS = [(1, 6, 10), (2, 5, 10)]  # number, lots, graves per lot


def main() -> None:
    if len(sys.argv) != 2:
        sys.exit("usage: section-plan.py <out.png>")
    rng = random.Random(1876)
    pixels = [[PAPER for _ in range(WIDTH)] for _ in range(HEIGHT)]

    def rect(x0, y0, x1, y1, fill=None, outline=None):
        for y in range(max(0, y0), min(HEIGHT, y1 + 1)):
            for x in range(max(0, x0), min(WIDTH, x1 + 1)):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge and outline:
                    pixels[y][x] = outline
                elif fill:
                    pixels[y][x] = fill

    # The paths: one along the top, one between the sections.
    rect(0, 4, WIDTH - 1, 9, fill=PATH)
    rect(104, 4, 111, HEIGHT - 1, fill=PATH)
    for number, lots, graves in SECTIONS:
        left = 15 + (number - 1) * 100
        rect(left, 11, left + 8 * (graves - 1) + 10, 20 + 16 * (lots - 1) + 9, outline=INK)
        for lot in range(1, lots + 1):
            for grave in range(1, graves + 1):
                x = 20 + (grave - 1) * 8 + (number - 1) * 100
                y = 20 + (lot - 1) * 16
                rect(x - 3, y - 6, x + 3, y + 6, fill=PLOT, outline=INK)
    # A north arrow in the corner.
    for i in range(10):
        for x in range(WIDTH - 14 - i // 2, WIDTH - 13 + i // 2):
            pixels[HEIGHT - 26 + i][x] = INK
    # Scanner noise, so that the sheet looks scanned.
    for _ in range(WIDTH * HEIGHT // 40):
        x, y = rng.randrange(WIDTH), rng.randrange(HEIGHT)
        r, g, b = pixels[y][x]
        d = rng.randint(-18, 18)
        pixels[y][x] = tuple(max(0, min(255, c + d)) for c in (r, g, b))

    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind: bytes, data: bytes) -> bytes:
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(sys.argv[1], "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()
