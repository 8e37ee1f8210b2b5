#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Generate instructions.jpg: the decorative picture of the instructions window.

A flat illustration of a twin-bell alarm clock (same colours as doduvar.ico)
standing on rolling hills, with a day sky and sun on the left fading into a
night sky with a crescent moon and stars on the right, and a small power
badge on the clock.

Shapes are drawn with signed distance functions and one-pixel anti-aliasing
in pure Python into a binary PPM, which ImageMagick then encodes as a
baseline JFIF JPEG, 670 x 502, YCbCr 4:2:0, 96 dpi, quality 92.
Fully deterministic: the light grain that keeps the sky gradients free of
banding comes from a fixed-seed generator.

Usage:

    python3 make_picture.py [output-path]

Without an argument the picture is written next to this script.
Needs: Python 3 and ImageMagick's `convert`.
"""

import math
import os
import random
import subprocess
import sys
import tempfile

W, H = 670, 502
QUALITY = 92
GRAIN = 3.0            # amplitude of the fixed-seed grain, in 8-bit levels
SEED = 20240601

# --- colours --------------------------------------------------------------

RIM = (38, 50, 72)          # clock body, bells, legs (as in the icon)
RIM_LIGHT = (66, 82, 112)   # highlight on the rim
FACE = (255, 255, 255)
FACE_SHADE = (226, 232, 242)
HAND = (30, 36, 48)
RED = (214, 40, 40)
SUN = (255, 206, 64)
SUN_GLOW = (255, 236, 170)
MOON = (255, 244, 200)
STAR = (255, 250, 225)
BADGE = (22, 163, 120)
BADGE_RING = (255, 255, 255)

# sky: (top, bottom) for day and for night
DAY_TOP, DAY_BOTTOM = (96, 184, 238), (255, 222, 160)
NIGHT_TOP, NIGHT_BOTTOM = (52, 58, 128), (128, 96, 176)
# hills: (day, night) for back and front hill
HILL_BACK = ((122, 196, 120), (60, 88, 140))
HILL_FRONT = ((88, 172, 96), (44, 70, 120))

# clock geometry
CX, CY = 335.0, 262.0
R_OUT = 150.0       # outer edge of the rim
R_FACE = 126.0      # white dial


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t,
            a[1] + (b[1] - a[1]) * t,
            a[2] + (b[2] - a[2]) * t)


def smoothstep(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3.0 - 2.0 * t)


def night_amount(x, y):
    """0 on the day side (left), 1 on the night side (right): a soft diagonal."""
    u = (x - W * 0.5) + (y - H * 0.5) * 0.45
    return smoothstep(-150.0, 150.0, u)


# --- canvas ---------------------------------------------------------------

class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.r = [0.0] * (w * h)
        self.g = [0.0] * (w * h)
        self.b = [0.0] * (w * h)

    def fill(self, colour_at):
        for y in range(self.h):
            row = y * self.w
            for x in range(self.w):
                c = colour_at(x + 0.5, y + 0.5)
                i = row + x
                self.r[i], self.g[i], self.b[i] = c

    def shape(self, sdf, colour, bbox, soft=1.0, alpha=1.0):
        """Paint where sdf < 0. `colour` is an RGB tuple or a function (x, y).
        `soft` is the width of the edge ramp in pixels."""
        x0, y0, x1, y1 = bbox
        x0 = max(0, int(math.floor(x0 - soft - 1)))
        y0 = max(0, int(math.floor(y0 - soft - 1)))
        x1 = min(self.w, int(math.ceil(x1 + soft + 1)))
        y1 = min(self.h, int(math.ceil(y1 + soft + 1)))
        fixed = not callable(colour)
        for y in range(y0, y1):
            py = y + 0.5
            row = y * self.w
            for x in range(x0, x1):
                px = x + 0.5
                d = sdf(px, py)
                a = 0.5 - d / soft
                if a <= 0.0:
                    continue
                if a > 1.0:
                    a = 1.0
                a *= alpha
                c = colour if fixed else colour(px, py)
                i = row + x
                self.r[i] += (c[0] - self.r[i]) * a
                self.g[i] += (c[1] - self.g[i]) * a
                self.b[i] += (c[2] - self.b[i]) * a

    def stroke(self, ax, ay, bx, by, half, colour):
        """A straight line with round ends, `half` its half width."""
        self.shape(capsule(ax, ay, bx, by, half), colour,
                   (min(ax, bx) - half, min(ay, by) - half,
                    max(ax, bx) + half, max(ay, by) + half))

    def ppm(self):
        rng = random.Random(SEED)
        out = bytearray(b"P6\n%d %d\n255\n" % (self.w, self.h))
        for i in range(self.w * self.h):
            n = (rng.random() - 0.5) * 2.0 * GRAIN
            for v in (self.r[i], self.g[i], self.b[i]):
                v = int(round(v + n))
                out.append(0 if v < 0 else 255 if v > 255 else v)
        return bytes(out)


# --- distance functions ---------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    """First-order distance to an ellipse: (q - 1) / |grad q|."""
    def f(x, y):
        dx, dy = x - cx, y - cy
        q = math.hypot(dx / rx, dy / ry)
        if q == 0.0:
            return -min(rx, ry)
        g = math.hypot(dx / (rx * rx), dy / (ry * ry)) / q
        return (q - 1.0) / g
    return f


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def capsule(ax, ay, bx, by, half):
    return lambda x, y: seg_dist(x, y, ax, ay, bx, by) - half


def cut(a, b):
    """a minus b"""
    return lambda x, y: max(a(x, y), -b(x, y))


def both(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def half_plane(px, py, nx, ny):
    """Inside where (p - point) . n > 0 (n unit length)."""
    return lambda x, y: -((x - px) * nx + (y - py) * ny)


def arc(cx, cy, r, half, gap_centre, gap_half):
    """Ring of radius r with a gap of +-gap_half radians around gap_centre
    (angles measured clockwise from straight up), round ends."""
    e1 = gap_centre - gap_half
    e2 = gap_centre + gap_half
    ends = [(cx + r * math.sin(e), cy - r * math.cos(e)) for e in (e1, e2)]

    def f(x, y):
        ang = math.atan2(x - cx, -(y - cy))
        diff = (ang - gap_centre + math.pi) % (2 * math.pi) - math.pi
        if abs(diff) > gap_half:
            return abs(math.hypot(x - cx, y - cy) - r) - half
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - half
    return f


def star4(cx, cy, r, waist):
    """Four-pointed sparkle: union of two thin diamonds."""
    def f(x, y):
        dx, dy = abs(x - cx), abs(y - cy)
        a = dx / waist + dy / r - 1.0
        b = dx / r + dy / waist - 1.0
        return min(a, b) * waist
    return f


def polar(angle_deg, radius, cx=CX, cy=CY):
    a = math.radians(angle_deg)
    return cx + radius * math.sin(a), cy - radius * math.cos(a)


def box(cx, cy, r):
    return (cx - r, cy - r, cx + r, cy + r)


# --- the picture ----------------------------------------------------------

def sky(x, y):
    v = y / H
    day = mix(DAY_TOP, DAY_BOTTOM, v ** 1.3)
    night = mix(NIGHT_TOP, NIGHT_BOTTOM, v ** 1.1)
    return mix(day, night, night_amount(x, y))


def hill_colour(pair):
    def f(x, y):
        return mix(pair[0], pair[1], night_amount(x, y - 140))
    return f


def draw(c):
    c.fill(sky)

    # sun with a soft halo, upper left
    sx, sy = 84.0, 112.0
    c.shape(circle(sx, sy, 76), SUN_GLOW, box(sx, sy, 76), soft=60, alpha=0.55)
    c.shape(circle(sx, sy, 44), SUN, box(sx, sy, 44))
    for k in range(8):
        ang = k * 45.0
        ax, ay = polar(ang, 56, sx, sy)
        bx, by = polar(ang, 70, sx, sy)
        c.stroke(ax, ay, bx, by, 6.5, SUN)

    # crescent moon and stars, upper right
    mx, my = 566.0, 104.0
    c.shape(circle(mx, my, 70), MOON, box(mx, my, 70), soft=50, alpha=0.18)
    c.shape(cut(circle(mx, my, 50), circle(mx + 24, my - 16, 42)), MOON, box(mx, my, 50))
    for x, y, r in ((470, 52, 13), (628, 200, 11), (548, 204, 8), (640, 42, 8), (598, 240, 6),
                    (448, 118, 6)):
        c.shape(star4(x, y, r, r * 0.32), STAR, box(x, y, r))

    # rolling hills: one on each side behind, a broad one in front
    c.shape(circle(40, 700, 310), hill_colour(HILL_BACK), (0, 390, 350, H))
    c.shape(circle(650, 720, 330), hill_colour(HILL_BACK), (320, 390, W, H))
    c.shape(circle(CX, 1160, 730), hill_colour(HILL_FRONT), (0, 430, W, H))

    # soft shadow below the clock
    c.shape(ellipse(CX, 436, 120, 10), (20, 40, 50), (CX - 120, 426, CX + 120, 446),
            soft=12, alpha=0.45)

    # legs
    for side in (-1, 1):
        ax, ay = polar(side * 140, R_OUT - 20)
        bx, by = polar(side * 146, R_OUT + 42)
        c.stroke(ax, ay, bx, by, 11, RIM)

    # handle and striker on top
    top = CY - R_OUT
    c.stroke(CX, top + 6, CX, top - 40, 8, RIM)
    c.stroke(CX - 30, top - 42, CX + 30, top - 42, 9, RIM)

    # twin bells: domes cut from discs, standing clear of the rim
    for side in (-1, 1):
        ang = side * 42.0
        bx, by = polar(ang, 172)
        a = math.radians(ang)
        nx, ny = math.sin(a), -math.cos(a)
        px, py = polar(ang, R_OUT + 10)
        dome = both(circle(bx, by, 62), half_plane(px, py, nx, ny))
        c.shape(dome, RIM, box(bx, by, 62))
        # little knob on the crown of each bell
        kx, ky = polar(ang, 236)
        c.shape(circle(kx, ky, 8), RIM, box(kx, ky, 8))

    # body: rim, a highlight on the upper left, dial
    c.shape(circle(CX, CY, R_OUT), RIM, box(CX, CY, R_OUT))
    c.shape(arc(CX, CY, R_OUT - 11, 4.0, math.radians(135), math.radians(125)),
            RIM_LIGHT, box(CX, CY, R_OUT))
    c.shape(circle(CX, CY, R_FACE), FACE_SHADE, box(CX, CY, R_FACE))
    c.shape(circle(CX - 3, CY - 4, R_FACE - 8), FACE, box(CX, CY, R_FACE), soft=10)

    # hour marks
    for k in range(12):
        ang = k * 30.0
        if k % 3 == 0:
            ax, ay = polar(ang, 88)
            bx, by = polar(ang, 108)
            half = 7.0
        else:
            ax, ay = polar(ang, 98)
            bx, by = polar(ang, 108)
            half = 4.0
        c.stroke(ax, ay, bx, by, half, HAND)

    # hands at ten past ten, red second hand towards seven
    def hand(angle, length, half, colour, tail=0.0):
        ax, ay = polar(angle + 180.0, tail)
        bx, by = polar(angle, length)
        c.stroke(ax, ay, bx, by, half, colour)

    hand(-55.0, 62, 9.0, HAND)
    hand(60.0, 90, 7.0, HAND)
    hand(212.0, 104, 3.5, RED, tail=26)
    c.shape(circle(CX, CY, 13), RED, box(CX, CY, 13))
    c.shape(circle(CX, CY, 4.5), FACE, box(CX, CY, 5))

    # power badge on the lower right of the clock
    ox, oy = polar(128, R_OUT - 8)
    c.shape(circle(ox, oy + 4, 46), (20, 30, 40), box(ox, oy + 4, 46), soft=8, alpha=0.35)
    c.shape(circle(ox, oy, 44), BADGE_RING, box(ox, oy, 44))
    c.shape(circle(ox, oy, 37), BADGE, box(ox, oy, 37))
    c.shape(arc(ox, oy + 2, 19, 4.5, 0.0, math.radians(38)), BADGE_RING, box(ox, oy + 2, 24))
    c.stroke(ox, oy - 24, ox, oy - 3, 4.5, BADGE_RING)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "instructions.jpg")
    canvas = Canvas(W, H)
    draw(canvas)
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "picture.ppm")
        with open(ppm, "wb") as f:
            f.write(canvas.ppm())
        subprocess.run([
            "convert", ppm,
            "-strip",
            "-colorspace", "sRGB", "-type", "TrueColor",
            "-interlace", "none",
            "-sampling-factor", "2x2,1x1,1x1",
            "-density", "96", "-units", "PixelsPerInch",
            "-quality", str(QUALITY),
            "JPEG:" + out,
        ], check=True)
    print("wrote %s (%d bytes)" % (out, os.path.getsize(out)))


if __name__ == "__main__":
    main(sys.argv)
