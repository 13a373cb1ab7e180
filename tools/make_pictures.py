#!/usr/bin/env python3
"""Draws the game's pictures: seeker faces, character portraits, shop and booster icons, map
buttons, reward and progress badges, and the plain UI sprites the screens tint.

Writes small RGBA PNG files into resources/Textures/ (Faces/, Portraits/, Icons/, Maps/, Rewards/,
Progress/, UI/). Standard library only: shapes are signed distance functions, so every edge is
anti-aliased, and the output is the same on every run.

    python3 tools/make_pictures.py [textures_dir]
"""
import math
import os
import struct
import sys
import zlib

# One palette for everything, so icons, faces and screens belong together.
INK = (0.09, 0.10, 0.17)        # outlines
NAVY = (0.12, 0.15, 0.27)
WHITE = (0.97, 0.97, 0.99)
CREAM = (1.00, 0.95, 0.84)
TEAL = (0.18, 0.77, 0.71)
YELLOW = (1.00, 0.75, 0.25)
GOLD = (0.98, 0.66, 0.12)
CORAL = (1.00, 0.42, 0.42)
RED = (0.90, 0.20, 0.25)
PURPLE = (0.56, 0.49, 1.00)
GREEN = (0.48, 0.83, 0.54)
LIME = (0.70, 0.88, 0.30)
BLUE = (0.31, 0.66, 1.00)
PINK = (1.00, 0.56, 0.82)
ORANGE = (1.00, 0.62, 0.26)
GREY = (0.62, 0.66, 0.74)
STEEL = (0.42, 0.46, 0.55)
BROWN = (0.55, 0.36, 0.22)
SKIN = (0.99, 0.80, 0.64)
BLACK = (0.05, 0.05, 0.08)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, t):
    """Darker (t < 0) or lighter (t > 0)."""
    return mix(c, (0, 0, 0) if t < 0 else (1, 1, 1), abs(t))


# ---------------------------------------------------------------- signed distances (pixels)

def length(x, y):
    return math.sqrt(x * x + y * y)


def circle(cx, cy, r):
    return lambda x, y: length(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    k = min(rx, ry)
    return lambda x, y: (length((x - cx) / rx, (y - cy) / ry) - 1.0) * k


def rbox(cx, cy, hw, hh, r=0.0):
    def f(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return length(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return f


def segment(ax, ay, bx, by, r):
    def f(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        h = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy or 1)))
        return length(px - dx * h, py - dy * h) - r
    return f


def polygon(points):
    pts = list(points)

    def f(x, y):
        d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        s = 1.0
        j = len(pts) - 1
        for i in range(len(pts)):
            ex, ey = pts[j][0] - pts[i][0], pts[j][1] - pts[i][1]
            wx, wy = x - pts[i][0], y - pts[i][1]
            h = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey or 1)))
            bx, by = wx - ex * h, wy - ey * h
            d = min(d, bx * bx + by * by)
            c1 = y >= pts[i][1]
            c2 = y < pts[j][1]
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)
    return f


