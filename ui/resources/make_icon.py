#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Generate doduvar.ico: a 32x32, 8-bit palettised alarm-clock icon.

Pure standard library and fully deterministic. Usage:

    python3 make_icon.py [output-path]

Without an argument the icon is written next to this script.

Layout of the file (2,238 bytes):
    ICONDIR (6) + ICONDIRENTRY (16)
    BITMAPINFOHEADER (40), height doubled for the XOR + AND images
    palette, 256 x BGR0 (1024)
    colour pixels, 32 x 32 x 1 byte, bottom-up (1024)
    AND mask, 1 bit per pixel, 4 bytes per row, bottom-up (128), 1 = transparent
"""

import math
import os
import struct
import sys

SIZE = 32
SUPER = 8          # supersamples per axis per pixel
EXPECTED_BYTES = 2238

# --- colours --------------------------------------------------------------

WHITE = (255, 255, 255)         # dial
RIM = (38, 50, 72)              # dark slate-blue body, bells and feet
HAND = (30, 36, 48)             # hands and hour ticks
RED = (214, 40, 40)             # second hand and hub

MAIN_COLOURS = [WHITE, RIM, HAND, RED]


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def build_palette():
    """Index 0 is black; then a 6x6x6 cube, the drawing colours, their blends
    and a grey ramp, padded to exactly 256 distinct entries."""
    levels = (0, 51, 102, 153, 204, 255)
    pal = []
    seen = set()

    def add(c):
        if c not in seen and len(pal) < 256:
            seen.add(c)
            pal.append(c)

    for r in levels:
        for g in levels:
            for b in levels:
                add((r, g, b))
    for c in MAIN_COLOURS:
        add(c)
    # blends between the colours that touch each other in the drawing
    pairs = [(WHITE, RIM), (WHITE, HAND), (WHITE, RED), (HAND, RED)]
    for a, b in pairs:
        for t in (0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875):
            add(mix(a, b, t))
    step = 0
    while len(pal) < 256:
        v = (step * 37) % 256
        add((v, v, v))
        step += 1
    assert pal[0] == (0, 0, 0) and len(pal) == 256
    return pal


def nearest(pal, c):
    best, best_d = 0, None
    for i, p in enumerate(pal):
        dr, dg, db = p[0] - c[0], p[1] - c[1], p[2] - c[2]
        d = 3 * dr * dr + 4 * dg * dg + 2 * db * db
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


# --- geometry -------------------------------------------------------------

CX, CY = 16.0, 18.0             # clock centre (a pixel corner, so the
                                # axis-aligned hands land on whole pixels)
R_OUT = 11.6                    # outer edge of the rim
R_FACE = 9.25                   # white face


def seg_dist(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    wx, wy = px - ax, py - ay
    ll = vx * vx + vy * vy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, (wx * vx + wy * vy) / ll))
    dx, dy = wx - t * vx, wy - t * vy
    return math.hypot(dx, dy)


def in_rect(px, py, x0, y0, x1, y1):
    return x0 <= px < x1 and y0 <= py < y1


def clock_point(angle_deg, radius):
    """Point on the dial; angle 0 = 12 o'clock, clockwise."""
    a = math.radians(angle_deg)
    return CX + radius * math.sin(a), CY - radius * math.cos(a)


def bell(px, py, angle_deg):
    """A dome-shaped bell standing just off the rim at the given dial angle."""
    a = math.radians(angle_deg)
    dx, dy = math.sin(a), -math.cos(a)
    bx, by = CX + dx * 12.7, CY + dy * 12.7     # base centre of the dome
    rx, ry = px - bx, py - by
    along = rx * dx + ry * dy
    across = -rx * dy + ry * dx
    if along < 0.0:
        return False
    return (across / 5.0) ** 2 + (along / 4.0) ** 2 <= 1.0


