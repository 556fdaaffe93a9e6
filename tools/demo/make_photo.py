#!/usr/bin/env python3
"""Draws the demo photo (assets/demo/house.png): a house, a tree and the sun on a hill, with a
little sensor noise, so the photo import has something photo-like to turn into a page."""
import random
import struct
import sys
import zlib

W, H = 320, 240


def colour(u, v):
    c = (110 + int(90 * v), 160 + int(60 * v), 235)  # sky, lighter to the horizon
    if (u - 0.84) ** 2 + (v - 0.17) ** 2 < 0.007:
        c = (250, 205, 50)  # sun
    if v > 0.72 + 0.05 * (u - 0.5) ** 2:
        c = (25, 70, 25)  # hill
    if 0.12 < u < 0.52 and 0.46 < v < 0.8:
        c = (205, 95, 70)  # wall
    if 0.2 < v <= 0.46 and abs(u - 0.32) < (v - 0.2) * 0.85:
        c = (105, 45, 35)  # roof
    if 0.17 < u < 0.28 and 0.53 < v < 0.65:
        c = (245, 245, 205)  # window
    if 0.36 < u < 0.46 and 0.6 < v < 0.8:
        c = (85, 55, 25)  # door
    if 0.7 < u < 0.75 and 0.5 < v < 0.82:
        c = (95, 60, 30)  # trunk
    if (u - 0.725) ** 2 + ((v - 0.42) * 1.2) ** 2 < 0.012:
        c = (60, 140, 50)  # crown
    return c


def main(path):
    random.seed(7)
    rows = []
    for y in range(H):
        row = bytearray([0])
        for x in range(W):
            for k in colour(x / W, y / H):
                row.append(max(0, min(255, k + random.randint(-5, 5))))
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    with open(path, "wb") as out:
        out.write(png + chunk(b"IEND", b""))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets/demo/house.png")