def star(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def cut(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def inter(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def grow(f, by):
    return lambda x, y: f(x, y) - by


# ---------------------------------------------------------------- canvas

class Canvas:
    def __init__(self, w, h, bg=None):
        self.w, self.h = w, h
        self.px = [0.0] * (w * h * 4)
        if bg:
            for i in range(w * h):
                self.px[i * 4:i * 4 + 4] = [bg[0], bg[1], bg[2], 1.0]

    def fill(self, sdf, color, alpha=1.0, bbox=None, shader=None):
        """Paints the inside of sdf; shader(x, y) may give a colour per pixel."""
        x0, y0, x1, y1 = bbox or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        px = self.px
        for y in range(y0, y1):
            for x in range(x0, x1):
                d = sdf(x + 0.5, y + 0.5)
                if d >= 0.5:
                    continue
                a = alpha * (1.0 if d <= -0.5 else 0.5 - d)
                c = shader(x + 0.5, y + 0.5) if shader else color
                i = (y * self.w + x) * 4
                da = px[i + 3]
                oa = a + da * (1 - a)
                if oa <= 0:
                    continue
                for k in range(3):
                    px[i + k] = (c[k] * a + px[i + k] * da * (1 - a)) / oa
                px[i + 3] = oa

    def shape(self, sdf, color, outline=0.0, ink=INK, bbox=None, shader=None):
        if outline > 0:
            self.fill(grow(sdf, outline), ink, bbox=bbox)
        self.fill(sdf, color, bbox=bbox, shader=shader)

    def save(self, path):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            row = self.px[y * self.w * 4:(y + 1) * self.w * 4]
            raw.extend(max(0, min(255, int(round(v * 255)))) for v in row)

        def chunk(tag, data):
            c = struct.pack(">I", len(data)) + tag + data
            return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


def vgrad(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, max(0.0, min(1.0, (y - y0) / (y1 - y0))))


def badge(c, color, s):
    """A round tile behind an icon."""
    c.shape(circle(s / 2, s / 2, s * 0.45), color, outline=s * 0.025,
            shader=vgrad(shade(color, 0.18), shade(color, -0.12), s * 0.05, s * 0.95))


# ---------------------------------------------------------------- seeker faces (256 x 256)

def eye(c, x, y, r, pupil=0.45, look=(0, 0), lid=0.0, color=WHITE, iris=BLACK):
    c.shape(circle(x, y, r), color, outline=5)
    c.fill(circle(x + look[0] * r * 0.35, y + look[1] * r * 0.35, r * pupil), iris)
    c.fill(circle(x + look[0] * r * 0.35 - r * pupil * 0.35, y + look[1] * r * 0.35 - r * pupil * 0.35,
                  r * pupil * 0.3), WHITE)
    if lid:  # an angry lid slanting across the top of the eye
        c.fill(inter(circle(x, y, r + 5), polygon([(x - r - 8, y - r - 8), (x + r + 8, y - r - 8),
                                                     (x + r + 8, y - r + lid * r * 2 * (1 if x > 128 else 0.3)),
                                                     (x - r - 8, y - r + lid * r * 2 * (0.3 if x > 128 else 1))])), INK)


def teeth_row(c, x0, x1, y, h, n, down=True, color=WHITE):
    w = (x1 - x0) / n
    for i in range(n):
        a = x0 + i * w
        tip = y + h if down else y - h
        c.shape(polygon([(a + 1, y), (a + w - 1, y), (a + w / 2, tip)]), color, outline=2)


def face_brute(c, body):
    head = rbox(128, 134, 100, 96, 38)
    c.shape(head, body, outline=7, shader=vgrad(shade(body, 0.15), shade(body, -0.2), 40, 230))
    c.shape(rbox(128, 80, 88, 16, 14), shade(body, -0.35), outline=5)  # heavy brow
    eye(c, 88, 112, 22, look=(0.2, 0.3), lid=0.45, color=YELLOW)
    eye(c, 168, 112, 22, look=(-0.2, 0.3), lid=0.45, color=YELLOW)
    mouth = rbox(128, 186, 70, 28, 18)
    c.shape(mouth, BLACK, outline=5)
    c.fill(inter(mouth, rbox(128, 206, 60, 8, 6)), CORAL)
    teeth_row(c, 66, 190, 158, 16, 6)
    c.shape(polygon([(78, 214), (92, 214), (85, 170)]), WHITE, outline=3)  # underbite fangs
    c.shape(polygon([(164, 214), (178, 214), (171, 170)]), WHITE, outline=3)


def face_screamer(c, body):
    head = ellipse(128, 128, 84, 118)
    c.shape(head, body, outline=7, shader=vgrad(shade(body, 0.2), shade(body, -0.15), 10, 246))
    for x in (90, 166):  # dark hollow sockets with tiny pupils
        c.shape(ellipse(x, 92, 24, 32), BLACK, outline=3)
        c.fill(circle(x, 98, 6), WHITE)
    c.shape(ellipse(128, 178, 38, 58), BLACK, outline=6)  # the scream
    c.fill(ellipse(128, 206, 22, 20), shade(RED, -0.3))
    for dx in (-58, 58):
        c.fill(segment(128 + dx, 150, 128 + dx * 0.8, 196, 3), shade(body, -0.35))


def face_phantom(c, body):
    pts = [(128 + 96 * math.cos(a), 118 + 100 * math.sin(a)) for a in [math.pi + i * math.pi / 24 for i in range(25)]]
    for i in range(7):  # wavy hem
        x = 224 - i * 32
        pts.append((x, 236 if i % 2 == 0 else 214))
    pts.append((32, 236))
    c.shape(polygon(pts), body, outline=7, shader=vgrad(WHITE, shade(body, -0.12), 20, 240))
    c.shape(ellipse(92, 104, 20, 30), BLACK, outline=2)
    c.shape(ellipse(164, 104, 20, 30), BLACK, outline=2)
    c.fill(circle(86, 94, 6), WHITE)
    c.fill(circle(158, 94, 6), WHITE)
    c.shape(ellipse(128, 168, 20, 26), BLACK, outline=3)
    c.fill(ellipse(84, 146, 14, 8), (PINK[0], PINK[1], PINK[2]), alpha=1.0)
    c.fill(ellipse(172, 146, 14, 8), PINK)


def face_cackler(c, body):
    c.shape(circle(128, 130, 108), body, outline=7, shader=vgrad(shade(body, 0.2), shade(body, -0.25), 20, 240))
    eye(c, 82, 98, 30, pupil=0.3, look=(0.6, -0.2))
    eye(c, 170, 92, 20, pupil=0.5, look=(-0.5, 0.4))
    grin = inter(circle(128, 110, 90), rbox(128, 186, 96, 42, 0))
    c.shape(cut(grin, ellipse(128, 130, 80, 42)), BLACK, outline=5)
    teeth_row(c, 62, 194, 166, 14, 8)
    teeth_row(c, 80, 176, 196, 14, 6, down=False)
    c.fill(segment(40, 60, 70, 44, 6), shade(body, -0.4))  # wild tufts
    c.fill(segment(216, 58, 188, 40, 6), shade(body, -0.4))


def face_robot(c, body):
    c.shape(segment(128, 36, 128, 8, 4), STEEL, outline=3)
    c.shape(circle(128, 10, 9), RED, outline=3)
    c.shape(rbox(128, 138, 100, 94, 18), body, outline=7, shader=vgrad(shade(body, 0.25), shade(body, -0.25), 40, 236))
    c.shape(rbox(22, 138, 10, 30, 4), STEEL, outline=4)
    c.shape(rbox(234, 138, 10, 30, 4), STEEL, outline=4)
    c.shape(rbox(128, 108, 78, 28, 12), BLACK, outline=5)  # visor
    for x in (88, 168):
        c.fill(rbox(x, 108, 24, 10, 5), RED)
        c.fill(rbox(x, 104, 14, 3, 2), (1.0, 0.75, 0.7))
    c.shape(rbox(128, 188, 58, 22, 6), shade(body, -0.45), outline=4)  # grille
    for i in range(5):
        c.fill(rbox(84 + i * 22, 188, 4, 15, 2), BLACK)
    for x, y in ((44, 60), (212, 60), (44, 216), (212, 216)):
        c.shape(circle(x, y, 6), STEEL, outline=2)


def face_hisser(c, body):
    head = polygon([(128, 14), (232, 104), (200, 226), (56, 226), (24, 104)])
    c.shape(head, body, outline=7, shader=vgrad(shade(body, 0.25), shade(body, -0.3), 14, 226))
    for i in range(4):  # scales
        c.fill(polygon([(128, 40 + i * 26), (146, 58 + i * 26), (128, 76 + i * 26), (110, 58 + i * 26)]),
               shade(body, -0.2))
    for x, s in ((78, 1), (178, -1)):
        c.shape(ellipse(x, 124, 30, 22), YELLOW, outline=5)
        c.fill(ellipse(x, 124, 5, 19), BLACK)
        c.fill(polygon([(x - 34 * s, 96), (x + 26 * s, 112), (x - 30 * s, 104)]), INK)
    c.shape(rbox(128, 188, 54, 9, 8), BLACK, outline=4)
    c.shape(union(segment(128, 194, 128, 236, 5), segment(128, 232, 114, 250, 4), segment(128, 232, 142, 250, 4)),
            RED, outline=3)
    c.shape(polygon([(92, 184), (102, 184), (97, 206)]), WHITE, outline=2)
    c.shape(polygon([(154, 184), (164, 184), (159, 206)]), WHITE, outline=2)


def face_roarer(c, body):
    pts = []
    for i in range(36):  # a spiky mane
        a = i * math.pi * 2 / 36
        r = 122 if i % 2 == 0 else 100
        pts.append((128 + r * math.cos(a), 130 + r * math.sin(a)))
    c.shape(polygon(pts), shade(body, -0.25), outline=6)
    c.shape(circle(128, 132, 90), body, outline=6, shader=vgrad(shade(body, 0.2), shade(body, -0.2), 40, 220))
    eye(c, 92, 100, 18, look=(0.3, 0.2), lid=0.55, color=CREAM)
    eye(c, 164, 100, 18, look=(-0.3, 0.2), lid=0.55, color=CREAM)
    c.shape(ellipse(128, 128, 18, 12), BLACK, outline=3)
    mouth = ellipse(128, 180, 52, 40)
    c.shape(mouth, BLACK, outline=6)
    c.fill(inter(mouth, ellipse(128, 214, 36, 18)), CORAL)
    for x, down in ((94, True), (162, True), (100, False), (156, False)):
        y = 146 if down else 214
        c.shape(polygon([(x - 8, y), (x + 8, y), (x, y + (26 if down else -24))]), WHITE, outline=2)


def face_chirper(c, body):
    for dx in (-30, 0, 30):  # crest feathers
        c.shape(ellipse(128 + dx, 34, 12, 30), shade(body, -0.25), outline=5)
    c.shape(ellipse(128, 140, 104, 98), body, outline=7, shader=vgrad(shade(body, 0.25), shade(body, -0.2), 40, 240))
    eye(c, 84, 116, 36, pupil=0.55, look=(0.3, 0.1))
    eye(c, 172, 116, 36, pupil=0.55, look=(-0.3, 0.1))
    c.shape(polygon([(100, 160), (156, 160), (128, 214)]), ORANGE, outline=6)
    c.fill(segment(104, 172, 152, 172, 2), shade(ORANGE, -0.35))
    c.fill(ellipse(52, 176, 16, 9), PINK)
    c.fill(ellipse(204, 176, 16, 9), PINK)


def face_warden(c, body):
    """The boss: a horned, crowned skull-mask, larger than life."""
    c.shape(segment(60, 70, 22, 14, 12), CREAM, outline=6)
    c.shape(segment(196, 70, 234, 14, 12), CREAM, outline=6)
    c.shape(union(circle(128, 120, 96), rbox(128, 190, 70, 44, 30)), body, outline=7,
            shader=vgrad(shade(body, 0.2), shade(body, -0.3), 24, 236))
    c.shape(polygon([(70, 40), (92, 6), (110, 34), (128, 2), (146, 34), (164, 6), (186, 40)]), GOLD, outline=5)
    for x in (84, 172):
        c.shape(ellipse(x, 118, 30, 24), BLACK, outline=4)
        c.fill(circle(x, 120, 11), RED)
        c.fill(circle(x, 120, 5), YELLOW)
    c.fill(polygon([(50, 84), (118, 106), (112, 116), (48, 96)]), INK)
    c.fill(polygon([(206, 84), (138, 106), (144, 116), (208, 96)]), INK)
    c.shape(rbox(128, 196, 60, 26, 10), BLACK, outline=5)
    teeth_row(c, 72, 184, 172, 18, 7)
    teeth_row(c, 80, 176, 222, 14, 6, down=False)


SEEKERS = [
    ("Brute", face_brute, GREEN, PURPLE),
    ("Screamer", face_screamer, CREAM, GREY),
    ("Phantom", face_phantom, WHITE, BLUE),
    ("Cackler", face_cackler, PURPLE, PINK),
    ("Robot", face_robot, GREY, TEAL),
    ("Hisser", face_hisser, LIME, YELLOW),
    ("Roarer", face_roarer, ORANGE, RED),
    ("Chirper", face_chirper, BLUE, CORAL),
    ("Warden", face_warden, RED, PURPLE),
]


# ---------------------------------------------------------------- portraits of people (256)

def person(c, s, outfit, skin=SKIN, hair=BROWN, accent=None, cx=None, scale=1.0):
    cx = s / 2 if cx is None else cx
    k = s / 128 * scale
    c.shape(rbox(cx, s * 0.80, 38 * k, 34 * k, 18 * k), outfit, outline=3 * k,
            shader=vgrad(shade(outfit, 0.15), shade(outfit, -0.2), s * 0.55, s))
    if accent:
        c.fill(inter(rbox(cx, s * 0.80, 38 * k, 34 * k, 18 * k), rbox(cx, s * 0.80, 38 * k, 6 * k)), accent)
    c.shape(circle(cx, s * 0.42, 28 * k), skin, outline=3 * k)
    c.fill(inter(circle(cx, s * 0.42, 28 * k), rbox(cx, s * 0.42 - 22 * k, 30 * k, 12 * k)), hair)
    c.fill(circle(cx - 10 * k, s * 0.44, 3.5 * k), INK)
    c.fill(circle(cx + 10 * k, s * 0.44, 3.5 * k), INK)
    c.fill(cut(circle(cx, s * 0.47, 10 * k), rbox(cx, s * 0.43, 12 * k, 6 * k)), INK)


# ---------------------------------------------------------------- shop icons (128)

SKINS = [  # ID, outfit, accent, unlock note (for the data file), pattern
    ("Casual", BLUE, None, "stripes0"), ("Sporty", RED, WHITE, None), ("Forest", GREEN, BROWN, None),
    ("Sunny", YELLOW, ORANGE, None), ("Ocean", TEAL, WHITE, "stripes"), ("Berry", PURPLE, PINK, None),
    ("Coral", CORAL, CREAM, "dots"), ("Night", NAVY, BLUE, None), ("Candy", PINK, WHITE, "stripes"),
    ("Ember", ORANGE, RED, "dots"), ("Frost", WHITE, BLUE, None), ("Steel", STEEL, GREY, "stripes"),
    ("Royal", PURPLE, GOLD, None), ("Lime", LIME, GREEN, "dots"), ("Shadow", BLACK, PURPLE, None),
    ("Golden", GOLD, CREAM, "stripes"),
]


def icon_skin(c, s, outfit, accent, pattern):
    badge(c, shade(outfit, 0.55), s)
    person(c, s, outfit, accent=accent)
    body = rbox(s / 2, s * 0.80, 38 * s / 128, 34 * s / 128, 18 * s / 128)
    if pattern == "stripes":
        for i in range(4):
            c.fill(inter(body, rbox(s / 2, s * 0.62 + i * s * 0.09, s, s * 0.018)), shade(outfit, 0.35))
    elif pattern == "dots":
        for i, j in ((-1, 0), (1, 0), (0, 1), (-1, 2), (1, 2)):
            c.fill(inter(body, circle(s / 2 + i * s * 0.12, s * 0.70 + j * s * 0.08, s * 0.025)), WHITE)


def hat_shape(c, name, s):
    m = s / 128
    x = s / 2
    if name == "Cap":
        c.shape(cut(circle(x, 74 * m, 34 * m), rbox(x, 90 * m, 40 * m, 16 * m)), RED, outline=3 * m)
        c.shape(rbox(x + 22 * m, 74 * m, 30 * m, 5 * m, 4 * m), shade(RED, -0.25), outline=3 * m)
    elif name == "TopHat":
        c.shape(rbox(x, 54 * m, 24 * m, 30 * m, 4 * m), BLACK, outline=3 * m)
        c.fill(rbox(x, 74 * m, 24 * m, 5 * m), RED)
        c.shape(rbox(x, 86 * m, 42 * m, 6 * m, 5 * m), BLACK, outline=3 * m)
    elif name == "Cowboy":
        c.shape(ellipse(x, 84 * m, 50 * m, 12 * m), BROWN, outline=3 * m)
        c.shape(rbox(x, 66 * m, 26 * m, 20 * m, 12 * m), shade(BROWN, 0.1), outline=3 * m)
        c.fill(rbox(x, 78 * m, 26 * m, 4 * m), shade(BROWN, -0.4))
    elif name == "Beanie":
        c.shape(cut(circle(x, 80 * m, 36 * m), rbox(x, 100 * m, 40 * m, 16 * m)), TEAL, outline=3 * m)
        c.shape(rbox(x, 82 * m, 38 * m, 7 * m, 5 * m), shade(TEAL, -0.25), outline=3 * m)
        c.shape(circle(x, 42 * m, 9 * m), WHITE, outline=3 * m)
    elif name == "Crown":
        c.shape(polygon([(x - 38 * m, 92 * m), (x - 38 * m, 50 * m), (x - 19 * m, 70 * m), (x, 42 * m),
                         (x + 19 * m, 70 * m), (x + 38 * m, 50 * m), (x + 38 * m, 92 * m)]), GOLD, outline=3 * m)
        for dx, col in ((-20, RED), (0, BLUE), (20, GREEN)):
            c.fill(circle(x + dx * m, 82 * m, 5 * m), col)
    elif name == "Party":
        c.shape(polygon([(x - 30 * m, 94 * m), (x + 30 * m, 94 * m), (x, 30 * m)]), PINK, outline=3 * m)
        c.fill(inter(polygon([(x - 30 * m, 94 * m), (x + 30 * m, 94 * m), (x, 30 * m)]),
                     rbox(x, 70 * m, 40 * m, 6 * m)), YELLOW)
        c.shape(circle(x, 30 * m, 8 * m), TEAL, outline=3 * m)
    elif name == "Helmet":
        c.shape(cut(circle(x, 82 * m, 40 * m), rbox(x, 104 * m, 44 * m, 18 * m)), YELLOW, outline=3 * m)
        c.shape(rbox(x, 84 * m, 46 * m, 5 * m, 4 * m), shade(YELLOW, -0.2), outline=3 * m)
        c.fill(rbox(x, 62 * m, 5 * m, 20 * m, 3 * m), shade(YELLOW, -0.2))
    elif name == "Wizard":
        c.shape(polygon([(x - 34 * m, 92 * m), (x + 34 * m, 92 * m), (x + 8 * m, 22 * m)]), PURPLE, outline=3 * m)
        c.shape(ellipse(x, 92 * m, 46 * m, 9 * m), shade(PURPLE, -0.2), outline=3 * m)
        c.fill(star(x - 2 * m, 64 * m, 9 * m, 4 * m), YELLOW)
    elif name == "Chef":
        c.shape(union(circle(x - 18 * m, 52 * m, 18 * m), circle(x + 18 * m, 52 * m, 18 * m),
                      circle(x, 42 * m, 20 * m), rbox(x, 74 * m, 26 * m, 16 * m, 4 * m)), WHITE, outline=3 * m)
        c.fill(rbox(x, 84 * m, 26 * m, 3 * m), GREY)
    elif name == "Viking":
        c.shape(segment(x - 30 * m, 72 * m, x - 44 * m, 40 * m, 7 * m), CREAM, outline=3 * m)
        c.shape(segment(x + 30 * m, 72 * m, x + 44 * m, 40 * m, 7 * m), CREAM, outline=3 * m)
        c.shape(cut(circle(x, 86 * m, 36 * m), rbox(x, 106 * m, 40 * m, 18 * m)), STEEL, outline=3 * m)
        c.fill(rbox(x, 84 * m, 36 * m, 4 * m), shade(STEEL, -0.3))
    elif name == "Beret":
        c.shape(ellipse(x - 4 * m, 70 * m, 40 * m, 18 * m), CORAL, outline=3 * m)
        c.shape(circle(x, 52 * m, 5 * m), shade(CORAL, -0.3), outline=2 * m)
    elif name == "Halo":
        c.shape(cut(ellipse(x, 56 * m, 36 * m, 12 * m), ellipse(x, 56 * m, 24 * m, 6 * m)), YELLOW, outline=3 * m)


HATS = ["Cap", "TopHat", "Cowboy", "Beanie", "Crown", "Party", "Helmet", "Wizard", "Chef", "Viking", "Beret", "Halo"]


def icon_hat(c, s, name):
    badge(c, shade(GREY, 0.5), s)
    hat_shape(c, name, s)


def weapon_shape(c, name, s):
    m = s / 128
    metal, dark, wood = STEEL, shade(STEEL, -0.45), BROWN
    if name == "Pistol":
        c.shape(union(rbox(64 * m, 54 * m, 34 * m, 10 * m, 4 * m), rbox(48 * m, 78 * m, 9 * m, 20 * m, 4 * m)), metal, outline=3 * m)
    elif name == "Revolver":
        c.shape(union(rbox(72 * m, 52 * m, 30 * m, 6 * m, 3 * m), circle(52 * m, 56 * m, 12 * m),
                      rbox(40 * m, 80 * m, 8 * m, 20 * m, 4 * m)), GOLD, outline=3 * m)
        c.fill(circle(52 * m, 56 * m, 4 * m), dark)
    elif name == "SMG":
        c.shape(union(rbox(60 * m, 52 * m, 36 * m, 12 * m, 3 * m), rbox(58 * m, 84 * m, 7 * m, 24 * m, 3 * m),
                      rbox(38 * m, 74 * m, 7 * m, 14 * m, 3 * m)), dark, outline=3 * m)
    elif name in ("Rifle", "GoldenRifle"):
        c.shape(union(rbox(64 * m, 56 * m, 52 * m, 7 * m, 3 * m), rbox(24 * m, 64 * m, 14 * m, 10 * m, 4 * m),
                      rbox(70 * m, 72 * m, 6 * m, 14 * m, 3 * m)), GREEN if name == "Rifle" else GOLD, outline=3 * m)
        c.fill(rbox(80 * m, 46 * m, 14 * m, 4 * m, 2 * m), dark)
        if name == "GoldenRifle":
            c.fill(star(40 * m, 56 * m, 6 * m, 2.5 * m), WHITE)
    elif name == "Sniper":
        c.shape(union(rbox(66 * m, 62 * m, 56 * m, 5 * m, 2 * m), rbox(22 * m, 68 * m, 14 * m, 9 * m, 4 * m)), wood, outline=3 * m)
        c.shape(rbox(62 * m, 48 * m, 18 * m, 6 * m, 5 * m), BLACK, outline=3 * m)
        c.fill(circle(80 * m, 48 * m, 3 * m), BLUE)
    elif name == "Shotgun":
        c.shape(union(rbox(70 * m, 56 * m, 46 * m, 6 * m, 3 * m), rbox(70 * m, 66 * m, 30 * m, 5 * m, 3 * m),
                      rbox(22 * m, 66 * m, 14 * m, 11 * m, 4 * m)), wood, outline=3 * m)
        c.fill(rbox(80 * m, 56 * m, 36 * m, 3 * m), metal)
    elif name == "Bow":
        c.shape(cut(circle(40 * m, 64 * m, 44 * m), circle(34 * m, 64 * m, 40 * m)), wood, outline=3 * m, bbox=(0, 0, 70 * m, s))
        c.fill(segment(48 * m, 22 * m, 48 * m, 106 * m, 1.5 * m), CREAM)
        c.shape(segment(30 * m, 64 * m, 108 * m, 64 * m, 3 * m), CREAM, outline=2 * m)
        c.shape(polygon([(108 * m, 56 * m), (122 * m, 64 * m), (108 * m, 72 * m)]), metal, outline=2 * m)
    elif name == "Bat":
        c.shape(segment(24 * m, 104 * m, 100 * m, 28 * m, 11 * m), wood, outline=3 * m)
        c.shape(segment(20 * m, 108 * m, 40 * m, 88 * m, 6 * m), shade(wood, -0.3), outline=2 * m)
    elif name == "Katana":
        c.shape(segment(40 * m, 88 * m, 108 * m, 20 * m, 5 * m), WHITE, outline=3 * m)
        c.shape(rbox(38 * m, 90 * m, 14 * m, 4 * m, 2 * m), GOLD, outline=2 * m)
        c.shape(segment(18 * m, 110 * m, 34 * m, 94 * m, 5 * m), RED, outline=2 * m)
    elif name == "Minigun":
        for dy in (-9, 0, 9):
            c.shape(rbox(78 * m, (60 + dy) * m, 38 * m, 3.5 * m, 2 * m), metal, outline=2 * m)
        c.shape(rbox(36 * m, 62 * m, 18 * m, 18 * m, 6 * m), ORANGE, outline=3 * m)
        c.shape(rbox(34 * m, 90 * m, 6 * m, 12 * m, 3 * m), dark, outline=2 * m)
    elif name == "Bazooka":
        c.shape(rbox(64 * m, 58 * m, 52 * m, 13 * m, 8 * m), GREEN, outline=3 * m)
        c.fill(rbox(110 * m, 58 * m, 6 * m, 13 * m, 4 * m), dark)
        c.shape(rbox(52 * m, 84 * m, 7 * m, 14 * m, 3 * m), dark, outline=2 * m)
        c.shape(polygon([(116 * m, 48 * m), (126 * m, 58 * m), (116 * m, 68 * m)]), RED, outline=2 * m)
    elif name == "Laser":
        c.shape(union(rbox(62 * m, 54 * m, 34 * m, 12 * m, 10 * m), rbox(44 * m, 80 * m, 9 * m, 18 * m, 4 * m)), WHITE, outline=3 * m)
        c.fill(rbox(66 * m, 54 * m, 22 * m, 4 * m, 2 * m), PINK)
        c.shape(circle(98 * m, 54 * m, 7 * m), TEAL, outline=2 * m)


WEAPONS = ["Pistol", "Bat", "Revolver", "SMG", "Rifle", "Sniper", "Shotgun", "Bow", "Katana", "Minigun", "Bazooka", "Laser",
           "GoldenRifle"]
SPECIAL = {"Katana", "Minigun", "Bazooka", "Laser"}


def icon_weapon(c, s, name):
    badge(c, shade(YELLOW if name in SPECIAL else BLUE, 0.45), s)
    weapon_shape(c, name, s)


def icon_booster(c, s, kind):
    m = s / 128
    if kind == "Speed":
        badge(c, YELLOW, s)
        c.shape(polygon([(72 * m, 18 * m), (34 * m, 70 * m), (60 * m, 70 * m), (52 * m, 110 * m), (94 * m, 54 * m),
                         (68 * m, 54 * m)]), WHITE, outline=4 * m)
    elif kind == "Invisible":
        badge(c, PURPLE, s)
        c.shape(cut(ellipse(64 * m, 64 * m, 44 * m, 26 * m), circle(64 * m, 64 * m, 0.1)), WHITE, outline=4 * m)
        c.fill(circle(64 * m, 64 * m, 14 * m), INK)
        c.shape(segment(28 * m, 100 * m, 100 * m, 28 * m, 6 * m), CORAL, outline=3 * m)
    else:  # Scan
        badge(c, TEAL, s)
        for r in (42, 28, 14):
            c.fill(cut(circle(64 * m, 64 * m, r * m), circle(64 * m, 64 * m, (r - 5) * m)), WHITE)
        c.fill(inter(circle(64 * m, 64 * m, 42 * m), polygon([(64 * m, 64 * m), (112 * m, 20 * m), (112 * m, 64 * m)])),
               WHITE, alpha=0.6)
        c.fill(circle(86 * m, 50 * m, 5 * m), CORAL)


# ---------------------------------------------------------------- maps (home buttons, 192 x 128)

MAPS = [  # ID, sky, building colour, accent, kind
    ("House", BLUE, CORAL, CREAM, "house"), ("School", TEAL, YELLOW, RED, "school"),
    ("Warehouse", STEEL, ORANGE, GREY, "warehouse"), ("Park", GREEN, BROWN, LIME, "park"),
    ("Mall", PURPLE, PINK, WHITE, "mall"), ("Harbor", BLUE, RED, WHITE, "harbor"),
    ("Sandbox", ORANGE, YELLOW, TEAL, "sandbox"),
]


def map_icon(c, w, h, sky, main, accent, kind):
    frame = rbox(w / 2, h / 2, w / 2 - 3, h / 2 - 3, 16)
    c.shape(frame, sky, outline=3, shader=vgrad(shade(sky, 0.35), sky, 0, h))
    ground = inter(frame, rbox(w / 2, h - 14, w, 16))
    c.fill(ground, shade(GREEN if kind in ("park", "house", "school") else GREY, -0.1))
    c.fill(inter(frame, circle(w - 36, 30, 14)), CREAM, alpha=0.9)
    if kind == "house":
        c.shape(rbox(96, 82, 40, 28, 3), main, outline=3)
        c.shape(polygon([(48, 58), (96, 22), (144, 58)]), shade(main, -0.35), outline=3)
        c.shape(rbox(96, 94, 9, 16, 2), BROWN, outline=2)
        for x in (68, 124):
            c.shape(rbox(x, 78, 9, 9, 2), CREAM, outline=2)
    elif kind == "school":
        c.shape(rbox(96, 78, 64, 32, 3), main, outline=3)
        c.shape(rbox(96, 42, 18, 14, 3), shade(main, -0.2), outline=3)
        c.fill(circle(96, 42, 7), WHITE)
        for i in range(5):
            c.shape(rbox(52 + i * 22, 72, 6, 8, 1), BLUE, outline=2)
        c.fill(segment(96, 28, 96, 14, 1.5), INK)
        c.fill(polygon([(97, 14), (112, 18), (97, 22)]), accent)
    elif kind == "warehouse":
        c.shape(rbox(96, 80, 70, 30, 2), main, outline=3)
        c.shape(polygon([(26, 52), (96, 34), (166, 52)]), shade(main, -0.3), outline=3)
        c.shape(rbox(96, 92, 26, 18, 1), accent, outline=2)
        for i in range(4):
            c.fill(rbox(96, 78 + i * 9, 26, 1.2), shade(accent, -0.4))
    elif kind == "park":
        for x, r in ((54, 22), (96, 30), (140, 20)):
            c.shape(rbox(x, 96, 4, 16, 2), BROWN, outline=2)
            c.shape(circle(x, 96 - r - 6, r), shade(accent, -0.1), outline=3)
        c.shape(rbox(96, 104, 30, 3, 2), BROWN, outline=2)
    elif kind == "mall":
        c.shape(rbox(96, 78, 72, 32, 4), main, outline=3)
        c.shape(rbox(96, 50, 72, 6, 3), shade(main, -0.3), outline=3)
        for i in range(4):
            c.shape(rbox(48 + i * 32, 82, 12, 16, 2), shade(BLUE, 0.4), outline=2)
        c.fill(star(96, 30, 12, 5), YELLOW)
    elif kind == "harbor":
        c.fill(inter(frame, rbox(w / 2, h - 14, w, 16)), shade(BLUE, -0.25))
        c.shape(rbox(66, 84, 38, 12, 3), main, outline=3)
        c.shape(rbox(60, 66, 14, 8, 2), WHITE, outline=2)
        c.shape(rbox(140, 60, 6, 40, 2), WHITE, outline=2)
        c.shape(rbox(140, 26, 10, 7, 2), RED, outline=2)
        for i in range(4):
            c.fill(segment(20 + i * 44, 112, 40 + i * 44, 108, 2), WHITE)
    elif kind == "sandbox":
        c.fill(ground, shade(YELLOW, -0.1))
        c.shape(rbox(64, 90, 18, 18, 3), CORAL, outline=3)
        c.shape(rbox(104, 82, 14, 26, 3), accent, outline=3)
        c.shape(polygon([(124, 108), (160, 108), (142, 70)]), main, outline=3)
        c.shape(circle(64, 58, 12), PURPLE, outline=3)


# ---------------------------------------------------------------- rewards and progress (128)

def coin(c, x, y, r):
    c.shape(circle(x, y, r), GOLD, outline=r * 0.12)
    c.fill(cut(circle(x, y, r * 0.74), circle(x, y, r * 0.62)), shade(GOLD, -0.25))
    c.fill(star(x, y, r * 0.44, r * 0.2), shade(GOLD, 0.35))


def icon_coins(c, s, n):
    badge(c, shade(YELLOW, 0.55), s)
    m = s / 128
    spots = [(64, 64)] if n == 1 else [(50, 70), (80, 58)] if n == 2 else [(44, 76), (84, 76), (64, 50)]
    if n >= 4:
        spots = [(40, 80), (88, 80), (64, 80), (52, 52), (76, 52)]
    for x, y in spots:
        coin(c, x * m, y * m, (30 if n == 1 else 24 if n < 4 else 20) * m)


def icon_chest(c, s):
    m = s / 128
    badge(c, shade(PURPLE, 0.4), s)
    c.shape(rbox(64 * m, 78 * m, 40 * m, 24 * m, 6 * m), BROWN, outline=4 * m)
    c.shape(cut(ellipse(64 * m, 56 * m, 40 * m, 22 * m), rbox(64 * m, 74 * m, 44 * m, 16 * m)), shade(BROWN, 0.15), outline=4 * m)
    c.fill(rbox(64 * m, 66 * m, 42 * m, 4 * m), GOLD)
    c.shape(rbox(64 * m, 70 * m, 8 * m, 10 * m, 3 * m), GOLD, outline=3 * m)


RANKS = [("Bronze", (0.80, 0.50, 0.28)), ("Silver", (0.78, 0.80, 0.86)), ("Gold", GOLD),
         ("Emerald", GREEN), ("Sapphire", BLUE), ("Ruby", RED), ("Amethyst", PURPLE), ("Diamond", (0.70, 0.95, 1.0))]


def icon_rank(c, s, color, stars, glow=False):
    m = s / 128
    if glow:
        c.fill(circle(64 * m, 64 * m, 62 * m), YELLOW, alpha=0.35)
    c.shape(polygon([(64 * m, 10 * m), (108 * m, 34 * m), (108 * m, 78 * m), (64 * m, 118 * m), (20 * m, 78 * m),
                     (20 * m, 34 * m)]), color, outline=4 * m, shader=vgrad(shade(color, 0.3), shade(color, -0.25), 10 * m, 118 * m))
    offsets = {1: [0], 2: [-14, 14], 3: [-22, 0, 22]}[min(3, stars)]
    for dx in offsets:
        c.shape(star((64 + dx) * m, 62 * m, 12 * m, 5 * m), WHITE, outline=2.5 * m)


# ---------------------------------------------------------------- UI sprites (white, tinted by the screens)

def ui_sprites(root):
    for name, size, radius in (("Panel", 96, 28), ("Button", 64, 20)):
        c = Canvas(size, size)
        c.fill(rbox(size / 2, size / 2, size / 2 - 1, size / 2 - 1, radius), WHITE)
        c.save(os.path.join(root, "UI", name + ".png"))
    c = Canvas(64, 64)
    c.fill(circle(32, 32, 31), WHITE)
    c.save(os.path.join(root, "UI", "Circle.png"))
    c = Canvas(64, 64)
    coin(c, 32, 32, 28)
    c.save(os.path.join(root, "UI", "Coin.png"))
    c = Canvas(96, 96)  # white, tinted by the rating prompt (empty / filled)
    c.fill(star(48, 51, 45, 19), WHITE)
    c.save(os.path.join(root, "UI", "Star.png"))
    c = Canvas(64, 64)
    key = union(cut(circle(20, 32, 14), circle(20, 32, 6)), rbox(40, 32, 20, 4.5, 2), rbox(54, 40, 3.5, 6, 1.5),
                rbox(46, 39, 3, 5, 1.5))
    c.shape(key, GOLD, outline=2.5)
    c.save(os.path.join(root, "UI", "Key.png"))
    c = Canvas(64, 64)
    c.fill(key, WHITE, alpha=0.35)
    c.save(os.path.join(root, "UI", "KeySlot.png"))
    c = Canvas(64, 64)
    c.fill(cut(circle(32, 32, 30), circle(32, 32, 22)), WHITE)
    c.save(os.path.join(root, "UI", "Ring.png"))
    c = Canvas(64, 64)
    c.fill(circle(32, 32, 30), WHITE)
    c.fill(union(segment(18, 33, 28, 43, 4.5), segment(28, 43, 47, 22, 4.5)), INK)
    c.save(os.path.join(root, "UI", "Check.png"))
    c = Canvas(64, 64)
    c.fill(cut(rbox(32, 22, 15, 11, 6), rbox(32, 22, 9, 5, 3)), WHITE)
    c.fill(rbox(32, 40, 20, 15, 4), WHITE)
    c.fill(circle(32, 42, 4.5), INK)
    c.save(os.path.join(root, "UI", "Lock.png"))
    c = Canvas(64, 64)
    c.fill(polygon([(20, 14), (52, 32), (20, 50)]), WHITE)
    c.save(os.path.join(root, "UI", "Video.png"))


def app_icon(root):
    """The desktop icon: a phantom peeking over a crate at night, on a rounded tile."""
    s = 256
    c = Canvas(s, s)
    c.shape(rbox(128, 128, 120, 120, 44), NAVY, outline=4, shader=vgrad(shade(NAVY, 0.25), shade(NAVY, -0.1), 8, 248))
    c.fill(circle(196, 62, 18), CREAM)
    pts = [(128 + 62 * math.cos(a), 118 + 64 * math.sin(a)) for a in [math.pi + i * math.pi / 24 for i in range(25)]]
    pts += [(190, 190), (62, 190)]
    c.shape(polygon(pts), WHITE, outline=5, shader=vgrad(WHITE, shade(BLUE, 0.4), 50, 190))
    c.shape(ellipse(104, 110, 12, 18), BLACK, outline=2)
    c.shape(ellipse(152, 110, 12, 18), BLACK, outline=2)
    c.fill(circle(100, 103, 4), WHITE)
    c.fill(circle(148, 103, 4), WHITE)
    c.shape(rbox(128, 190, 88, 44, 8), ORANGE, outline=5, shader=vgrad(ORANGE, shade(ORANGE, -0.25), 146, 234))
    c.fill(rbox(128, 190, 80, 4, 2), shade(ORANGE, -0.35))
    c.fill(rbox(84, 190, 4, 36, 2), shade(ORANGE, -0.35))
    c.fill(rbox(172, 190, 4, 36, 2), shade(ORANGE, -0.35))
    c.save(os.path.join(root, "App", "Hideout.png"))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "Textures")
    root = os.path.normpath(root)
    for name, draw, body, alt in SEEKERS:
        for suffix, colour in (("", body), ("_alt", alt)):
            c = Canvas(256, 256)
            draw(c, colour)
            c.save(os.path.join(root, "Faces", name + suffix + ".png"))
    for name, outfit, hair in (("Human", BLUE, BROWN), ("Hunter", CORAL, BLACK)):
        c = Canvas(256, 256)
        badge(c, shade(outfit, 0.5), 256)
        person(c, 256, outfit, hair=hair)
        c.save(os.path.join(root, "Portraits", name + ".png"))
    c = Canvas(256, 256)
    badge(c, shade(TEAL, 0.4), 256)
    c.shape(rbox(128, 136, 70, 56, 10), WHITE, outline=6)
    c.fill(polygon([(70, 176), (112, 124), (140, 156), (160, 136), (188, 176)]), GREEN)
    c.fill(circle(160, 110, 14), YELLOW)
    c.save(os.path.join(root, "Portraits", "Gallery.png"))

    for name, outfit, accent, pattern in SKINS:
        c = Canvas(128, 128)
        icon_skin(c, 128, outfit, accent, pattern)
        c.save(os.path.join(root, "Icons", "Skin_" + name + ".png"))
    for name in HATS:
        c = Canvas(128, 128)
        icon_hat(c, 128, name)
        c.save(os.path.join(root, "Icons", "Hat_" + name + ".png"))
    for name in WEAPONS:
        c = Canvas(128, 128)
        icon_weapon(c, 128, name)
        c.save(os.path.join(root, "Icons", "Weapon_" + name + ".png"))
    for kind in ("Speed", "Invisible", "Scan"):
        c = Canvas(128, 128)
        icon_booster(c, 128, kind)
        c.save(os.path.join(root, "Icons", "Booster_" + kind + ".png"))
    for name, sky, main_colour, accent, kind in MAPS:
        c = Canvas(192, 128)
        map_icon(c, 192, 128, sky, main_colour, accent, kind)
        c.save(os.path.join(root, "Maps", name + ".png"))
    for n in (1, 2, 3, 5):
        c = Canvas(128, 128)
        icon_coins(c, 128, n)
        c.save(os.path.join(root, "Rewards", "Coins_%d.png" % n))
    c = Canvas(128, 128)
    icon_chest(c, 128)
    c.save(os.path.join(root, "Rewards", "Chest.png"))
    for i, (name, colour) in enumerate(RANKS):
        for glow in (False, True):
            c = Canvas(128, 128)
            icon_rank(c, 128, colour, 1 + i % 3, glow)
            c.save(os.path.join(root, "Progress", name + ("_Highlight" if glow else "") + ".png"))
    ui_sprites(root)
    app_icon(root)


if __name__ == "__main__":
    main()
