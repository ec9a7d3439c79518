#!/usr/bin/env python3
"""Draws the title-bar button strips of the wall windows into
VelaRemote/resources/bitmaps/: title-bar-330.png shows the four buttons
(restore, enlarge, full screen, close) at rest, title-bar-331.png to
title-bar-334.png the same with one of them under the mouse. Each strip is
80 x 16 pixels with an alpha plane, drawn at (right - 81, top + 1) of a
window's title bar, so the buttons sit over the rectangles a window lays out
for them. Run it again only to change the pictures; the PNG files are kept in
the repository."""
import os
import struct
import zlib

WIDTH, HEIGHT = 80, 16
# Where each button lies in the strip (x from, x to), as the window's button
# rectangles fall on it.
ZONES = [(0, 15), (17, 34), (36, 53), (55, 78)]
GLYPH = (255, 255, 255, 255)
SHADOW = (32, 40, 56, 200)
HOVER = [(255, 255, 255, 90)] * 3 + [(214, 40, 40, 230)]


def blank():
    return [[(0, 0, 0, 0) for _ in range(WIDTH)] for _ in range(HEIGHT)]


def put(pixels, x, y, colour):
    if 0 <= x < WIDTH and 0 <= y < HEIGHT:
        pixels[y][x] = colour


def glyph_points(button, left):
    """The pixels of one button's sign, 12 x 12 from (left, 2)."""
    points = set()
    top = 2

    def box(x0, y0, x1, y1):
        for x in range(x0, x1 + 1):
            points.add((left + x, top + y0))
            points.add((left + x, top + y1))
        for y in range(y0, y1 + 1):
            points.add((left + x0, top + y))
            points.add((left + x1, top + y))

    if button == 0:  # restore: two windows, one behind the other
        box(1, 4, 8, 11)
        for x in range(4, 12):
            points.add((left + x, top + 1))
        for y in range(1, 9):
            points.add((left + 11, top + y))
        points.add((left + 4, top + 2))
        points.add((left + 4, top + 3))
        points.add((left + 9, top + 8))
        points.add((left + 10, top + 8))
    elif button == 1:  # enlarge: a small window and an arrow to the far corner
        box(1, 7, 5, 11)
        for i in range(6):
            points.add((left + 5 + i, top + 6 - i))
        for i in range(4):
            points.add((left + 7 + i, top + 1))
            points.add((left + 10, top + 1 + i))
    elif button == 2:  # full screen: four corners
        for i in range(4):
            for (cx, cy, dx, dy) in ((0, 0, 1, 1), (11, 0, -1, 1), (0, 11, 1, -1), (11, 11, -1, -1)):
                points.add((left + cx + dx * i, top + cy))
                points.add((left + cx, top + cy + dy * i))
    else:  # close: a cross two pixels thick
        for i in range(11):
            points.add((left + i, top + i))
            points.add((left + i + 1, top + i))
            points.add((left + 11 - i, top + i))
            points.add((left + 10 - i, top + i))
    return points


def strip(hovered):
    pixels = blank()
    for button, (x0, x1) in enumerate(ZONES):
        if button == hovered:
            for y in range(0, HEIGHT):
                for x in range(x0, x1 + 1):
                    put(pixels, x, y, HOVER[button])
        left = (x0 + x1) // 2 - 5
        points = glyph_points(button, left)
        for (x, y) in points:
            if (x + 1, y + 1) not in points:
                put(pixels, x + 1, y + 1, SHADOW)
        for (x, y) in points:
            put(pixels, x, y, GLYPH)
    return pixels


def png(pixels):
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "VelaRemote", "resources", "bitmaps")
    os.makedirs(folder, exist_ok=True)
    # Table index 4 (resource 330) is the strip at rest; 0 to 3 (331 to 334) one button under the mouse.
    for resource, hovered in ((330, -1), (331, 0), (332, 1), (333, 2), (334, 3)):
        with open(os.path.join(folder, "title-bar-%d.png" % resource), "wb") as out:
            out.write(png(strip(hovered)))


if __name__ == "__main__":
    main()