def sample(px, py):
    """Colour at a continuous point, or None for transparent."""
    d = math.hypot(px - CX, py - CY)
    col = None

    # feet
    for ang in (143.0, 217.0):
        ax, ay = clock_point(ang, 10.0)
        bx, by = clock_point(ang, 13.9)
        if seg_dist(px, py, ax, ay, bx, by) <= 1.2:
            col = RIM
    # bells and the bar that carries them
    for ang in (-40.0, 40.0):
        if bell(px, py, ang):
            col = RIM
    if in_rect(px, py, 15.0, 3.0, 17.0, 7.0):
        col = RIM
    if in_rect(px, py, 13.0, 3.0, 19.0, 4.0):
        col = RIM
    # body / rim
    if d <= R_OUT:
        col = RIM
    # face
    if d <= R_FACE:
        col = WHITE
        # hour ticks at 12, 3, 6 and 9
        if (in_rect(px, py, 15.0, 9.0, 17.0, 11.0)
                or in_rect(px, py, 15.0, 25.0, 17.0, 27.0)
                or in_rect(px, py, 7.0, 17.0, 9.0, 19.0)
                or in_rect(px, py, 23.0, 17.0, 25.0, 19.0)):
            col = HAND
        # minute hand to 12, hour hand to 3
        if in_rect(px, py, 15.0, 12.0, 17.0, 19.0):
            col = HAND
        if in_rect(px, py, 15.0, 17.0, 22.0, 19.0):
            col = HAND
        # red second hand along the 45 degree diagonal towards half past 7
        # (whole pixels on one diagonal, so it stays a crisp staircase)
        ix, iy = int(px), int(py)
        if 33 <= ix + iy <= 34 and 18 <= iy <= 24 and ix >= 10:
            col = RED
        # hub
        if in_rect(px, py, 15.0, 17.0, 17.0, 19.0):
            col = RED
    return col


def render():
    """Return (colours, opaque) lists, row-major top-down."""
    colours, opaque = [], []
    n = SUPER * SUPER
    for y in range(SIZE):
        for x in range(SIZE):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(SUPER):
                for sx in range(SUPER):
                    c = sample(x + (sx + 0.5) / SUPER, y + (sy + 0.5) / SUPER)
                    if c is not None:
                        hits += 1
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
            if hits * 2 >= n:
                colours.append(tuple(int(round(v / hits)) for v in acc))
                opaque.append(True)
            else:
                colours.append(None)
                opaque.append(False)
    return colours, opaque


def build_ico():
    pal = build_palette()
    colours, opaque = render()

    cache = {}
    indices = []
    for c in colours:
        if c is None:
            indices.append(0)
        else:
            if c not in cache:
                cache[c] = nearest(pal, c)
            indices.append(cache[c])

    xor = bytearray()
    mask = bytearray()
    for y in range(SIZE - 1, -1, -1):            # bottom-up rows
        row = indices[y * SIZE:(y + 1) * SIZE]
        xor.extend(row)
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (0 if opaque[y * SIZE + x] else 1)
        mask.extend(struct.pack(">I", bits))      # MSB = leftmost pixel

    palette = bytearray()
    for r, g, b in pal:
        palette.extend((b, g, r, 0))

    image_size = len(xor) + len(mask)
    header = struct.pack("<IiiHHIIiiII",
                         40, SIZE, SIZE * 2, 1, 8, 0, image_size,
                         0, 0, 0, 0)
    image = header + bytes(palette) + bytes(xor) + bytes(mask)
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 22)
    data = icondir + entry + image
    assert len(image) == 2216, len(image)
    assert len(data) == EXPECTED_BYTES, len(data)
    return data


def main(argv):
    if len(argv) > 1:
        out = argv[1]
    else:
        out = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                           "doduvar.ico")
    data = build_ico()
    with open(out, "wb") as f:
        f.write(data)
    assert os.path.getsize(out) == EXPECTED_BYTES
    print("wrote %s (%d bytes)" % (out, len(data)))


if __name__ == "__main__":
    main(sys.argv)
