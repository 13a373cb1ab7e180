#!/usr/bin/env python3
"""Writes the tileable surface textures of the maps (resources/Textures/Surfaces/) and the
pictures drawn in the world (resources/Textures/World/: the health bar of each side).

Surfaces are light and low in contrast: the map colour tints them (texture x colour), so one
texture serves every floor or wall of its kind. Deterministic: the same files on every run.
Run it again after a change: python3 tools/make_surfaces.py
"""
import math
import os
import random
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Textures")
SIZE = 128


def save_png(path, w, h, pixels):
    """pixels: list of rows of (r, g, b, a) tuples, values 0..255."""
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def clamp(v):
    return max(0, min(255, int(round(v))))


def value_noise(seed, cells):
    """Smooth tileable noise in 0..1 with `cells` lattice cells per side."""
    rng = random.Random(seed)
    grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        fx, fy = x / SIZE * cells, y / SIZE * cells
        x0, y0 = int(fx) % cells, int(fy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        tx, ty = fx - int(fx), fy - int(fy)
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        top = grid[y0][x0] * (1 - tx) + grid[y0][x1] * tx
        bottom = grid[y1][x0] * (1 - tx) + grid[y1][x1] * tx
        return top * (1 - ty) + bottom * ty
    return at


def surface(name, shade):
    """shade(x, y) -> brightness 0..1 (the map colour is multiplied by it)."""
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            v = clamp(shade(x, y) * 255)
            row.append((v, v, v, 255))
        rows.append(row)
    save_png(os.path.join(ROOT, "Surfaces", name + ".png"), SIZE, SIZE, rows)


def tiles():
    n = value_noise(1, 16)

    def f(x, y):
        grout = x % 64 < 2 or y % 64 < 2
        return 0.78 if grout else 0.95 + 0.05 * n(x, y)
    surface("Tiles", f)


def brick():
    n = value_noise(2, 32)

    def f(x, y):
        row = y // 16
        offset = 16 if row % 2 else 0
        mortar = y % 16 < 2 or (x + offset) % 32 < 2
        if mortar:
            return 0.86
        brick_id = (row * 7 + (x + offset) // 32 * 13) % 5
        return 0.8 + 0.04 * brick_id + 0.06 * n(x, y)
    surface("Brick", f)


def wood():
    n = value_noise(3, 8)

    def f(x, y):
        plank = x // 32
        grain = 0.5 + 0.5 * math.sin((y / SIZE * 6 + n(x, y) * 2.5 + plank * 1.7) * math.pi * 2)
        seam = x % 32 < 1
        return 0.72 if seam else 0.84 + 0.1 * grain + 0.02 * plank % 3
    surface("Wood", f)


def grass():
    n = value_noise(4, 16)
    m = value_noise(5, 64)

    def f(x, y):
        return 0.82 + 0.1 * n(x, y) + 0.08 * m(x, y)
    surface("Grass", f)


def asphalt():
    rng = random.Random(6)
    speck = [[rng.random() for _ in range(SIZE)] for _ in range(SIZE)]
    n = value_noise(7, 8)

    def f(x, y):
        return 0.86 + 0.06 * n(x, y) + (0.08 if speck[y][x] > 0.93 else 0.0) - (0.05 if speck[y][x] < 0.05 else 0.0)
    surface("Asphalt", f)


def water():
    n = value_noise(8, 8)

    def f(x, y):
        wave = 0.5 + 0.5 * math.sin((x / SIZE * 2 + n(x, y) * 1.5) * math.pi * 2 + y / SIZE * math.pi * 4)
        return 0.85 + 0.12 * wave
    surface("Water", f)


def health_bar(name, top, bottom):
    """A rounded bar 128 x 16 with a soft vertical gradient and a light rim."""
    w, h = 128, 16
    rows = []
    for y in range(h):
        t = y / (h - 1)
        colour = [a * (1 - t) + b * t for a, b in zip(top, bottom)]
        row = []
        for x in range(w):
            # Rounded ends: distance to the capsule's axis.
            cx = min(max(x + 0.5, h / 2), w - h / 2)
            d = math.hypot(x + 0.5 - cx, y + 0.5 - h / 2)
            alpha = clamp((h / 2 - d) * 255)
            rim = 1.25 if y < 3 else 1.0
            row.append((clamp(colour[0] * rim), clamp(colour[1] * rim), clamp(colour[2] * rim), alpha))
        rows.append(row)
    save_png(os.path.join(ROOT, "World", name + ".png"), w, h, rows)


def main():
    tiles()
    brick()
    wood()
    grass()
    asphalt()
    water()
    health_bar("HealthAlly", (120, 230, 110), (40, 160, 60))
    health_bar("HealthEnemy", (255, 110, 100), (190, 40, 40))
    print("wrote 6 surfaces and 2 world pictures under", os.path.relpath(ROOT))


if __name__ == "__main__":
    main()
