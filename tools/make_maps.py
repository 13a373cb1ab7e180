#!/usr/bin/env python3
"""Writes the map scenes (resources/Scenes/*.json), the scene list and the map templates
(resources/Templates/Door, Box, Coin, Key).

Pure standard library and deterministic: every random choice comes from a seeded generator and
every number is rounded, so running it twice gives identical files.

Conventions used throughout:
  x east, y up, z north, metres. A floor's top is the walkable level; a point stands 0.1 above it.
  Unit meshes fit the unit cube centred on the object (box 1x1x1, cylinder 1 across and 1 high,
  sphere 1 across); the object's scale sizes them.
  Euler rotations are degrees applied Z, then X, then Y; +X pitch looks down, +Y yaw turns +Z to +X.
"""
import json
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES_DIR = os.path.join(ROOT, "resources", "Scenes")
TEMPLATES_DIR = os.path.join(ROOT, "resources", "Templates")

LAYER_DEFAULT = 0
LAYER_OBSTACLE = 8
LAYER_ITEM = 9
# Unseen walls: bodies collide with every layer, but no shot, attack or sight ray asks for this one.
LAYER_BOUNDARY = 11

POINT_LIFT = 0.1        # points stand this far above their floor
DOORWAY_WIDTH = 2.0     # doorways that carry a door
DOORWAY_HEIGHT = 2.5
DOOR_PANEL_LENGTH = 1.6  # the template's panel; instances are stretched to fill the doorway
DOOR_STRETCH = 1.2
COIN_LIFT = 0.9         # coin and key centres above their floor
WALL_TAG = "Wall"


# ---------------------------------------------------------------------------------------------
# Object tree

def num(v):
    v = round(float(v), 3)
    return 0.0 if v == 0 else v


def vec(v):
    return [num(x) for x in v]


def rgba(c, a=1.0):
    return vec(list(c[:3]) + [a])


class Obj:
    """One scene object; serialises in the scene-file form."""

    def __init__(self, name, position=None, rotation=None, scale=None, components=None, tag=None,
                 layer=None, static=None, template=None, overrides=None, active=None):
        self.name = name
        self.position = position
        self.rotation = rotation
        self.scale = scale
        self.components = components or []
        self.tag = tag
        self.layer = layer
        self.static = static
        self.template = template
        self.overrides = overrides
        self.active = active
        self.children = []
        self._names = set()
        self._counters = {}

    def add(self, child):
        if child.name in self._names:
            raise ValueError("duplicate child name %r under %r" % (child.name, self.name))
        self._names.add(child.name)
        self.children.append(child)
        return child

    def group(self, name):
        return self.add(Obj(name))

    def unique(self, base):
        n = self._counters.get(base, 0)
        while True:
            n += 1
            name = "%s_%02d" % (base, n)
            if name not in self._names:
                self._counters[base] = n
                return name

    def to_json(self):
        j = {"name": self.name}
        if self.tag:
            j["tag"] = self.tag
        if self.layer:
            j["layer"] = self.layer
        if self.static:
            j["static"] = True
        if self.active is False:
            j["active"] = False
        if self.template:
            j["template"] = self.template
        if self.position is not None:
            j["position"] = vec(self.position)
        if self.rotation is not None and any(abs(a) > 1e-9 for a in self.rotation):
            j["rotation"] = vec(self.rotation)
        if self.scale is not None:
            j["scale"] = vec(self.scale)
        if self.components:
            j["components"] = self.components
        if self.overrides:
            j["overrides"] = self.overrides
        if self.children:
            j["children"] = [c.to_json() for c in self.children]
        return j


# Generated surface textures (tools/make_surfaces.py), tinted by the colour; one tile per this
# many metres.
SURFACE_TILE_METRES = {"Tiles": 2.0, "Wood": 3.0, "Grass": 4.0, "Asphalt": 4.0, "Brick": 2.0, "Water": 6.0}
# The floors that have a surface, by their base name (other floors stay plain colour).
FLOOR_SURFACES = {
    "Lawn": "Grass", "Grounds": "Grass", "Living": "Wood", "Corridor": "Wood", "Entry": "Tiles",
    "Kitchen": "Tiles", "Bathroom": "Tiles", "Garage": "Asphalt", "Hallway": "Tiles", "Gym": "Wood",
    "Hall": "Asphalt", "Yard": "Asphalt", "CafeFloor": "Tiles", "Ground": "Tiles", "Upper": "Tiles",
    "Quay": "Asphalt", "OfficeFloor": "Wood", "Arena": "Tiles", "Restrooms": "Tiles", "Lab": "Tiles",
    "Cafeteria": "Tiles", "Art": "Tiles",
}


def mesh(kind, color, surface=None):
    m = {"type": "MeshRenderer", "mesh": kind, "color": rgba(color)}
    if surface:
        per = 1.0 / SURFACE_TILE_METRES[surface]
        m["texture"] = "Textures/Surfaces/%s.png" % surface
        m["textureScale"] = [per, per]
    return m


def look_rotation(eye, target):
    """Euler angles (pitch, yaw, 0) of an object at `eye` whose +Z looks at `target`."""
    dx, dy, dz = (target[i] - eye[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [pitch, yaw, 0.0]


def shade(c, f):
    return tuple(max(0.0, min(1.0, x * f)) for x in c[:3])


def mix(a, b, t):
    return tuple(a[i] * (1 - t) + b[i] * t for i in range(3))


# ---------------------------------------------------------------------------------------------
# Rectangles

def fill_rects(outer, holes):
    """Rectangles (x0, z0, x1, z1) covering `outer` minus the `holes`, merged into few pieces."""
    xs = sorted({outer[0], outer[2]} | {h[0] for h in holes} | {h[2] for h in holes})
    zs = sorted({outer[1], outer[3]} | {h[1] for h in holes} | {h[3] for h in holes})
    xs = [x for x in xs if outer[0] <= x <= outer[2]]
    zs = [z for z in zs if outer[1] <= z <= outer[3]]

    def free(i, k):
        cx, cz = (xs[i] + xs[i + 1]) / 2, (zs[k] + zs[k + 1]) / 2
        return not any(h[0] < cx < h[2] and h[1] < cz < h[3] for h in holes)

    used = set()
    out = []
    for k in range(len(zs) - 1):
        for i in range(len(xs) - 1):
            if (i, k) in used or not free(i, k):
                continue
            i1 = i
            while i1 + 1 < len(xs) - 1 and (i1 + 1, k) not in used and free(i1 + 1, k):
                i1 += 1
            k1 = k
            while k1 + 1 < len(zs) - 1 and all((ii, k1 + 1) not in used and free(ii, k1 + 1)
                                               for ii in range(i, i1 + 1)):
                k1 += 1
            for kk in range(k, k1 + 1):
                for ii in range(i, i1 + 1):
                    used.add((ii, kk))
            out.append((xs[i], zs[k], xs[i1 + 1], zs[k1 + 1]))
    return out


# ---------------------------------------------------------------------------------------------
# Map builder

class MapBuilder:
    """Collects one map scene: geometry, doors, boxes, coins, keys and the map's points."""

    def __init__(self, name, half_x, half_z, seed):
        self.name = name
        self.half_x = half_x
        self.half_z = half_z
        self.rng = random.Random(seed)
        self.root = Obj("Map")
        geo = self.root.group("Geometry")
        self.g = {k: geo.group(k) for k in ("Floors", "Walls", "Ramps", "Furniture", "Plants", "Decor")}
        self.doors = self.root.group("Doors")
        self.boxes = self.root.group("Boxes")
        self.coins = self.root.group("Coins")
        self.keys = self.root.group("Keys")
        points = self.root.group("Points")
        self.p = {k: points.group(k) for k in ("Hider", "Seeker", "Items", "Weapons", "Missions", "Overview")}
        self.overview = None

    # --- raw boxes -----------------------------------------------------------------------------
    def solid(self, group, base, center, size, color, layer=LAYER_OBSTACLE, tag=None, rot=None,
              kind="box", collider=True, static=True, collider_size=None, surface=None):
        g = self.g[group] if isinstance(group, str) else group
        comps = [mesh(kind, color, surface)]
        if collider:
            bc = {"type": "BoxCollider"}
            if collider_size:
                bc["size"] = vec(collider_size)
            comps.append(bc)
        o = Obj(g.unique(base), position=center, rotation=rot, scale=size, components=comps,
                tag=tag, layer=layer, static=static)
        return g.add(o)

    def block(self, base, x0, z0, x1, z1, y0, y1, color, group="Furniture", **kw):
        """An axis-aligned solid between two corners."""
        return self.solid(group, base, ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2),
                          (abs(x1 - x0), abs(y1 - y0), abs(z1 - z0)), color, **kw)

    def decor(self, base, center, size, color, kind="box", rot=None, group="Decor"):
        """Visual only: no collider, so not part of the navigation geometry (which is built from
        the colliders of static objects); static, since it never moves (its shadow is drawn once)."""
        return self.solid(group, base, center, size, color, rot=rot, kind=kind, collider=False)

    def patch(self, base, x0, z0, x1, z1, top, color, thick=0.02):
        """A flat visual patch lying on a floor (paths, rugs, markings)."""
        return self.decor(base, ((x0 + x1) / 2, top + thick / 2, (z0 + z1) / 2),
                          (x1 - x0, thick, z1 - z0), color)

    # --- floors and walls ----------------------------------------------------------------------
    def floor(self, base, x0, z0, x1, z1, color, top=0.0, thick=0.4, group="Floors"):
        return self.block(base, x0, z0, x1, z1, top - thick, top, color, group=group,
                          layer=LAYER_DEFAULT, surface=FLOOR_SURFACES.get(base))

    def floor_around(self, base, outer, holes, color, top=0.0, thick=0.4):
        for r in fill_rects(outer, holes):
            self.floor(base, r[0], r[1], r[2], r[3], color, top, thick)

    def wall(self, axis, at, a0, a1, color, height=3.5, thick=0.3, base=0.0, openings=(),
             tag=WALL_TAG, name="Wall", group="Walls"):
        """A straight wall along `axis` ('x' or 'z') at the other coordinate `at`, from a0 to a1.

        openings: (centre, width, top[, sill]) measured from `base`. A doorway has no sill; a window
        has one. Wall above an opening becomes a lintel, below it a sill.
        """
        a0, a1 = min(a0, a1), max(a0, a1)
        ops = sorted((o[0] - o[1] / 2, o[0] + o[1] / 2, o[2], o[3] if len(o) > 3 else 0.0) for o in openings)
        pieces = []  # (from, to, y0, y1)
        cur = a0
        for lo, hi, top, sill in ops:
            if lo < a0 - 1e-6 or hi > a1 + 1e-6 or lo < cur - 1e-6:
                raise ValueError("%s: opening %.2f..%.2f outside wall %.2f..%.2f" % (self.name, lo, hi, a0, a1))
            if lo > cur + 1e-6:
                pieces.append((cur, lo, 0.0, height))
            if top < height - 1e-6:
                pieces.append((lo, hi, top, height))
            if sill > 1e-6:
                pieces.append((lo, hi, 0.0, sill))
            cur = hi
        if a1 > cur + 1e-6:
            pieces.append((cur, a1, 0.0, height))
        for lo, hi, y0, y1 in pieces:
            if axis == "x":
                self.block(name, lo, at - thick / 2, hi, at + thick / 2, base + y0, base + y1, color,
                           group=group, tag=tag)
            else:
                self.block(name, at - thick / 2, lo, at + thick / 2, hi, base + y0, base + y1, color,
                           group=group, tag=tag)

    def rail(self, axis, at, a0, a1, color, base=0.0, height=1.1, thick=0.15, group="Furniture"):
        """A barrier (railing, parapet, kerb): an obstacle that is not a wall."""
        self.wall(axis, at, a0, a1, color, height=height, thick=thick, base=base, tag=None,
                  name="Rail", group=group)

    # --- slopes and steps ----------------------------------------------------------------------
    def ramp(self, x0, z0, x1, z1, y0, y1, rise_dir, color, thick=0.3, rails=None, base="Ramp"):
        """A ramp over the footprint (x0..x1, z0..z1) whose top rises from y0 to y1 toward
        rise_dir ('+x', '-x', '+z', '-z'). Optional rails (colour) along both long sides."""
        x0, x1 = min(x0, x1), max(x0, x1)
        z0, z1 = min(z0, z1), max(z0, z1)
        along_x = rise_dir[1] == "x"
        run = (x1 - x0) if along_x else (z1 - z0)
        width = (z1 - z0) if along_x else (x1 - x0)
        h = y1 - y0
        slope = math.atan2(h, run)
        length = math.hypot(run, h)
        yaw = {"+z": 0.0, "-z": 180.0, "+x": 90.0, "-x": -90.0}[rise_dir]
        rot = [-math.degrees(slope), yaw, 0.0]
        # Surface normal and the direction up the slope, in world space.
        d = {"+z": (0, 1), "-z": (0, -1), "+x": (1, 0), "-x": (-1, 0)}[rise_dir]
        up_slope = (d[0] * math.cos(slope), math.sin(slope), d[1] * math.cos(slope))
        normal = (-d[0] * math.sin(slope), math.cos(slope), -d[1] * math.sin(slope))
        mid = ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)
        centre = tuple(mid[i] - normal[i] * thick / 2 for i in range(3))
        self.solid("Ramps", base, centre, (width, thick, length), color, layer=LAYER_DEFAULT, rot=rot)
        if rails:
            rh, rt = 1.0, 0.15
            side = (abs(d[1]), 0, abs(d[0]))  # horizontal, across the ramp
            for s in (-1, 1):
                off = s * (width / 2 - rt / 2)
                c = tuple(mid[i] + side[i] * off + normal[i] * rh / 2 for i in range(3))
                self.solid("Ramps", base + "Rail", c, (rt, rh, length), rails, rot=rot)
        return slope

    def stairs(self, x0, z0, x1, z1, y0, y1, rise_dir, color, steps, nose=None):
        """Solid steps over the footprint rising toward rise_dir; every step rises (y1-y0)/steps."""
        x0, x1 = min(x0, x1), max(x0, x1)
        z0, z1 = min(z0, z1), max(z0, z1)
        rise = (y1 - y0) / steps
        if rise > 0.3 + 1e-9:
            raise ValueError("%s: step of %.2f m" % (self.name, rise))
        along_x = rise_dir[1] == "x"
        run = (x1 - x0) if along_x else (z1 - z0)
        tread = run / steps
        for i in range(steps):
            top = y0 + rise * (i + 1)
            c = color if nose is None or i % 2 == 0 else nose
            if rise_dir == "+x":
                self.block("Step", x0 + i * tread, z0, x0 + (i + 1) * tread, z1, y0, top, c, group="Ramps", layer=LAYER_DEFAULT)
            elif rise_dir == "-x":
                self.block("Step", x1 - (i + 1) * tread, z0, x1 - i * tread, z1, y0, top, c, group="Ramps", layer=LAYER_DEFAULT)
            elif rise_dir == "+z":
                self.block("Step", x0, z0 + i * tread, x1, z0 + (i + 1) * tread, y0, top, c, group="Ramps", layer=LAYER_DEFAULT)
            else:
                self.block("Step", x0, z1 - (i + 1) * tread, x1, z1 - i * tread, y0, top, c, group="Ramps", layer=LAYER_DEFAULT)

    # --- furniture helpers ---------------------------------------------------------------------
    def column(self, base, x, z, diameter, y0, y1, color, group="Furniture", collider=True):
        """A round post: a cylinder with a box collider inscribed in it."""
        k = 0.72
        return self.solid(group, base, (x, (y0 + y1) / 2, z), (diameter, y1 - y0, diameter), color,
                          kind="cylinder", collider=collider, collider_size=(k, 1, k))

    def tree(self, x, z, pal, size=1.0, base=0.0):
        trunk_h = 2.6 * size
        self.column("Trunk", x, z, 0.45 * size, base, base + trunk_h, pal["trunk"], group="Plants")
        leaf = pal["leaf"][self.rng.randrange(len(pal["leaf"]))]
        d = (3.2 + self.rng.random() * 1.2) * size
        self.decor("Canopy", (x, base + trunk_h + d * 0.35, z), (d, d * 0.9, d), leaf, kind="sphere", group="Plants")
        d2 = d * 0.62
        ox, oz = self.rng.uniform(-0.5, 0.5) * size, self.rng.uniform(-0.5, 0.5) * size
        self.decor("Canopy", (x + ox, base + trunk_h + d * 0.8, z + oz), (d2, d2 * 0.9, d2), shade(leaf, 1.08),
                   kind="sphere", group="Plants")

    def bush(self, x, z, d, color, base=0.0):
        self.solid("Plants", "Bush", (x, base + d * 0.4, z), (d, d * 0.8, d), color, kind="sphere",
                   collider_size=(0.75, 1, 0.75))

    def potted_plant(self, x, z, pot, leaf, base=0.0):
        self.column("Pot", x, z, 0.5, base, base + 0.5, pot)
        self.decor("Leaves", (x, base + 0.95, z), (0.8, 0.9, 0.8), leaf, kind="sphere")

    def table(self, base, x, z, sx, sz, h, top_color, leg_color, floor=0.0, group="Furniture"):
        """A table: a solid top slab over four legs (legs are obstacles, the space under is not walkable)."""
        self.block(base + "Top", x - sx / 2, z - sz / 2, x + sx / 2, z + sz / 2, floor + h - 0.06, floor + h, top_color, group=group)
        lx, lz = sx / 2 - 0.08, sz / 2 - 0.08
        for i, (dx, dz) in enumerate(((-lx, -lz), (lx, -lz), (-lx, lz), (lx, lz))):
            self.block(base + "Leg", x + dx - 0.05, z + dz - 0.05, x + dx + 0.05, z + dz + 0.05, floor, floor + h - 0.06,
                       leg_color, group=group)

    def chair(self, x, z, facing, seat, floor=0.0):
        """A chair whose sitter faces `facing` ('+x', '-x', '+z', '-z')."""
        self.block("ChairSeat", x - 0.23, z - 0.23, x + 0.23, z + 0.23, floor, floor + 0.46, seat)
        d = {"+x": (-1, 0), "-x": (1, 0), "+z": (0, -1), "-z": (0, 1)}[facing]
        bx, bz = x + d[0] * 0.2, z + d[1] * 0.2
        hx, hz = (0.04, 0.23) if d[0] else (0.23, 0.04)
        self.block("ChairBack", bx - hx, bz - hz, bx + hx, bz + hz, floor + 0.46, floor + 0.95, shade(seat, 0.9))

    def car(self, x, z, along, color, floor=0.0, glass=(0.42, 0.50, 0.56)):
        """A parked car, 4.4 long, its length along `along` ('x' or 'z')."""
        L, W = 4.4, 1.9
        sx, sz = (L, W) if along == "x" else (W, L)
        self.block("CarBody", x - sx / 2, z - sz / 2, x + sx / 2, z + sz / 2, floor + 0.25, floor + 1.0, color)
        cx, cz = (L * 0.5, W * 0.9) if along == "x" else (W * 0.9, L * 0.5)
        self.block("CarCabin", x - cx / 2, z - cz / 2, x + cx / 2, z + cz / 2, floor + 1.0, floor + 1.5, glass)
        wheel = (0.16, 0.16, 0.17)
        for a in (-1, 1):
            for b in (-1, 1):
                if along == "x":
                    wx, wz, rot = x + a * L * 0.33, z + b * (W / 2 - 0.1), [90, 0, 0]
                else:
                    wx, wz, rot = x + b * (W / 2 - 0.1), z + a * L * 0.33, [0, 0, 90]
                self.decor("Wheel", (wx, floor + 0.33, wz), (0.66, 0.24, 0.66), wheel, kind="cylinder", rot=rot)

    # --- doors, boxes, collectables ------------------------------------------------------------
    def door(self, axis, x, z, floor=0.0, flip=False):
        """A door in a doorway centred at (x, z) of a wall running along `axis`."""
        half = DOOR_PANEL_LENGTH * DOOR_STRETCH / 2
        if axis == "x":
            yaw = 90.0 if not flip else -90.0
            hx, hz = (x - half, z) if not flip else (x + half, z)
        else:
            yaw = 0.0 if not flip else 180.0
            hx, hz = (x, z - half) if not flip else (x, z + half)
        w = self.doors.add(Obj(self.doors.unique("Doorway"), position=(hx, floor, hz), rotation=[0, yaw, 0]))
        w.add(Obj("Door", template="Templates/Door", scale=(1, 1, DOOR_STRETCH)))

    def crate(self, x, z, floor=0.0, yaw=0.0):
        self.boxes.add(Obj(self.boxes.unique("Box"), template="Templates/Box",
                           position=(x, floor + 0.5, z), rotation=[0, yaw, 0]))

    def coin_trail(self, pts, floor=0.0):
        for p in pts:
            y = (p[2] if len(p) > 2 else floor) + COIN_LIFT
            self.coins.add(Obj(self.coins.unique("Coin"), template="Templates/Coin", position=(p[0], y, p[1])))

    def coin_line(self, a, b, n, floor=0.0):
        pts = [(a[0] + (b[0] - a[0]) * i / (n - 1), a[1] + (b[1] - a[1]) * i / (n - 1)) for i in range(n)]
        self.coin_trail(pts, floor)

    def key(self, x, z, floor=0.0, yaw=0.0):
        self.keys.add(Obj(self.keys.unique("Key"), template="Templates/Key",
                          position=(x, floor + COIN_LIFT, z), rotation=[0, yaw, 0]))

    # --- points --------------------------------------------------------------------------------
    def _point(self, kind, prefix, x, z, floor, components=None, yaw=0.0):
        g = self.p[kind]
        name = "%s%02d" % (prefix, len(g.children) + 1)
        return g.add(Obj(name, position=(x, floor + POINT_LIFT, z), rotation=[0, yaw, 0], components=components))

    def hiders(self, pts):
        for p in pts:
            self._point("Hider", "H", p[0], p[1], p[2] if len(p) > 2 else 0.0)

    def seekers(self, pts):
        for p in pts:
            self._point("Seeker", "S", p[0], p[1], p[2] if len(p) > 2 else 0.0)

    def items(self, pts):
        for p in pts:
            self._point("Items", "I", p[0], p[1], p[2] if len(p) > 2 else 0.0,
                        [{"type": "ItemsSpawnVesmar", "curItemType": 0}])

    def weapons(self, pts):
        for p in pts:
            self._point("Weapons", "W", p[0], p[1], p[2] if len(p) > 2 else 0.0,
                        [{"type": "ItemsSpawnVesmar", "curItemType": 1}])

    def missions(self, pts):
        for p in pts:
            self._point("Missions", "M", p[0], p[1], p[2] if len(p) > 2 else 0.0)

    def camera(self, eye, target):
        self.overview = self.p["Overview"].add(Obj("Camera", position=eye, rotation=look_rotation(eye, target)))

    # --- output --------------------------------------------------------------------------------
    def boundary(self, color, height=4.0, thick=0.5, post_color=None, post_every=0.0):
        hx, hz = self.half_x, self.half_z
        self.wall("x", -hz + thick / 2, -hx, hx, color, height=height, thick=thick, name="Boundary")
        self.wall("x", hz - thick / 2, -hx, hx, color, height=height, thick=thick, name="Boundary")
        self.wall("z", -hx + thick / 2, -hz + thick, hz - thick, color, height=height, thick=thick, name="Boundary")
        self.wall("z", hx - thick / 2, -hz + thick, hz - thick, color, height=height, thick=thick, name="Boundary")
        self.unseen_boundary(height, thick)
        if post_color and post_every > 0:
            for side in (-1, 1):
                n = int(2 * hx / post_every)
                for i in range(1, n):
                    x = -hx + i * post_every
                    z = side * (hz - thick / 2)
                    self.block("Post", x - 0.2, z - 0.35, x + 0.2, z + 0.35, 0, height + 0.2, post_color, group="Walls")
                n = int(2 * hz / post_every)
                for i in range(1, n):
                    z = -hz + i * post_every
                    x = side * (hx - thick / 2)
                    self.block("Post", x - 0.35, z - 0.2, x + 0.35, z + 0.2, 0, height + 0.2, post_color, group="Walls")

    def unseen_wall(self, axis, at, a0, a1, y0, thick, height=40.0):
        """A collider without a picture along `axis` at `at`, from a0 to a1, `height` up from y0: it
        stops bodies, not shots or sight (no wall tag, a layer of its own). Not static, so not part
        of the baked mesh."""
        c = (a0 + a1) / 2
        center = (c, y0 + height / 2, at) if axis == "x" else (at, y0 + height / 2, c)
        size = (a1 - a0, height, thick) if axis == "x" else (thick, height, a1 - a0)
        return self.g["Walls"].add(Obj(self.g["Walls"].unique("Unseen"), position=center, scale=size,
                                       components=[{"type": "BoxCollider"}], layer=LAYER_BOUNDARY, static=False))

    def unseen_boundary(self, height, thick):
        """Unseen walls on the map's edge from `height` up to well above any jump or jetpack lift:
        standing on furniture by a fence, a jump could clear it and leave the map."""
        hx, hz = self.half_x, self.half_z
        for axis, at, a0, a1 in (("x", -hz, -hx, hx), ("x", hz, -hx, hx), ("z", -hx, -hz, hz), ("z", hx, -hz, hz)):
            self.unseen_wall(axis, at - thick / 2 if at > 0 else at + thick / 2, a0, a1, height, thick)

    def finish(self):
        def refs(kind):
            return [{"ref": "Map/Points/%s/%s" % (kind, c.name)} for c in self.p[kind].children]
        self.root.components = [{
            "type": "MapVesmar",
            "startMapCam": {"ref": "Map/Points/Overview/" + self.overview.name},
            "coinTemplate": "Templates/Coin",
            "hiderAvailablePositions": refs("Hider"),
            "seekerAvailablePositions": refs("Seeker"),
            "itemAvailablePositions": refs("Items"),
            "weaponAvailablePositions": refs("Weapons"),
            "missionSpawnPositions": refs("Missions"),
        }, {"type": "NavMeshSurface"}]
        for k in list(self.g):
            if not self.g[k].children:
                pass
        return {"name": self.name, "objects": [self.root.to_json()]}


# ---------------------------------------------------------------------------------------------
# Templates

def build_templates():
    L, H, T = DOOR_PANEL_LENGTH, 2.4, 0.1
    wood = (0.58, 0.42, 0.30)
    door = Obj("Door", components=[
        {"type": "DoorVesmar", "openCollider": {"ref": "Panel"}, "doorCurCheckType": 0, "isReverse": False},
        {"type": "BoxCollider", "isTrigger": True, "center": vec((0, H / 2 + 0.05, L / 2)), "size": vec((3.0, H, L))},
    ])
    door.add(Obj("Panel", layer=LAYER_OBSTACLE, position=(0, H / 2 + 0.05, L / 2), scale=(T, H, L),
                 components=[mesh("box", wood), {"type": "BoxCollider"}]))
    # Inset panels and a handle on both faces (visual only).
    for side in (-1, 1):
        for i, (y, h) in enumerate(((0.75, 0.9), (1.75, 0.7))):
            door.add(Obj("Inset%s%d" % ("A" if side < 0 else "B", i + 1), layer=LAYER_OBSTACLE,
                         position=(side * (T / 2 + 0.005), y + 0.05, L / 2), scale=(0.01, h, L * 0.7),
                         components=[mesh("box", shade(wood, 0.86))]))
        door.add(Obj("Handle" + ("A" if side < 0 else "B"), layer=LAYER_OBSTACLE,
                     position=(side * (T / 2 + 0.04), 1.05, L - 0.18), scale=(0.06, 0.06, 0.16),
                     components=[mesh("box", (0.78, 0.70, 0.52))]))

    crate_wood = (0.68, 0.52, 0.33)
    box = Obj("Box", tag="Attackable", layer=LAYER_OBSTACLE, scale=None, components=[
        mesh("box", crate_wood), {"type": "BoxCollider"}, {"type": "BoxVesmar"},
    ])
    # Darker slats on four faces and the top, slightly proud of the box (visual only).
    slat = shade(crate_wood, 0.78)
    for axis, sign in (("x", -1), ("x", 1), ("z", -1), ("z", 1)):
        for i, y in enumerate((-0.4, 0.4)):
            if axis == "x":
                pos, sc = (sign * 0.505, y, 0), (0.01, 0.12, 1.0)
            else:
                pos, sc = (0, y, sign * 0.505), (1.0, 0.12, 0.01)
            box.add(Obj("Slat%s%s%d" % (axis.upper(), "N" if sign < 0 else "P", i + 1), layer=LAYER_OBSTACLE,
                        position=pos, scale=sc, components=[mesh("box", slat)]))
        if axis == "x":
            pos, sc, rot = (sign * 0.505, 0, 0), (0.01, 0.12, 1.25), [45, 0, 0]
        else:
            pos, sc, rot = (0, 0, sign * 0.505), (1.25, 0.12, 0.01), [0, 0, 45]
        box.add(Obj("Brace%s%s" % (axis.upper(), "N" if sign < 0 else "P"), layer=LAYER_OBSTACLE,
                    position=pos, rotation=rot, scale=sc, components=[mesh("box", slat)]))

    gold = (0.93, 0.76, 0.30)
    coin = Obj("Coin", layer=LAYER_ITEM, components=[
        {"type": "CoinVesmar"}, {"type": "SphereCollider", "isTrigger": True, "radius": 0.6},
    ])
    coin.add(Obj("Disc", layer=LAYER_ITEM, rotation=[90, 0, 0], scale=(0.7, 0.08, 0.7),
                 components=[mesh("cylinder", gold)]))
    coin.add(Obj("Emboss", layer=LAYER_ITEM, rotation=[90, 0, 0], scale=(0.46, 0.1, 0.46),
                 components=[mesh("cylinder", shade(gold, 0.9))]))

    brass = (0.86, 0.68, 0.34)
    key = Obj("Key", layer=LAYER_ITEM, components=[
        {"type": "KeyVesmar"},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0, 0], "size": [1.0, 1.4, 1.0]},
    ])
    # Upright key: a square bow on top, a shaft down, two teeth to the side.
    parts = [
        ("BowTop", (0, 0.46, 0), (0.34, 0.08, 0.06)),
        ("BowBottom", (0, 0.2, 0), (0.34, 0.08, 0.06)),
        ("BowLeft", (-0.13, 0.33, 0), (0.08, 0.34, 0.06)),
        ("BowRight", (0.13, 0.33, 0), (0.08, 0.34, 0.06)),
        ("Shaft", (0, -0.15, 0), (0.08, 0.62, 0.06)),
        ("ToothUpper", (0.09, -0.3, 0), (0.12, 0.07, 0.06)),
        ("ToothLower", (0.11, -0.42, 0), (0.16, 0.08, 0.06)),
    ]
    for name, pos, sc in parts:
        key.add(Obj(name, layer=LAYER_ITEM, position=pos, scale=sc, components=[mesh("box", brass)]))
    key.add(Obj("Gem", layer=LAYER_ITEM, position=(0, 0.33, 0), scale=(0.12, 0.12, 0.07),
                components=[mesh("sphere", (0.40, 0.62, 0.70))]))
    coin.components.append(motion(None, turn=120, bob=0.0))
    key.components.append(motion(None, turn=70, bob=0.12))
    minimap_icon(key, brass, size=0.6)

    out = {"Door": door, "Box": box, "Coin": coin, "Key": key}
    out.update(build_effects())
    out.update(build_pickups())
    out.update(build_missions())
    # The box breaks into a burst of splinters with its sound.
    box.components[2].update({"breakEffect": "Templates/BoxBreak", "breakAudio": "Audio/Sfx/box_break.wav"})
    coin.components[0]["hitEffect"] = "Templates/Collectables/CoinSparkle"
    key.components[0]["hitEffect"] = "Templates/Collectables/PickupSparkle"
    return out


def motion(visual, turn=90.0, bob=0.15, speed=2.2):
    c = {"type": "PickupMotionVesmar", "turnSpeed": turn, "bobHeight": bob, "bobSpeed": speed}
    c["visual"] = {"ref": visual} if visual else None
    if c["visual"] is None:
        c.pop("visual")
    return c


def effect(name, color, end, burst, speed, life, size, spread=1.0, gravity=-6.0, auto=1.2):
    """A pooled one-shot burst that returns itself to the pool."""
    return Obj(name, components=[
        {"type": "RecylableObject", "isAutoRecyle": True, "timeAutoRecyle": auto},
        {"type": "ParticleSystem", "burst": burst, "lifetime": life, "speed": speed, "spread": spread, "size": size,
         "gravity": gravity, "startColor": rgba(color), "endColor": rgba(end, 0.0), "playOnEnable": True,
         "additive": True},
    ])


def build_effects():
    return {
        "Collectables/PickupSparkle": effect("PickupSparkle", (1.0, 0.95, 0.6), (1.0, 0.8, 0.3), 18, 3.0, 0.6, 0.14),
        "Collectables/CoinSparkle": effect("CoinSparkle", (1.0, 0.86, 0.3), (1.0, 0.7, 0.2), 12, 2.5, 0.5, 0.12),
        "BoxBreak": Obj("BoxBreak", components=[
            {"type": "RecylableObject", "isAutoRecyle": True, "timeAutoRecyle": 1.5},
            {"type": "ParticleSystem", "burst": 26, "lifetime": 1.0, "speed": 4.5, "spread": 0.8, "size": 0.2,
             "gravity": -12.0, "startColor": rgba((0.68, 0.52, 0.33)), "endColor": rgba((0.5, 0.38, 0.24), 0.0),
             "playOnEnable": True, "additive": False}]),
    }


# Booster pick-ups: (record type, colour, the shape that says what it gives).
BOOSTERS = [("Speed", (0.98, 0.62, 0.18)), ("Invisible", (0.62, 0.74, 0.98)), ("Scan", (0.36, 0.90, 0.52))]

# Weapon pick-ups by record ID and kind; extended from the catalogue when it is there.
WEAPONS_DEFAULT = [("Pistol", "pistol", False), ("Rifle", "rifle", False), ("Shotgun", "shotgun", False),
                   ("Bow", "bow", False), ("Bat", "melee", False), ("Minigun", "rifle", True),
                   ("Bazooka", "launcher", True), ("Katana", "melee", True)]


def catalogue_weapons():
    """(ID, kind, special) of every weapon record in resources/Data whose pick-up is one of ours,
    or the default set when there is no catalogue yet."""
    folder = os.path.join(ROOT, "resources", "Data")
    prefix = "Templates/Collectables/Weapon_"
    kinds = (("shotgun", "shotgun"), ("bow", "bow"), ("bazooka", "launcher"), ("launcher", "launcher"),
             ("revolver", "pistol"), ("pistol", "pistol"), ("uzi", "pistol"))
    found = []
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if not name.endswith(".json"):
            continue
        try:
            with open(os.path.join(folder, name), encoding="utf-8") as fh:
                data = json.load(fh)
        except (OSError, ValueError):
            continue
        lists = [v for v in data.values() if isinstance(v, list)] if isinstance(data, dict) else []
        for records in lists:
            for r in records:
                t = r.get("ItemTemplate", "") if isinstance(r, dict) else ""
                if not t.startswith(prefix):
                    continue
                wid = t[len(prefix):]
                text = (wid + " " + str(r.get("gunType", ""))).lower()
                kind = "melee" if r.get("IsMeele") else next((k for key, k in kinds if key in text), "rifle")
                found.append((wid, kind, bool(r.get("IsSpecial"))))
    return found or WEAPONS_DEFAULT


def minimap_icon(owner, color, size=0.7):
    """A dot on the mini-map, on its own child so the item's component can name it."""
    owner.add(Obj("MiniMapIcon", components=[{"type": "MinimapIcon", "color": rgba(color), "size": size}]))
    owner.components[0]["miniMapIcon"] = {"ref": "MiniMapIcon"}


def pickup_base(name, extra_components, icon_color):
    o = Obj(name, layer=LAYER_ITEM, components=extra_components + [
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.9},
        motion("Visual", turn=90.0, bob=0.15),
    ])
    vis = o.add(Obj("Visual", layer=LAYER_ITEM))
    minimap_icon(o, icon_color)
    return o, vis


def build_pickups():
    out = {}
    for kind, color in BOOSTERS:
        o, vis = pickup_base("Booster_" + kind, [
            {"type": "CollectableBoosterVesmar", "curType": ["Speed", "Invisible", "Scan"].index(kind),
             "hitEffect": "Templates/Collectables/PickupSparkle"}], color)
        vis.add(Obj("Capsule", layer=LAYER_ITEM, scale=(0.55, 0.55, 0.55), components=[mesh("capsule", color)]))
        vis.add(Obj("Band", layer=LAYER_ITEM, scale=(0.6, 0.12, 0.6), components=[mesh("cylinder", shade(color, 0.6))]))
        if kind == "Speed":      # an arrow
            vis.add(Obj("Arrow", layer=LAYER_ITEM, position=(0, 0.62, 0), rotation=[0, 0, 45], scale=(0.22, 0.22, 0.08),
                        components=[mesh("box", (1.0, 1.0, 0.9))]))
        elif kind == "Invisible":  # a pale ring
            vis.add(Obj("Halo", layer=LAYER_ITEM, position=(0, 0.7, 0), scale=(0.5, 0.04, 0.5),
                        components=[mesh("cylinder", (0.92, 0.96, 1.0))]))
        else:                   # an eye: a lens and a pupil
            vis.add(Obj("Lens", layer=LAYER_ITEM, position=(0, 0.66, 0), scale=(0.3, 0.3, 0.3),
                        components=[mesh("sphere", (0.95, 0.98, 0.95))]))
            vis.add(Obj("Pupil", layer=LAYER_ITEM, position=(0, 0.66, 0.12), scale=(0.12, 0.12, 0.1),
                        components=[mesh("sphere", (0.1, 0.3, 0.15))]))
        vis.add(Obj("Glow", layer=LAYER_ITEM, components=[
            {"type": "ParticleSystem", "burst": 0, "rate": 6, "lifetime": 0.9, "speed": 0.6, "spread": 0.3,
             "size": 0.08, "gravity": 0.8, "startColor": rgba(color), "endColor": rgba(color, 0.0),
             "playOnEnable": True, "additive": True, "loop": True}]))
        out["Collectables/Booster_" + kind] = o
    metal, wood, grip = (0.30, 0.32, 0.36), (0.56, 0.40, 0.26), (0.18, 0.18, 0.2)
    for wid, kind, special in catalogue_weapons():
        o, vis = pickup_base("Weapon_" + wid, [
            {"type": "CollectableWeaponVesmar", "rewardIcon": {"ref": "Visual/RewardIcon"},
             "hitEffect": "Templates/Collectables/PickupSparkle"}], (0.95, 0.85, 0.4) if special else (0.9, 0.92, 0.95))
        vis.scale = (1.7, 1.7, 1.7)  # small guns read from across a room
        body = (0.72, 0.58, 0.18) if special else metal
        parts = {
            "pistol": [("Barrel", (0, 0.05, 0.12), (0.1, 0.12, 0.42), body), ("Grip", (0, -0.12, -0.04), (0.09, 0.26, 0.12), grip)],
            "rifle": [("Body", (0, 0, 0), (0.1, 0.14, 0.9), body), ("Stock", (0, -0.05, -0.55), (0.09, 0.2, 0.3), wood),
                      ("Mag", (0, -0.16, 0.1), (0.07, 0.22, 0.1), grip)],
            "shotgun": [("Barrel", (0, 0.03, 0.15), (0.12, 0.1, 0.9), body), ("Stock", (0, -0.04, -0.45), (0.1, 0.18, 0.35), wood),
                        ("Pump", (0, -0.04, 0.25), (0.13, 0.09, 0.25), wood)],
            "bow": [("Limb", (0, 0, 0), (0.06, 0.9, 0.08), wood), ("String", (0, 0, -0.1), (0.02, 0.86, 0.02), (0.9, 0.9, 0.86))],
            "launcher": [("Tube", (0, 0, 0), (0.2, 0.2, 1.0), body), ("Grip", (0, -0.18, -0.1), (0.08, 0.2, 0.1), grip)],
            "melee": [("Blade", (0, 0.25, 0), (0.08, 0.75, 0.04), (0.82, 0.84, 0.86) if not special else body),
                      ("Hilt", (0, -0.22, 0), (0.06, 0.26, 0.06), grip), ("Guard", (0, -0.1, 0), (0.24, 0.05, 0.08), grip)],
        }[kind]
        for pname, pos, sc, col in parts:
            vis.add(Obj(pname, layer=LAYER_ITEM, position=pos, scale=sc, components=[mesh("box", col)]))
        vis.add(Obj("Plinth", layer=LAYER_ITEM, position=(0, -0.55, 0), scale=(0.8, 0.05, 0.8),
                    components=[mesh("cylinder", (0.95, 0.85, 0.4) if special else (0.85, 0.88, 0.9))]))
        # The reward icon over a special weapon: a play badge (watch a video to take it).
        icon = vis.add(Obj("RewardIcon", layer=LAYER_ITEM, position=(0, 0.8, 0), active=False))
        icon.add(Obj("Badge", layer=LAYER_ITEM, rotation=[90, 0, 0], scale=(0.42, 0.06, 0.42),
                     components=[mesh("cylinder", (0.92, 0.3, 0.3))]))
        icon.add(Obj("Play", layer=LAYER_ITEM, position=(0, 0, -0.04), rotation=[0, 0, 45], scale=(0.14, 0.14, 0.02),
                     components=[mesh("box", (1.0, 1.0, 1.0))]))
        out["Collectables/Weapon_" + wid] = o
    return out


def build_missions():
    """The collect object (a glowing parcel to take) and the place pad (where a parcel appears)."""
    out = {}
    for name, kind in (("CollectMission", "MapCollectMissionControllerVesmar"), ("PlaceMission", "MapPlaceMissionControllerVesmar")):
        collect = kind.startswith("MapCollect")
        color = (0.30, 0.80, 0.95) if collect else (0.98, 0.72, 0.24)
        o = Obj(name, layer=LAYER_ITEM, components=[
            {"type": kind, "renderObject": {"ref": "Parcel"}, "effect": {"ref": "Marker"}},
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.0, 0], "size": [2.0, 2.0, 2.0]},
        ])
        o.add(Obj("Pad", layer=LAYER_ITEM, position=(0, 0.03, 0), scale=(2.2, 0.06, 2.2),
                  components=[mesh("cylinder", shade(color, 0.7))]))
        o.add(Obj("Ring", layer=LAYER_ITEM, position=(0, 0.07, 0), scale=(1.6, 0.04, 1.6),
                  components=[mesh("cylinder", color)]))
        parcel = o.add(Obj("Parcel", layer=LAYER_ITEM, position=(0, 0.9, 0), components=[motion(None, turn=60, bob=0.12)]))
        parcel.add(Obj("Box", layer=LAYER_ITEM, scale=(0.7, 0.7, 0.7), components=[mesh("box", color)]))
        parcel.add(Obj("Ribbon", layer=LAYER_ITEM, scale=(0.72, 0.72, 0.16), components=[mesh("box", (0.95, 0.95, 0.92))]))
        o.add(Obj("Marker", layer=LAYER_ITEM, position=(0, 0.2, 0), components=[
            {"type": "ParticleSystem", "burst": 0, "rate": 14, "lifetime": 1.4, "speed": 1.6, "spread": 0.15,
             "size": 0.12, "gravity": 0.5, "startColor": rgba(color), "endColor": rgba(color, 0.0),
             "playOnEnable": False, "additive": True, "loop": True}]))
        minimap_icon(o, color, size=1.0)
        out["Missions/" + name] = o
    return out


# ---------------------------------------------------------------------------------------------
# 1. House: a single-storey suburban home on a fenced lot, garage, front lawn and back garden.

def build_house():
    m = MapBuilder("House", 42, 32, seed=101)
    P = {
        "lawn": (0.47, 0.62, 0.36), "fence": (0.78, 0.66, 0.50), "post": (0.64, 0.52, 0.38),
        "ext": (0.90, 0.84, 0.74), "int": (0.95, 0.92, 0.86), "trim": (0.74, 0.46, 0.36),
        "wood": (0.72, 0.55, 0.38), "tile": (0.86, 0.86, 0.82), "blue": (0.62, 0.68, 0.76),
        "rose": (0.80, 0.68, 0.64), "sage": (0.66, 0.72, 0.60), "garage": (0.60, 0.60, 0.58),
        "sofa": (0.40, 0.49, 0.60), "dark": (0.47, 0.33, 0.22), "light": (0.78, 0.64, 0.46),
        "white": (0.92, 0.92, 0.90), "linen": (0.93, 0.90, 0.84), "steel": (0.66, 0.68, 0.70),
        "hedge": (0.30, 0.48, 0.28), "trunk": (0.44, 0.31, 0.21),
        "leaf": [(0.35, 0.56, 0.31), (0.42, 0.60, 0.33), (0.33, 0.52, 0.34)],
        "stone": (0.76, 0.73, 0.68), "concrete": (0.70, 0.69, 0.66), "asphalt": (0.44, 0.45, 0.47),
        "car": (0.36, 0.46, 0.58), "accent": (0.80, 0.47, 0.34), "soil": (0.46, 0.36, 0.28),
        "water": (0.42, 0.62, 0.70),
    }
    EXT_H, INT_H = 3.6, 3.2
    D, W = DOORWAY_HEIGHT, DOORWAY_WIDTH

    # Ground: lawn around the house, a floor per room inside.
    house = (-20, -12, 16, 14)
    garage = (16, -12, 26, 2)
    m.floor_around("Lawn", (-42, -32, 42, 32), [house, garage], P["lawn"])
    m.floor("Living", -20, -12, -4, 2, P["wood"])
    m.floor("Entry", -4, -12, 2, 2, P["tile"])
    m.floor("Kitchen", 2, -12, 16, 2, P["tile"])
    m.floor("Corridor", -20, 2, 16, 5, P["wood"])
    m.floor("BedroomKid", -20, 5, -10, 14, P["blue"])
    m.floor("Bathroom", -10, 5, -4, 14, P["tile"])
    m.floor("BedroomGuest", -4, 5, 6, 14, P["sage"])
    m.floor("BedroomMain", 6, 5, 16, 14, P["rose"])
    m.floor("Garage", 16, -12, 26, 2, P["garage"])
    # Checker tiles in the kitchen and a runner in the corridor.
    for i in range(7):
        for k in range(7):
            if (i + k) % 2 == 0:
                m.patch("KitchenTile", 2 + i * 2, -12 + k * 2, 4 + i * 2, -10 + k * 2, 0, shade(P["tile"], 0.93), thick=0.01)
    m.patch("Runner", -18, 3.0, 14, 4.0, 0, P["accent"])

    # Outside: street sidewalk, driveway, paths, patio.
    m.patch("Sidewalk", -42, -31.5, 42, -28.5, 0, P["concrete"])
    m.patch("Kerb", -42, -32, 42, -31.5, 0, shade(P["concrete"], 0.85))
    m.patch("Driveway", 17.5, -28.5, 24.5, -12, 0, P["asphalt"])
    m.patch("FrontPath", -2.2, -28.5, 0.2, -12, 0, P["stone"])
    m.patch("Patio", 4, 14, 17, 20, 0, P["stone"])
    m.patch("SidePath", 16, 2.6, 22, 4.4, 0, P["stone"])
    m.patch("BackPath", -26, 2.6, -20, 4.4, 0, P["stone"])
    for i in range(6):
        m.patch("SteppingStone", -23 - (i % 2) * 1.2, 6 + i * 2.6, -21.8 - (i % 2) * 1.2, 7.2 + i * 2.6, 0, P["stone"])

    # Exterior walls with windows and doors.
    win = lambda c, w=2.4: (c, w, 2.3, 0.9)
    m.wall("x", -12, -20, 16, P["ext"], EXT_H, openings=[win(-16), win(-8), (-1, W, D), win(6), win(12)])
    m.wall("x", 14, -20, 16, P["ext"], EXT_H, openings=[win(-15), win(1), (10, W, D), win(13.5, 2.0)])
    m.wall("z", -20, -12, 14, P["ext"], EXT_H, openings=[win(-6, 3.0), (3.5, W, D), win(9.5)])
    m.wall("z", 16, -12, 14, P["ext"], EXT_H, openings=[(-5, W, D), (3.5, W, D), win(9.5)])
    # Garage.
    m.wall("x", -12, 16, 26, P["ext"], EXT_H, openings=[(21, 7.0, 3.0)])
    m.wall("x", 2, 16, 26, P["ext"], EXT_H, openings=[win(21, 3.0)])
    m.wall("z", 26, -12, 2, P["ext"], EXT_H, openings=[win(-5, 3.0)])
    # A terracotta band along the top of the outer walls.
    for (x0, z0, x1, z1) in ((-20.2, -12.2, 26.2, -11.8), (-20.2, 13.8, 16.2, 14.2), (-20.2, -12.2, -19.8, 14.2),
                             (15.8, 1.8, 26.2, 2.2), (25.8, -12.2, 26.2, 2.2), (15.8, 2.0, 16.2, 14.2)):
        m.decor("Band", ((x0 + x1) / 2, EXT_H + 0.05, (z0 + z1) / 2), (x1 - x0, 0.1, z1 - z0), P["trim"])

    # Interior walls.
    m.wall("x", 2, -20, 16, P["int"], INT_H, thick=0.2, openings=[(-12, W, D), (-1, 4.0, 2.8), (9, 2.4, 2.8)])
    m.wall("x", 5, -20, 16, P["int"], INT_H, thick=0.2, openings=[(-15, W, D), (-7, W, D), (1, W, D), (9, W, D)])
    m.wall("z", -4, -12, 2, P["int"], INT_H, thick=0.2, openings=[(-5, 3.0, 2.8)])
    m.wall("z", 2, -12, 2, P["int"], INT_H, thick=0.2, openings=[(-6, 3.0, 2.8)])
    m.wall("z", -10, 5, 14, P["int"], INT_H, thick=0.2)
    m.wall("z", -4, 5, 14, P["int"], INT_H, thick=0.2)
    m.wall("z", 6, 5, 14, P["int"], INT_H, thick=0.2)

    # Doors.
    m.door("x", -1, -12)            # front door
    m.door("z", -20, 3.5)           # back door, west
    m.door("z", 16, 3.5)            # side door, east
    m.door("z", 16, -5)             # kitchen to garage
    m.door("x", 10, 14)             # main bedroom to patio
    m.door("x", -12, 2)             # living room
    for x in (-15, -7, 1, 9):       # bedrooms and bathroom
        m.door("x", x, 5)

    # Living room.
    m.patch("Rug", -15, -10.5, -9, -6.5, 0, P["trim"])
    m.block("Sofa", -14, -6.0, -10, -5.0, 0, 0.45, P["sofa"])
    m.block("SofaBack", -14, -5.0, -10, -4.7, 0, 0.95, shade(P["sofa"], 0.9))
    m.block("SofaArm", -14.3, -6.0, -14, -4.7, 0, 0.65, shade(P["sofa"], 0.9))
    m.block("SofaArm", -10, -6.0, -9.7, -4.7, 0, 0.65, shade(P["sofa"], 0.9))
    m.block("CoffeeTable", -13, -9.0, -11, -8.0, 0, 0.42, P["dark"])
    m.block("TvCabinet", -13.5, -11.85, -10.5, -11.35, 0, 0.55, P["dark"])
    m.decor("Tv", (-12, 1.15, -11.6), (1.9, 1.05, 0.08), (0.16, 0.17, 0.19))
    for x in (-17.2, -6.8):
        m.block("Armchair", x - 0.55, -9.1, x + 0.55, -8.0, 0, 0.45, P["accent"])
        bx = x - 0.55 if x < -12 else x + 0.4
        m.block("ArmchairBack", bx, -9.1, bx + 0.15, -8.0, 0, 0.95, shade(P["accent"], 0.88))
    m.block("Bookshelf", -19.85, -3.0, -19.45, 0.5, 0, 2.2, P["dark"])
    for i, y in enumerate((0.5, 1.1, 1.7)):
        m.decor("Books", (-19.62, y + 0.18, -1.25), (0.3, 0.34, 3.1), (0.52, 0.38, 0.34) if i % 2 else (0.36, 0.46, 0.52))
    m.potted_plant(-19.3, -11.3, P["accent"], P["leaf"][0])
    m.potted_plant(-4.7, 1.3, P["accent"], P["leaf"][1])

    # Entry.
    m.block("ShoeCabinet", -3.85, -10.8, -3.35, -8.8, 0, 0.9, P["light"])
    m.block("Console", 1.35, -3.0, 1.85, -1.0, 0, 0.85, P["light"])
    m.patch("Doormat", -2.2, -11.8, 0.2, -10.6, 0, P["trim"])
    m.potted_plant(1.3, -11.3, P["trim"], P["leaf"][2])

    # Kitchen.
    m.block("Counter", 9.0, -11.85, 15.85, -11.25, 0, 0.9, P["white"])
    m.block("Counter", 15.25, -11.25, 15.85, -7.0, 0, 0.9, P["white"])
    m.block("Fridge", 15.05, -2.4, 15.85, -1.5, 0, 2.0, P["steel"])
    m.block("Counter", 15.25, -1.5, 15.85, 1.0, 0, 0.9, P["white"])
    m.decor("Worktop", (12.4, 0.92, -11.55), (6.9, 0.04, 0.64), P["dark"])
    m.decor("Worktop", (15.55, 0.92, -9.1), (0.64, 0.04, 4.3), P["dark"])
    m.block("Island", 9.0, -7.8, 12.0, -6.6, 0, 0.9, P["light"])
    m.decor("IslandTop", (10.5, 0.93, -7.2), (3.1, 0.06, 1.3), P["dark"])
    m.table("Dining", 5.5, -3.5, 2.2, 1.1, 0.76, P["light"], P["dark"])
    for x in (4.9, 6.1):
        m.chair(x, -4.45, "+z", P["accent"])
        m.chair(x, -2.55, "-z", P["accent"])
    m.decor("Lamp", (5.5, 2.2, -3.5), (0.5, 0.3, 0.5), (0.96, 0.88, 0.64), kind="sphere")

    # Kid's bedroom.
    m.block("Bed", -19.5, 11.7, -18.1, 13.85, 0, 0.5, P["white"])
    m.block("Blanket", -19.5, 11.7, -18.1, 13.0, 0.5, 0.6, P["accent"])
    m.block("Headboard", -19.5, 13.7, -18.1, 13.85, 0, 1.0, P["dark"])
    m.block("Desk", -10.8, 10.5, -10.1, 12.5, 0, 0.75, P["light"])
    m.block("Wardrobe", -19.85, 6.0, -19.25, 8.0, 0, 2.1, P["light"])
    m.block("ToyChest", -13.5, 13.2, -12.3, 13.85, 0, 0.6, P["accent"])
    m.patch("Rug", -16.5, 8.5, -13.0, 11.0, 0, (0.88, 0.80, 0.56))
    # Bathroom.
    m.block("Bathtub", -9.85, 12.9, -7.6, 13.85, 0, 0.6, P["white"])
    m.decor("BathWater", (-8.72, 0.55, 13.37), (2.0, 0.05, 0.7), P["water"])
    m.block("Sink", -4.7, 10.5, -4.1, 12.0, 0, 0.85, P["white"])
    m.block("Toilet", -9.8, 7.2, -9.2, 7.9, 0, 0.45, P["white"])
    m.block("Cistern", -9.9, 7.2, -9.75, 7.9, 0.45, 0.9, P["white"])
    # Guest bedroom.
    m.block("Bed", 0.1, 11.7, 1.9, 13.85, 0, 0.5, P["linen"])
    m.block("Blanket", 0.1, 11.7, 1.9, 12.9, 0.5, 0.6, P["sage"])
    m.block("Headboard", 0.1, 13.7, 1.9, 13.85, 0, 1.0, P["dark"])
    m.block("Nightstand", -0.6, 13.3, 0.0, 13.85, 0, 0.55, P["dark"])
    m.block("Wardrobe", -3.85, 9.0, -3.25, 11.0, 0, 2.1, P["light"])
    m.block("Desk", 5.1, 6.0, 5.85, 7.6, 0, 0.75, P["light"])
    # Main bedroom.
    m.block("Bed", 13.5, 8.4, 15.85, 10.6, 0, 0.55, P["linen"])
    m.block("Blanket", 13.5, 8.4, 14.9, 10.6, 0.55, 0.65, P["trim"])
    m.block("Headboard", 15.7, 8.3, 15.85, 10.7, 0, 1.2, P["dark"])
    m.block("Nightstand", 15.3, 7.6, 15.85, 8.2, 0, 0.55, P["dark"])
    m.block("Nightstand", 15.3, 10.8, 15.85, 11.4, 0, 0.55, P["dark"])
    m.block("Dresser", 6.1, 9.5, 6.6, 12.0, 0, 1.0, P["light"])
    m.patch("Rug", 11.0, 7.5, 13.3, 11.5, 0, P["linen"])

    # Garage: car, workbench, shelves.
    m.car(20.0, -6.0, "z", P["car"])
    m.block("Workbench", 17.0, 1.05, 21.0, 1.85, 0, 0.9, P["dark"])
    m.block("Shelves", 25.25, -3.5, 25.85, 1.0, 0, 2.2, P["steel"])
    m.decor("Tools", (19.0, 1.6, 1.83), (3.0, 0.9, 0.03), (0.54, 0.58, 0.52))
    for i, z in enumerate((-2.7, -1.5, -0.3)):
        m.decor("Bins", (25.55, 0.55 + (i % 2) * 0.7, z), (0.5, 0.4, 0.9), P["accent"] if i % 2 else (0.50, 0.60, 0.66))

    # Fence around the lot.
    m.boundary(P["fence"], height=3.0, thick=0.2, post_color=P["post"], post_every=6.0)

    # Front garden: hedges along the house front, trees, mailbox.
    m.block("Hedge", -19, -14.8, -4, -13.8, 0, 1.1, P["hedge"], group="Plants")
    m.block("Hedge", 3, -14.8, 15, -13.8, 0, 1.1, P["hedge"], group="Plants")
    for x, z, s in ((-30, -20, 1.1), (-12, -22, 0.9), (34, -19, 1.0), (8, -24, 0.8), (-36, -4, 1.0)):
        m.tree(x, z, P, s)
    m.block("MailboxPost", 1.2, -27.6, 1.4, -27.4, 0, 1.1, P["dark"])
    m.block("Mailbox", 1.0, -27.8, 1.6, -27.2, 1.1, 1.45, P["accent"])

    # Back garden: patio set, barbecue, vegetable beds, shed, swing set, treehouse.
    m.table("Patio", 13.0, 17.5, 1.8, 1.8, 0.75, P["white"], P["steel"])
    m.column("Umbrella", 13.0, 17.5, 0.08, 0.75, 2.4, P["steel"], collider=False)
    m.decor("Parasol", (13.0, 2.45, 17.5), (3.2, 0.15, 3.2), P["accent"], kind="cylinder")
    for dx, dz, f in ((-1.4, 0, "+x"), (1.4, 0, "-x"), (0, -1.4, "+z"), (0, 1.4, "-z")):
        m.chair(13.0 + dx, 17.5 + dz, f, P["white"])
    m.block("Barbecue", 5.0, 15.0, 6.2, 15.8, 0, 1.0, (0.30, 0.30, 0.32))
    for i in range(3):
        x0 = -38 + i * 4.5
        m.block("VegBed", x0, 8, x0 + 2.5, 14, 0, 0.4, P["dark"], group="Plants")
        m.decor("Soil", (x0 + 1.25, 0.42, 11), (2.3, 0.04, 5.8), P["soil"])
        for k in range(4):
            m.decor("Greens", (x0 + 1.25, 0.6, 8.8 + k * 1.5), (0.9, 0.5, 0.9), P["leaf"][k % 3], kind="sphere")
    # Garden shed, north-west corner, door facing south.
    m.patch("ShedFloor", -40, 24, -32, 31.5, 0, (0.62, 0.54, 0.44))
    m.wall("x", 24, -40, -32, P["post"], 3.0, thick=0.2, openings=[(-36, W, D)])
    m.wall("x", 31.5, -40, -32, P["post"], 3.0, thick=0.2)
    m.wall("z", -40, 24, 31.5, P["post"], 3.0, thick=0.2)
    m.wall("z", -32, 24, 31.5, P["post"], 3.0, thick=0.2, openings=[(28, 1.6, 2.0, 1.0)])
    m.door("x", -36, 24)
    m.block("ShedShelf", -39.85, 25.0, -39.3, 30.5, 0, 2.0, P["light"])
    m.block("Mower", -34.5, 29.8, -33.3, 31.2, 0, 0.7, P["accent"])
    # Swing set.
    for x in (-8, -2):
        m.block("SwingLeg", x - 0.1, 27.0, x + 0.1, 27.2, 0, 2.6, P["steel"])
        m.block("SwingLeg", x - 0.1, 29.0, x + 0.1, 29.2, 0, 2.6, P["steel"])
    m.decor("SwingBar", (-5, 2.62, 28.1), (6.4, 0.14, 0.14), P["steel"])
    for x in (-6.5, -3.5):
        m.decor("SwingRope", (x, 1.75, 28.1), (0.04, 1.7, 0.04), P["linen"])
        m.decor("SwingSeat", (x, 0.85, 28.1), (0.7, 0.06, 0.4), P["accent"])
    # Treehouse platform on posts, reached by a ramp from the south.
    tx0, tz0, tx1, tz1, th = 28.0, 24.0, 34.0, 30.0, 2.4
    m.block("TreehouseDeck", tx0, tz0, tx1, tz1, th - 0.3, th, P["light"], group="Floors", layer=LAYER_DEFAULT)
    for x, z in ((tx0 + 0.2, tz0 + 0.2), (tx1 - 0.2, tz0 + 0.2), (tx0 + 0.2, tz1 - 0.2), (tx1 - 0.2, tz1 - 0.2)):
        m.block("TreehousePost", x - 0.15, z - 0.15, x + 0.15, z + 0.15, 0, th - 0.3, P["dark"])
    m.ramp(29.5, 18.8, 32.5, 24.0, 0.0, th, "+z", P["light"], rails=P["dark"])
    m.rail("x", tz1 - 0.1, tx0, tx1, P["dark"], base=th, height=1.0)
    m.rail("z", tx0 + 0.1, tz0, tz1 - 0.2, P["dark"], base=th, height=1.0)
    m.rail("z", tx1 - 0.1, tz0, tz1 - 0.2, P["dark"], base=th, height=1.0)
    m.rail("x", tz0 + 0.1, tx0 + 0.2, 29.5, P["dark"], base=th, height=1.0)
    m.rail("x", tz0 + 0.1, 32.5, tx1 - 0.2, P["dark"], base=th, height=1.0)
    m.decor("TreehouseRoof", (31, th + 3.0, 27), (7.0, 0.2, 7.0), P["accent"], rot=[0, 45, 0])
    m.column("TreeTrunk", 34.8, 30.8, 0.7, 0, 5.5, P["trunk"], group="Plants")
    m.decor("Canopy", (34.8, 6.2, 30.8), (6.0, 4.6, 6.0), P["leaf"][1], kind="sphere", group="Plants")
    for x, z, s in ((-20, 22, 1.2), (-28, 16, 0.9), (18, 28, 1.0), (38, 8, 0.9), (-14, 30, 0.8), (3, 30, 0.9)):
        m.tree(x, z, P, s)
    m.block("Trampoline", 19.0, 19.0, 22.0, 22.0, 0, 0.7, (0.22, 0.24, 0.26), kind="cylinder",
            collider_size=(0.72, 1, 0.72))
    m.bush(-22, -14.5, 1.4, P["hedge"])
    m.bush(27, -14.5, 1.2, P["hedge"])
    m.bush(38, 30, 1.6, P["hedge"])
    m.bush(-40, -30, 1.5, P["hedge"])

    # Breakable crates, collectables.
    m.crate(25.1, -11.1)
    m.crate(25.1, -9.9, yaw=10)
    m.crate(-37.5, 30.6, yaw=-8)
    m.crate(40.8, 30.8)
    m.crate(-40.7, -26.0, yaw=15)
    m.crate(17.2, -0.7)
    m.coin_line((-1.0, -26.5), (-1.0, -17.5), 5)
    m.coin_line((-16.0, 3.5), (8.0, 3.5), 6)
    m.coin_trail([(31.0, z, th * (z - 18.8) / 5.2) for z in (19.6, 20.9, 22.2, 23.5)])
    m.coin_trail([(22.5, -1.0), (23.8, -2.4), (24.2, -4.0)])
    m.coin_trail([(-30.5, 28.5), (-28.5, 29.5), (-26.5, 30.0)])
    m.key(33.0, 29.0, floor=th)            # up in the treehouse
    m.key(-38.6, 27.5)                      # behind the shed shelf
    m.key(-11.4, 13.2)                      # behind the toy chest in the kid's room

    m.hiders([(-15, 8), (-7, 8.5), (1, 8), (11, 7), (-12, -1), (-8, 3.5), (-30, 20), (0, 22), (24, 25), (36, 10),
              (-31, 4)])
    m.seekers([(-30, -25), (-15, -26), (-4, -22), (12, -26), (34, -25), (21, -18), (38, -12), (-38, -13), (-22, -18)])
    m.items([(9.0, -3.5), (-1.0, -5.0), (-16.5, -2.0), (-7.0, 10.5), (20.5, -10.5), (13.0, 22.0), (-36, 26.5),
             (-34, -6.0), (34, -3.0)])
    m.weapons([(23.0, -8.0), (9.5, 11.5), (-20.0, 28.0), (-26.0, -20.0), (38.0, 26.0), (30.0, 27.0, th)])
    m.missions([(12.0, -5.0), (-17.0, -10.5), (-14.0, 12.0), (26.0, 8.0), (28.0, -22.0), (-36.0, 20.0), (0.0, 18.0)])
    m.camera((40.0, 34.0, -46.0), (2.0, 0.0, 2.0))
    return m


# ---------------------------------------------------------------------------------------------
# 2. School: classrooms off a long hallway, library, cafeteria, lab, gym; parking and a yard.

def build_school():
    m = MapBuilder("School", 60, 36, seed=202)
    P = {
        "hall": (0.80, 0.79, 0.74), "room": (0.78, 0.72, 0.62), "wall": (0.74, 0.80, 0.78),
        "brick": (0.66, 0.42, 0.34), "locker": (0.32, 0.50, 0.56), "desk": (0.70, 0.56, 0.40),
        "chair": (0.36, 0.44, 0.52), "board": (0.22, 0.32, 0.27), "gym": (0.82, 0.64, 0.42),
        "line": (0.93, 0.92, 0.88), "asphalt": (0.42, 0.43, 0.45), "grass": (0.50, 0.64, 0.38),
        "fence": (0.58, 0.60, 0.62), "post": (0.46, 0.48, 0.50), "court": (0.46, 0.56, 0.50),
        "shelf": (0.52, 0.38, 0.26), "white": (0.90, 0.90, 0.88), "tile": (0.84, 0.86, 0.86),
        "accent": (0.84, 0.56, 0.34), "bus": (0.86, 0.70, 0.30), "paving": (0.72, 0.70, 0.66),
        "trunk": (0.44, 0.31, 0.21), "leaf": [(0.36, 0.56, 0.32), (0.42, 0.60, 0.34), (0.32, 0.50, 0.33)],
        "car": [(0.52, 0.56, 0.62), (0.62, 0.34, 0.30), (0.86, 0.86, 0.84), (0.30, 0.36, 0.44), (0.56, 0.60, 0.46)],
        "lab": (0.86, 0.88, 0.86), "bench": (0.30, 0.33, 0.36),
    }
    EXT_H, INT_H = 4.0, 3.6
    D, W = DOORWAY_HEIGHT, DOORWAY_WIDTH
    win = lambda c, w=2.2: (c, w, 2.6, 1.0)
    X0, X1, Z0, Z1 = -44, 36, -18, 18       # main building
    G0, G1, GZ = 36, 56, 16                  # gym x range, half depth

    # Grounds.
    m.floor_around("Grounds", (-60, -36, 60, 36), [(X0, Z0, X1, Z1), (G0, -GZ, G1, GZ)], P["grass"])
    m.patch("Parking", -40, 20, 58, 34, 0, P["asphalt"])
    m.patch("Drive", -58, 24, -40, 30, 0, P["asphalt"])
    m.patch("Court", -22, -34, 4, -21, 0, P["court"])
    m.patch("Plaza", -58, -8, -44, 8, 0, P["paving"])
    m.patch("YardPath", -44, -22, 50, -19.5, 0, P["paving"])
    for x0 in range(-38, 58, 4):
        m.patch("Bay", x0, 20.5, x0 + 0.12, 25.5, 0, P["line"], thick=0.025)
        m.patch("Bay", x0, 28.5, x0 + 0.12, 33.5, 0, P["line"], thick=0.025)
    for (x0, z0, x1, z1) in ((-22, -34, 4, -33.9), (-22, -21.1, 4, -21), (-22, -34, -21.9, -21), (3.9, -34, 4, -21),
                             (-9.05, -34, -8.95, -21)):
        m.patch("CourtLine", x0, z0, x1, z1, 0, P["line"], thick=0.03)

    # Floors inside.
    m.floor("Hallway", X0, -2, X1, 2, P["hall"])
    north = [("ClassA", -44, -32), ("ClassB", -32, -20), ("Library", -20, 0), ("ClassC", 0, 12), ("Music", 12, 24), ("Art", 24, 36)]
    south = [("Office", -44, -34), ("Restrooms", -34, -26), ("ClassD", -26, -14), ("ClassE", -14, -2), ("Cafeteria", -2, 22), ("Lab", 22, 36)]
    for name, a, b in north:
        m.floor(name, a, 2, b, Z1, P["room"] if name != "Art" else P["tile"])
    for name, a, b in south:
        m.floor(name, a, Z0, b, -2, P["tile"] if name in ("Restrooms", "Lab", "Cafeteria") else P["room"])
    m.floor("Gym", G0, -GZ, G1, GZ, P["gym"])
    for k in range(0, 80, 8):
        m.patch("HallTile", X0 + k, -2, X0 + k + 4, 2, 0, shade(P["hall"], 0.94), thick=0.01)

    # Outer walls.
    m.wall("x", Z1, X0, X1, P["brick"], EXT_H, thick=0.4,
           openings=[win(-41), win(-35), win(-29), win(-23), (-10, W, D), win(-4), win(3), win(9), win(15), win(21), win(27), win(33)])
    m.wall("x", Z0, X0, X1, P["brick"], EXT_H, thick=0.4,
           openings=[win(-41), win(-37), win(-23), win(-17), win(-11), win(-5), (4, W, D), win(10), win(16), win(25), win(31)])
    m.wall("z", X0, Z0, Z1, P["brick"], EXT_H, thick=0.4, openings=[(0, 4.0, 3.0), win(-10), win(10)])
    m.wall("z", X1, Z0, -GZ, P["brick"], EXT_H, thick=0.4)
    m.wall("z", X1, GZ, Z1, P["brick"], EXT_H, thick=0.4)
    m.wall("z", X1, -GZ, GZ, P["wall"], INT_H + 1.4, thick=0.3, openings=[(0, 4.0, D)])
    m.wall("x", GZ, G0, G1, P["brick"], 6.0, thick=0.4, openings=[win(42, 3.0), win(50, 3.0)])
    m.wall("x", -GZ, G0, G1, P["brick"], 6.0, thick=0.4, openings=[(46, 4.0, 3.0)])
    m.wall("z", G1, -GZ, GZ, P["brick"], 6.0, thick=0.4)

    # Hallway walls and room partitions; each classroom has its door near the hallway's west end.
    doors_n = {"ClassA": -41, "ClassB": -29, "Library": -17, "ClassC": 3, "Music": 15, "Art": 27}
    doors_s = {"Office": -41, "Restrooms": -30, "ClassD": -23, "ClassE": -11, "Cafeteria": 1, "Lab": 25}
    m.wall("x", 2, X0 + 0.2, X1 - 0.15, P["wall"], INT_H, thick=0.25,
           openings=[(c, W, D) for c in doors_n.values()] + [(-4, 3.0, 2.8)])
    m.wall("x", -2, X0 + 0.2, X1 - 0.15, P["wall"], INT_H, thick=0.25,
           openings=[(c, W, D) for c in doors_s.values()] + [(15, 3.0, 2.8)])
    for name, c in doors_n.items():
        m.door("x", c, 2)
    for name, c in doors_s.items():
        if name != "Restrooms":
            m.door("x", c, -2)
    for _, a, b in north[1:]:
        m.wall("z", a, 2, Z1, P["wall"], INT_H, thick=0.25)
    for _, a, b in south[1:]:
        m.wall("z", a, Z0, -2, P["wall"], INT_H, thick=0.25)
    m.door("x", -10, Z1)        # library to the parking
    m.door("x", 4, Z0)          # cafeteria to the yard
    m.door("z", X1, -1)          # gym double door
    m.door("z", X1, 1, flip=True)

    # Lockers in runs between the hallway doors.
    def lockers(side_z, runs):
        for a, b in runs:
            if side_z > 0:
                m.block("Lockers", a, 1.425, b, 1.875, 0, 1.9, P["locker"])
            else:
                m.block("Lockers", a, -1.875, b, -1.425, 0, 1.9, P["locker"])
            for x in range(int(math.ceil(a)), int(b)):
                m.decor("LockerSeam", (x + 0.5, 0.95, side_z * 1.42), (0.02, 1.8, 0.02), shade(P["locker"], 0.75))
    lockers(1, [(-39.6, -31.0), (-27.0, -19.0), (-15.6, -6.0), (5.0, 13.0), (17.0, 25.0), (29.0, 35.5)])
    lockers(-1, [(-39.0, -32.0), (-21.0, -13.0), (-9.0, -1.0), (3.0, 13.0), (27.0, 35.5)])
    m.block("TrophyCase", -1.5, 1.5, 1.5, 1.875, 0, 2.0, P["shelf"])

    # Classrooms: four rows of three desks facing the board on the outer wall.
    def classroom(a, b, facing_north):
        cx = (a + b) / 2
        s = 1 if facing_north else -1
        for r in range(4):
            z = s * (6.0 + r * 2.0)
            for dx in (-3.2, 0.0, 3.2):
                x = cx + dx
                m.block("Desk", x - 0.65, z - 0.3, x + 0.65, z + 0.3, 0, 0.75, P["desk"])
                m.chair(x - 0.3, z - s * 0.65, "+z" if facing_north else "-z", P["chair"])
                m.chair(x + 0.3, z - s * 0.65, "+z" if facing_north else "-z", P["chair"])
        zt = s * 14.5
        m.block("TeacherDesk", cx - 1.0, zt - 0.4, cx + 1.0, zt + 0.4, 0, 0.8, P["shelf"])
        m.decor("Board", (cx, 1.6, s * 17.77), (5.0, 1.3, 0.05), P["board"])
        m.decor("BoardFrame", (cx, 0.92, s * 17.75), (5.2, 0.08, 0.12), P["desk"])
        m.block("Cupboard", b - 0.7, s * 3.0 - 1.0, b - 0.15, s * 3.0 + 1.0, 0, 1.6, P["shelf"])
        m.potted_plant(a + 0.6, s * 17.2, P["accent"], P["leaf"][0])
    for name, a, b in north:
        if name.startswith("Class"):
            classroom(a, b, True)
    for name, a, b in south:
        if name.startswith("Class"):
            classroom(a, b, False)

    # Library: shelf rows, reading tables, the desk by the door.
    for k, z in enumerate((8.0, 11.0, 14.0)):
        m.block("Bookshelf", -18.5, z - 0.3, -11.0, z + 0.3, 0, 2.2, P["shelf"])
        m.block("Bookshelf", -8.5, z - 0.3, -3.5, z + 0.3, 0, 2.2, P["shelf"])
        for x0, x1 in ((-18.5, -11.0), (-8.5, -3.5)):
            for side in (-1, 1):
                m.decor("Books", ((x0 + x1) / 2, 1.2, z + side * 0.31), (x1 - x0 - 0.2, 1.6, 0.02),
                        (0.56, 0.36, 0.32) if (k + side) % 2 else (0.36, 0.48, 0.56))
    m.block("Bookshelf", -19.7, 3.0, -19.15, 17.0, 0, 2.2, P["shelf"])
    m.block("LibraryDesk", -14.0, 3.2, -11.5, 4.0, 0, 1.0, P["desk"])
    for x in (-7.0, -2.5):
        m.table("Reading", x, 5.0, 2.4, 1.2, 0.75, P["desk"], P["shelf"])
        for dx in (-0.6, 0.6):
            m.chair(x + dx, 4.0, "+z", P["chair"])
            m.chair(x + dx, 6.0, "-z", P["chair"])
    m.patch("LibraryRug", -17.5, 15.5, -12.5, 17.5, 0, P["accent"])

    # Music: risers, a piano, drums.
    for i in range(3):
        m.block("Riser", 13.0 + i * 1.2, 9.0, 13.0 + (i + 1) * 1.2, 16.5, 0, 0.25 * (i + 1), shade(P["shelf"], 1.1),
                group="Ramps", layer=LAYER_DEFAULT)
    m.block("Piano", 20.5, 15.5, 23.2, 17.7, 0, 1.1, (0.16, 0.15, 0.15))
    for x, z, d in ((21.0, 8.0, 0.7), (22.2, 8.6, 0.55), (21.6, 7.0, 0.5)):
        m.column("Drum", x, z, d, 0, 0.6, P["accent"])
    for k in range(4):
        m.chair(19.5, 4.0 + k * 1.0, "-x", P["chair"])

    # Art: big tables, a sink, easels.
    for z in (7.0, 12.0):
        m.table("ArtTable", 28.0, z, 3.0, 1.6, 0.75, P["white"], P["shelf"])
        m.table("ArtTable", 32.5, z, 3.0, 1.6, 0.75, P["white"], P["shelf"])
    m.block("Sink", 24.25, 14.5, 24.85, 17.5, 0, 0.9, P["lab"])
    for x in (27.0, 30.0, 33.0):
        m.block("Easel", x - 0.4, 16.6, x + 0.4, 16.8, 0, 1.7, P["desk"])
        m.decor("Canvas", (x, 1.3, 16.55), (0.7, 0.6, 0.03), (0.90, 0.84, 0.70))
    m.crate(35.2, 17.2)

    # Office: counter, desks, filing cabinets.
    m.block("Counter", -43.7, -4.8, -37.0, -4.2, 0, 1.1, P["desk"])
    m.block("Desk", -42.5, -12.0, -40.5, -11.0, 0, 0.75, P["desk"])
    m.block("Desk", -38.0, -12.0, -36.0, -11.0, 0, 0.75, P["desk"])
    m.block("Filing", -43.75, -17.75, -40.0, -17.2, 0, 1.4, P["fence"])
    m.block("Sofa", -35.8, -16.8, -34.3, -13.0, 0, 0.5, P["chair"])
    # Restrooms: stalls along the back, basins by the door.
    for k in range(4):
        x0 = -33.8 + k * 1.9
        m.block("StallWall", x0, -17.8, x0 + 0.06, -15.2, 0, 2.1, P["locker"])
    m.block("StallWall", -26.26, -17.8, -26.2, -15.2, 0, 2.1, P["locker"])
    for k in range(4):
        m.block("Toilet", -33.3 + k * 1.9, -17.8, -32.7 + k * 1.9, -17.1, 0, 0.45, P["white"])
    m.block("Basins", -33.75, -6.0, -33.2, -3.0, 0, 0.85, P["white"])
    m.block("Divider", -30.1, -12.0, -29.9, -6.0, 0, 2.1, P["locker"])

    # Cafeteria: long tables with benches, the serving counter.
    for r in range(3):
        z = -6.5 - r * 3.3
        for x in (3.0, 11.0):
            m.block("LongTable", x - 2.5, z - 0.45, x + 2.5, z + 0.45, 0, 0.76, P["white"])
            m.block("Bench", x - 2.5, z - 1.05, x + 2.5, z - 0.75, 0, 0.45, P["chair"])
            m.block("Bench", x - 2.5, z + 0.75, x + 2.5, z + 1.05, 0, 0.45, P["chair"])
    m.block("Serving", 16.5, -17.8, 21.8, -16.6, 0, 1.0, P["lab"])
    m.block("Serving", 21.2, -16.6, 21.8, -12.0, 0, 1.0, P["lab"])
    m.decor("SneezeGuard", (19.1, 1.35, -17.2), (5.3, 0.05, 0.9), (0.70, 0.78, 0.80))
    m.column("Bin", -1.2, -17.2, 0.6, 0, 0.9, P["locker"])
    m.column("Bin", 21.2, -3.0, 0.6, 0, 0.9, P["locker"])

    # Lab: benches with stools, a fume hood, a model skeleton.
    for z in (-6.5, -11.0):
        for x in (26.0, 31.5):
            m.block("LabBench", x - 1.6, z - 0.6, x + 1.6, z + 0.6, 0, 0.92, P["lab"])
            m.decor("LabTop", (x, 0.94, z), (3.3, 0.04, 1.3), (0.20, 0.22, 0.24))
            for dx in (-1.0, 0.0, 1.0):
                m.column("Stool", x + dx, z - 1.05, 0.4, 0, 0.65, P["chair"])
    m.block("FumeHood", 33.0, -17.8, 35.8, -16.9, 0, 2.2, P["fence"])
    m.column("SkeletonStand", 23.2, -16.8, 0.3, 0, 0.9, P["fence"])
    m.decor("Skull", (23.2, 1.75, -16.8), (0.3, 0.34, 0.3), P["white"], kind="sphere")
    m.decor("Ribs", (23.2, 1.3, -16.8), (0.4, 0.5, 0.22), P["white"])

    # Gym: court lines, hoops, bleachers on the east side, mats.
    m.patch("GymLine", 39.0, -0.05, 50.0, 0.05, 0, P["line"], thick=0.01)
    for (x0, z0, x1, z1) in ((39.0, -14.0, 50.0, -13.9), (39.0, 13.9, 50.0, 14.0), (39.0, -14.0, 39.1, 14.0), (49.9, -14.0, 50.0, 14.0)):
        m.patch("GymLine", x0, z0, x1, z1, 0, P["line"], thick=0.01)
    m.decor("CentreCircle", (44.5, 0.012, 0), (4.0, 0.004, 4.0), P["accent"], kind="cylinder")
    for s in (-1, 1):
        m.block("HoopPole", 44.3, s * 15.3 - 0.2, 44.7, s * 15.3 + 0.2, 0, 3.3, P["fence"])
        m.decor("Backboard", (44.5, 3.35, s * 14.9), (1.8, 1.05, 0.06), P["white"])
        m.decor("Rim", (44.5, 3.05, s * 14.5), (0.48, 0.04, 0.48), P["accent"], kind="cylinder")
    m.stairs(50.0, -12.0, 54.0, 12.0, 0.0, 1.2, "+x", P["shelf"], steps=4, nose=shade(P["shelf"], 1.15))
    m.block("BleacherTop", 54.0, -12.0, 55.8, 12.0, 0.0, 1.5, shade(P["shelf"], 1.15), group="Ramps", layer=LAYER_DEFAULT)
    m.rail("z", 55.7, -12.0, 12.0, P["fence"], base=1.5, height=1.0)
    m.rail("x", 12.05, 50.0, 55.8, P["fence"], base=0.0, height=2.5)
    m.block("Mat", 37.0, -15.5, 40.0, -13.5, 0, 0.12, P["locker"], group="Floors", layer=LAYER_DEFAULT)
    m.block("BallCart", 37.0, 13.5, 38.4, 15.5, 0, 1.0, P["fence"])
    m.crate(55.1, -15.2)
    m.crate(37.0, 11.5, yaw=20)

    # Outside: fence, trees, the bus, cars, benches, flagpole.
    m.boundary(P["fence"], height=3.5, thick=0.15, post_color=P["post"], post_every=5.0)
    m.block("Bus", 40.0, 29.0, 51.0, 31.6, 0.3, 3.2, P["bus"])
    m.decor("BusWindows", (45.5, 2.45, 28.98), (10.4, 0.8, 0.03), (0.40, 0.48, 0.54))
    cars = [(-30, 23.0), (-22, 23.0), (-10, 31.0), (2, 23.0), (10, 31.0), (18, 23.0), (26, 31.0)]
    for k, (x, z) in enumerate(cars):
        m.car(x, z, "z", P["car"][k % len(P["car"])])
    for x, z, s in ((-52, 14, 1.1), (-54, -16, 1.0), (-50, -30, 1.2), (-30, -30, 0.9), (14, -30, 1.0), (30, -28, 1.1),
                    (52, -28, 0.9), (-56, 32, 0.9), (56, 20, 1.0), (-36, 31.5, 0.8), (34, 22.5, 0.8)):
        m.tree(x, z, P, s)
    for x in (-54, -48):
        m.block("Bench", x - 1.0, -6.5, x + 1.0, -6.0, 0, 0.45, P["shelf"])
        m.block("Bench", x - 1.0, 6.0, x + 1.0, 6.5, 0, 0.45, P["shelf"])
    m.column("Flagpole", -52, 0, 0.18, 0, 9.0, P["fence"])
    m.decor("Flag", (-51.2, 8.3, 0), (1.5, 0.9, 0.03), P["accent"])
    m.block("Planter", -46.5, -4.5, -45.0, -3.0, 0, 0.6, P["brick"])
    m.block("Planter", -46.5, 3.0, -45.0, 4.5, 0, 0.6, P["brick"])
    for x in (10.0, 16.0, 22.0):
        m.block("YardBench", x - 1.0, -30.5, x + 1.0, -30.0, 0, 0.45, P["shelf"])
    m.block("BikeShed", 40.0, -34.6, 48.0, -33.0, 0, 2.4, P["fence"])
    m.decor("BikeShedRoof", (44.0, 2.45, -33.3), (8.4, 0.1, 2.8), P["locker"])
    m.crate(-58.8, -34.8)
    m.crate(57.9, 34.0, yaw=10)

    # Collectables.
    m.coin_line((-36.0, 0.0), (-16.0, 0.0), 6)
    m.coin_trail([(50.5 + i * 1.0, -10.0 + i * 1.2, 0.3 * (i + 1)) for i in range(4)] + [(54.9, -5.2, 1.5)])
    m.coin_line((-18.0, 9.5), (-12.0, 9.5), 4)
    m.coin_line((-18.0, -27.5), (-12.0, -27.5), 5)
    m.coin_line((44.0, 27.2), (50.0, 27.2), 3)
    m.key(55.0, 11.0, floor=1.5)            # top corner of the bleachers
    m.key(-27.3, -17.0)                     # the last restroom stall
    m.key(-18.6, 16.5)                      # behind the library shelves

    m.hiders([(-36.4, 10), (-26, 16), (-16, 5.5), (6, 16), (16, 5), (30, 15), (-6, 12), (-52, 10), (-20, 30),
              (30, 26), (-38, 0)])
    m.seekers([(-30, -28), (-12, -28), (10, -26), (28, -24), (46, -24), (46, -10), (40, -6), (8, -14.5), (-54, -26)])
    m.items([(-26, 0), (10, 0), (-10, 15.5), (14, -12), (28, -14), (-40, -8), (44, 8), (-50, 20), (20, 27)])
    m.weapons([(30, 9.5), (26, -8.8), (55.0, 0, 1.5), (-48, 28), (-6, -30), (-35.0, 15.2)])
    m.missions([(-27.6, 8), (18, 12), (-10, -10), (46, 12), (-56, -20), (0, 27), (30, -2 + -14), (-30, -14)])
    m.camera((0.0, 58.0, -66.0), (0.0, 0.0, 0.0))
    return m


# ---------------------------------------------------------------------------------------------
# 3. Warehouse: a maze of pallet racking under one roof, bulk storage, an office with a
#    mezzanine on its roof, and a truck yard behind the dock doors.

def carve_maze(rng, nx, nz, clearings, extra, keep_outer):
    """Walls of a maze over nx x nz cells. Returns (vertical, horizontal) sets: ('v', i, k) is the
    wall on line i between cells (i-1, k) and (i, k); ('h', i, k) the wall on line k between
    (i, k-1) and (i, k). Carved as a spanning tree, then opened further for loops."""
    walls = set()
    for i in range(nx + 1):
        for k in range(nz):
            walls.add(("v", i, k))
    for i in range(nx):
        for k in range(nz + 1):
            walls.add(("h", i, k))

    def between(a, b):
        (i, k), (j, l) = a, b
        if i != j:
            return ("v", max(i, j), k)
        return ("h", i, max(k, l))

    seen = {(0, 0)}
    stack = [(0, 0)]
    while stack:
        i, k = stack[-1]
        nbrs = [(i + di, k + dk) for di, dk in ((1, 0), (-1, 0), (0, 1), (0, -1))
                if 0 <= i + di < nx and 0 <= k + dk < nz and (i + di, k + dk) not in seen]
        if not nbrs:
            stack.pop()
            continue
        n = nbrs[rng.randrange(len(nbrs))]
        walls.discard(between((i, k), n))
        seen.add(n)
        stack.append(n)
    for w in sorted(walls):
        kind, i, k = w
        outer = (kind == "v" and i in (0, nx)) or (kind == "h" and k in (0, nz))
        if outer:
            if rng.random() > keep_outer:
                walls.discard(w)
        elif rng.random() < extra:
            walls.discard(w)
    for (ci0, ck0, ci1, ck1) in clearings:
        for i in range(ci0, ci1 + 1):
            for k in range(ck0, ck1 + 1):
                if i > ci0:
                    walls.discard(("v", i, k))
                if k > ck0:
                    walls.discard(("h", i, k))
    return walls


def maze_graph(walls, nx, nz):
    adj = {(i, k): [] for i in range(nx) for k in range(nz)}
    for i in range(nx):
        for k in range(nz):
            if i + 1 < nx and ("v", i + 1, k) not in walls:
                adj[(i, k)].append((i + 1, k))
                adj[(i + 1, k)].append((i, k))
            if k + 1 < nz and ("h", i, k + 1) not in walls:
                adj[(i, k)].append((i, k + 1))
                adj[(i, k + 1)].append((i, k))
    return adj


def build_warehouse():
    m = MapBuilder("Warehouse", 48, 36, seed=303)
    P = {
        "floor": (0.56, 0.56, 0.54), "yard": (0.40, 0.41, 0.43), "steel": (0.46, 0.52, 0.58),
        "pilaster": (0.38, 0.43, 0.48), "rack": (0.80, 0.48, 0.24), "backing": (0.32, 0.35, 0.38),
        "loads": [(0.72, 0.58, 0.40), (0.64, 0.50, 0.34), (0.78, 0.68, 0.50), (0.78, 0.80, 0.82), (0.52, 0.60, 0.66)],
        "pallet": (0.66, 0.54, 0.38), "line": (0.86, 0.74, 0.32), "office": (0.82, 0.80, 0.74),
        "fork": (0.86, 0.66, 0.24), "trailer": (0.80, 0.82, 0.84), "cab": (0.30, 0.38, 0.50),
        "fence": (0.58, 0.60, 0.62), "desk": (0.62, 0.52, 0.40), "dark": (0.22, 0.23, 0.25),
        "carpet": (0.50, 0.55, 0.60), "rail": (0.86, 0.74, 0.32),
    }
    rng = m.rng
    H = 8.0
    CELL, NX, NZ, MX0, MZ0 = 4.5, 20, 8, -45.0, -20.0
    RT, RH = 1.2, 4.0          # rack depth and height
    DOCK_Z = -24.0

    # Floors: the hall and the yard.
    m.floor("Hall", -48, DOCK_Z, 48, 36, P["floor"])
    m.floor("Yard", -48, -36, 48, DOCK_Z, P["yard"])
    # Walls: the hall is closed on three sides, the dock wall has three roller-door openings.
    m.wall("x", 35.75, -48, 48, P["steel"], H, thick=0.5, name="OuterWall")
    m.wall("z", -47.75, DOCK_Z, 35.5, P["steel"], H, thick=0.5, name="OuterWall")
    m.wall("z", 47.75, DOCK_Z, 35.5, P["steel"], H, thick=0.5, name="OuterWall")
    m.wall("x", DOCK_Z, -48, 48, P["steel"], H, thick=0.4, openings=[(-30, 5.0, 4.5), (0, 5.0, 4.5), (30, 5.0, 4.5)],
           name="DockWall")
    m.wall("z", -47.9, -36, DOCK_Z, P["fence"], 3.5, thick=0.2, name="YardFence")
    m.wall("z", 47.9, -36, DOCK_Z, P["fence"], 3.5, thick=0.2, name="YardFence")
    m.wall("x", -35.9, -48, 48, P["fence"], 3.5, thick=0.2, name="YardFence")
    m.unseen_boundary(3.5, 0.5)
    for x in range(-42, 48, 6):
        m.block("Pilaster", x - 0.3, 35.0, x + 0.3, 35.5, 0, H, P["pilaster"], group="Walls", tag=WALL_TAG)
    for z in range(-18, 36, 6):
        m.block("Pilaster", -47.5, z - 0.3, -47.0, z + 0.3, 0, H, P["pilaster"], group="Walls", tag=WALL_TAG)
        m.block("Pilaster", 47.0, z - 0.3, 47.5, z + 0.3, 0, H, P["pilaster"], group="Walls", tag=WALL_TAG)
    for x in (-30, 0, 30):
        m.decor("DoorFrame", (x, 4.6, DOCK_Z), (5.4, 0.2, 0.5), P["line"])
        for s in (-1, 1):
            m.column("Bollard", x + s * 3.1, DOCK_Z - 0.8, 0.3, 0, 1.0, P["line"])

    # The maze of racking.
    clearings = [(3, 4, 4, 5), (9, 2, 10, 3), (15, 5, 16, 6)]
    walls = carve_maze(rng, NX, NZ, clearings, extra=0.2, keep_outer=0.55)
    runs = []
    for i in range(NX + 1):
        k = 0
        while k < NZ:
            if ("v", i, k) in walls:
                k1 = k
                while k1 + 1 < NZ and ("v", i, k1 + 1) in walls:
                    k1 += 1
                runs.append(("z", MX0 + i * CELL, MZ0 + k * CELL, MZ0 + (k1 + 1) * CELL))
                k = k1 + 1
            else:
                k += 1
    for k in range(NZ + 1):
        i = 0
        while i < NX:
            if ("h", i, k) in walls:
                i1 = i
                while i1 + 1 < NX and ("h", i1 + 1, k) in walls:
                    i1 += 1
                runs.append(("x", MZ0 + k * CELL, MX0 + i * CELL, MX0 + (i1 + 1) * CELL))
                i = i1 + 1
            else:
                i += 1
    for axis, at, a0, a1 in runs:
        a0, a1 = a0 - RT / 2, a1 + RT / 2
        L = a1 - a0
        mid = (a0 + a1) / 2

        def put(base, along, across, y0, y1, length, width, color, collider=False):
            c = (along, (y0 + y1) / 2, at + across) if axis == "x" else (at + across, (y0 + y1) / 2, along)
            size = (length, y1 - y0, width) if axis == "x" else (width, y1 - y0, length)
            if collider:
                return m.solid("Furniture", base, c, size, color, static=True)
            return m.decor(base, c, size, color, group="Furniture")
        put("Rack", mid, 0, 0, RH, L, RT, P["backing"], collider=True)
        bays = max(1, int(round(L / 2.25)))
        bay = L / bays
        for b in range(bays + 1):
            put("Upright", a0 + b * bay if b < bays else a1 - 0.06, 0, 0, RH + 0.05, 0.12, RT + 0.06, P["rack"])
        for y in (1.35, 2.7):
            put("Beam", mid, 0, y, y + 0.12, L, RT + 0.04, P["rack"])
        for b in range(bays):
            c = a0 + (b + 0.5) * bay
            for y0, y1 in ((0.1, 1.25), (1.47, 2.6), (2.82, 3.9)):
                if rng.random() < 0.7:
                    col = P["loads"][rng.randrange(len(P["loads"]))]
                    put("Load", c + rng.uniform(-0.2, 0.2), 0, y0, y0 + (y1 - y0) * rng.uniform(0.75, 1.0),
                        bay - 0.5, RT + 0.1, col)
            if rng.random() < 0.45:
                col = P["loads"][rng.randrange(len(P["loads"]))]
                put("Load", c, 0, RH, RH + rng.uniform(0.4, 0.8), bay - 0.6, RT - 0.2, col)

    # Floor markings around the maze.
    for z in (MZ0 - 2.2, MZ0 + NZ * CELL + 2.2):
        m.patch("Lane", MX0 - 1.5, z - 0.06, MX0 + NX * CELL + 1.5, z + 0.06, 0, P["line"])
    for x in (MX0 - 1.6, MX0 + NX * CELL + 1.6):
        m.patch("Lane", x - 0.06, MZ0 - 2.2, x + 0.06, MZ0 + NZ * CELL + 2.2, 0, P["line"])

    # Clearings: forklifts and pallet stacks; one stack is climbable on crate steps.
    def cell_c(i, k):
        return MX0 + (i + 0.5) * CELL, MZ0 + (k + 0.5) * CELL

    def forklift(x, z, along):
        sx, sz = (2.4, 1.2) if along == "x" else (1.2, 2.4)
        m.block("Forklift", x - sx / 2, z - sz / 2, x + sx / 2, z + sz / 2, 0, 1.3, P["fork"])
        m.decor("ForkliftGuard", (x, 2.0, z), (sx * 0.7, 0.08, sz * 0.7) if along == "x" else (sx * 0.9, 0.08, sz * 0.6), P["dark"])
        if along == "x":
            m.decor("Forks", (x + sx / 2 + 0.55, 0.08, z), (1.1, 0.06, 0.8), P["dark"])
        else:
            m.decor("Forks", (x, 0.08, z + sz / 2 + 0.55), (0.8, 0.06, 1.1), P["dark"])
    cx, cz = cell_c(3, 4)
    forklift(cx + 2.2, cz + 2.3, "x")
    m.block("PalletStack", cx - 1.6, cz + 3.4, cx - 0.2, cz + 4.8, 0, 1.6, P["loads"][0])
    # Second clearing (cells 9-10 x 2-3, centred on x 0, z -6.5): a pallet stack climbed on crate steps.
    stack_x0, stack_z0 = 0.8, -7.8
    m.block("PalletStack", stack_x0, stack_z0, stack_x0 + 2.6, stack_z0 + 2.6, 0, 1.5, P["pallet"], group="Floors",
            layer=LAYER_DEFAULT)
    for s in range(4):
        m.block("CrateStep", stack_x0 - 1.0 * (4 - s), stack_z0 + 0.2, stack_x0 - 1.0 * (3 - s), stack_z0 + 2.4, 0,
                0.3 * (s + 1), P["loads"][1], group="Ramps", layer=LAYER_DEFAULT)
    key_cell = (stack_x0 + 1.6, stack_z0 + 1.3)
    cx, cz = cell_c(15, 5)
    forklift(cx + 0.3, cz - 0.2, "z")
    m.block("PalletStack", cx + 3.0, cz + 3.0, cx + 4.6, cz + 4.6, 0, 1.1, P["pallet"])

    # Bulk storage north of the maze: pallet rows of mixed heights.
    for r, z in enumerate((21.0, 26.0, 31.0)):
        for j in range(12):
            x = -26.0 + j * 6.0
            h = (1.2, 1.8, 2.4)[(j + r) % 3]
            m.block("PalletRow", x - 1.8, z - 0.65, x + 1.8, z + 0.65, 0, 0.14, P["pallet"])
            m.block("Goods", x - 1.7, z - 0.6, x + 1.7, z + 0.6, 0.14, h, P["loads"][(j * 3 + r) % len(P["loads"])])
    for x in range(38, 47, 3):
        m.block("Charger", x - 0.4, 35.0 - 0.6, x + 0.4, 35.0, 0, 1.5, P["dark"])
    forklift(39.5, 31.0, "z")

    # Office (two rooms) with a walkable roof reached by stairs.
    OX0, OX1, OZ0, OZ1, OH = -47.5, -34.0, 24.0, 35.5, 3.4
    m.floor("OfficeCarpet", OX0, OZ0, OX1, OZ1, P["carpet"], top=0.02, thick=0.02)
    m.wall("x", OZ0, OX0, OX1, P["office"], OH, thick=0.25, openings=[(-38.0, W := DOORWAY_WIDTH, DOORWAY_HEIGHT), (-44, 2.4, 2.3, 1.0)],
           base=0.02)
    m.wall("z", OX1, OZ0, OZ1, P["office"], OH, thick=0.25, openings=[(28.0, 2.4, 2.3, 1.0)], base=0.02)
    m.wall("z", -41.0, OZ0, OZ1, P["office"], OH, thick=0.2, openings=[(27.0, W, DOORWAY_HEIGHT)], base=0.02)
    m.door("x", -38.0, OZ0, floor=0.02)
    m.door("z", -41.0, 27.0, floor=0.02)
    m.block("OfficeRoof", OX0, OZ0 - 0.125, OX1 + 0.125, OZ1, 0.02 + OH, 3.6, P["office"], group="Floors", layer=LAYER_DEFAULT)
    for x0 in (-40.0, -37.0):
        m.block("Desk", x0, 31.5, x0 + 1.8, 32.4, 0.02, 0.77, P["desk"])
        m.chair(x0 + 0.9, 30.9, "+z", P["cab"], floor=0.02)
    m.block("Filing", -35.0, 33.0, -34.2, 35.2, 0.02, 1.4, P["fence"])
    m.block("ManagerDesk", -46.0, 31.0, -43.8, 32.0, 0.02, 0.78, P["desk"])
    m.chair(-44.9, 32.6, "-z", P["cab"], floor=0.02)
    m.block("Cabinet", -47.3, 25.0, -46.7, 27.5, 0.02, 1.8, P["desk"])
    m.column("WaterCooler", -35.0, 25.0, 0.4, 0.02, 1.3, (0.70, 0.80, 0.86))
    # Stairs up the office's east side, landing onto the roof.
    # Risers of 0.2 m: with 0.3 m risers on treads this narrow the bake takes the flight for a steep slope.
    m.stairs(-33.9, 24.0, -30.9, 28.92, 0.0, 3.6, "+z", P["steel"], steps=18, nose=P["rail"])
    m.block("Landing", -33.9, 28.92, -30.9, 31.5, 0.0, 3.6, P["steel"], group="Ramps", layer=LAYER_DEFAULT)
    m.rail("z", -30.85, 24.0, 31.5, P["rail"], base=0.0, height=4.7)
    m.rail("x", 31.55, -33.9, -30.8, P["rail"], base=3.6)
    m.rail("x", OZ0 + 0.05, OX0 + 0.3, OX1, P["rail"], base=3.6)
    m.rail("x", OZ1 - 0.3, OX0 + 0.3, OX1, P["rail"], base=3.6)
    m.rail("z", OX0 + 0.3, OZ0, OZ1 - 0.3, P["rail"], base=3.6)
    m.rail("z", OX1 - 0.05, 31.5, OZ1 - 0.3, P["rail"], base=3.6)
    m.block("ArchiveBoxes", -46.8, 33.4, -44.6, 34.9, 3.6, 4.5, P["loads"][2])
    m.block("ArchiveBoxes", -40.5, 25.0, -39.0, 26.2, 3.6, 4.2, P["loads"][0])

    # Truck yard: trailers between the dock doors, pallets, a guard hut.
    for x in (-15.0, 15.0):
        m.block("Trailer", x - 1.3, -35.0, x + 1.3, -24.3, 1.0, 4.0, P["trailer"])
        m.block("TrailerLegs", x - 1.1, -27.0, x + 1.1, -26.6, 0, 1.0, P["dark"])
        m.block("TrailerWheels", x - 1.3, -34.5, x + 1.3, -32.5, 0, 1.0, P["dark"])
    m.block("Cab", 38.0, -34.5, 40.6, -31.0, 0, 3.0, P["cab"])
    for k, (x, z) in enumerate(((-42.0, -28.0), (-40.0, -33.0), (-6.0, -33.5), (8.0, -34.0), (24.0, -29.0))):
        m.block("YardPallets", x - 0.9, z - 0.7, x + 0.9, z + 0.7, 0, 0.9 + 0.3 * (k % 3), P["pallet"])
    m.block("GuardHut", 42.0, -30.0, 46.0, -26.0, 0, 2.8, P["office"])
    for x in range(-44, 48, 8):
        m.patch("YardLine", x - 0.06, -35.5, x + 0.06, -30.0, 0, P["line"], thick=0.02)

    m.crate(-46.6, 22.8)
    m.crate(46.6, 34.4, yaw=12)
    m.crate(-42.9, -34.8)
    m.crate(cell_c(19, 0)[0], cell_c(19, 0)[1] - 1.0)
    m.crate(cell_c(0, 7)[0] - 1.0, cell_c(0, 7)[1] + 1.0, yaw=-10)

    # Collectables: the climbable stack, the far dead end, the mezzanine.
    adj = maze_graph(walls, NX, NZ)
    start = (NX // 2, 0)
    dist = {start: 0}
    queue = [start]
    for c in queue:
        for n in adj[c]:
            if n not in dist:
                dist[n] = dist[c] + 1
                queue.append(n)
    dead = sorted((c for c in adj if len(adj[c]) == 1), key=lambda c: (-dist[c], c))
    far = dead[0]
    fx, fz = cell_c(*far)
    m.key(key_cell[0], key_cell[1], floor=1.5)
    m.key(fx, fz)
    m.key(-46.0, 30.0, floor=3.6)
    # A trail into the far dead end.
    path = [far]
    while dist[path[-1]] > 0 and len(path) < 5:
        path.append(min(adj[path[-1]], key=lambda c: dist[c]))
    m.coin_trail([cell_c(*c) for c in path[1:5]])
    m.coin_trail([(stack_x0 - 3.5 + s, stack_z0 + 1.3, 0.3 * (s + 1)) for s in range(4)])
    m.coin_line((-32.4, 19.2), (-32.4, 23.0), 4)
    m.coin_line((-10.0, -30.0), (10.0, -30.0), 6)
    m.coin_line((-44.0, 33.0), (-42.0, 26.0), 3, floor=3.6)

    def cells(lst):
        return [cell_c(i, k) for i, k in lst]
    m.hiders(cells([(1, 7), (6, 7), (11, 7), (17, 7), (2, 5), (13, 5), (19, 6), (7, 5)]) +
             [(-40.0, 20.0), (10.0, 28.5), (-44.0, 29.5, 3.6), (-37.0, 34.5, 3.6)])
    m.seekers([(-36.0, -30.0), (-24.0, -29.0), (-5.0, -29.0), (6.0, -29.5), (26.0, -32.0), (36.0, -28.0)] +
              cells([(2, 0), (12, 0), (18, 0)]))
    m.items(cells([(4, 3), (8, 6), (14, 3), (18, 4), (1, 1), (10, 5), (5, 1)]) + [(26.0, 28.5), (-30.0, 18.5)])
    m.weapons(cells([(0, 4), (7, 2), (16, 1), (12, 7)]) + [(-39.0, 33.0, 3.6), (44.0, 18.5), (-44.0, 21.0)])
    m.missions(cells([(3, 6), (10, 1), (15, 4), (19, 2), (6, 3)]) + [(30.0, 23.5), (-44.5, 28.5), (0.0, -33.0)])
    m.camera((0.0, 62.0, -62.0), (0.0, 0.0, 2.0))
    return m


# ---------------------------------------------------------------------------------------------
# 4. Park: lawns and paths around a pond, a bandstand up a flight of steps, a playground, hedge
#    rows, a cafe and a toilet block with doors.

def build_park():
    m = MapBuilder("Park", 50, 40, seed=404)
    P = {
        "grass": (0.46, 0.64, 0.36), "path": (0.80, 0.74, 0.60), "water": (0.36, 0.58, 0.72),
        "rim": (0.70, 0.68, 0.64), "hedge": (0.28, 0.47, 0.27), "fence": (0.34, 0.38, 0.34),
        "trunk": (0.44, 0.31, 0.21), "leaf": [(0.34, 0.56, 0.30), (0.42, 0.62, 0.34), (0.30, 0.50, 0.32)],
        "stand": (0.86, 0.84, 0.78), "roof": (0.66, 0.30, 0.26), "wood": (0.62, 0.46, 0.32),
        "play": [(0.86, 0.36, 0.30), (0.30, 0.56, 0.80), (0.92, 0.78, 0.30)], "sand": (0.88, 0.80, 0.60),
        "cafe": (0.94, 0.88, 0.76), "brick": (0.66, 0.44, 0.36), "steel": (0.60, 0.62, 0.64),
        "bench": (0.52, 0.38, 0.26), "flower": [(0.90, 0.46, 0.52), (0.94, 0.80, 0.36), (0.70, 0.52, 0.86)],
    }
    D, W = DOORWAY_HEIGHT, DOORWAY_WIDTH
    m.floor("Lawn", -50, -40, 50, 40, P["grass"])
    m.boundary(P["fence"], height=3.2, thick=0.3, post_color=shade(P["fence"], 0.8), post_every=10.0)
    # Paths: a cross and a ring round the pond.
    m.patch("PathNS", -1.5, -39.5, 1.5, 39.5, 0, P["path"])
    m.patch("PathEW", -49.5, -1.5, 49.5, 1.5, 0, P["path"])
    for (x0, z0, x1, z1) in ((-30, -22, 2, -19), (-30, -6, 2, -3), (-30, -22, -27, -3), (-1, -22, 2, -3)):
        m.patch("PondPath", x0, z0, x1, z1, 0, P["path"], thick=0.03)
    # Pond: a rim too tall to step over, water inside.
    m.block("Pond", -26, -18.5, -2, -6.5, 0, 0.6, P["rim"], group="Furniture")
    # Nobody stands on the water: a player out there was out of every seeker's reach.
    m.unseen_wall("x", -12.5, -26, -2, 0.6, 12.0)
    m.decor("Water", (-14, 0.62, -12.5), (23.2, 0.04, 11.2), P["water"])
    m.block("Island", -16, -14, -12, -11, 0.6, 1.0, P["grass"])
    m.tree(-14, -12.5, P, 0.7, base=1.0)
    # Bandstand: a raised round-ish deck up a flight of steps, roof on posts.
    bx, bz, bh = 24.0, 20.0, 1.5
    m.block("BandstandDeck", bx - 6, bz - 6, bx + 6, bz + 6, 0, bh, P["stand"], group="Floors", layer=LAYER_DEFAULT)
    m.stairs(bx - 9, bz - 2, bx - 6, bz + 2, 0, bh, "+x", P["stand"], steps=5, nose=shade(P["stand"], 0.9))
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.column("BandPost", bx + sx * 5.5, bz + sz * 5.5, 0.35, bh, bh + 3.2, P["stand"])
    m.decor("BandRoof", (bx, bh + 3.4, bz), (13.0, 0.3, 13.0), P["roof"])
    m.decor("BandRoofTop", (bx, bh + 4.0, bz), (8.0, 0.8, 8.0), shade(P["roof"], 0.9), rot=[0, 45, 0])
    m.rail("x", bz + 5.9, bx - 6, bx + 6, P["wood"], base=bh, height=0.9)
    m.rail("x", bz - 5.9, bx - 6, bx + 6, P["wood"], base=bh, height=0.9)
    m.rail("z", bx + 5.9, bz - 5.8, bz + 5.8, P["wood"], base=bh, height=0.9)
    m.rail("z", bx - 5.9, bz - 5.8, bz - 2, P["wood"], base=bh, height=0.9)
    m.rail("z", bx - 5.9, bz + 2, bz + 5.8, P["wood"], base=bh, height=0.9)
    m.block("Piano", bx - 1, bz + 2, bx + 1.4, bz + 3.2, bh, bh + 1.1, (0.16, 0.14, 0.14))
    # Playground in the north-west: sand pit, climbing frame, slide, see-saw.
    m.patch("SandPit", -40, 14, -22, 30, 0, P["sand"], thick=0.05)
    m.block("ClimbFrame", -37, 24, -33, 28, 0, 2.2, P["play"][1])
    m.block("SlideTower", -28, 24, -26, 26, 0, 2.0, P["play"][0])
    m.decor("Slide", (-27, 1.1, 21.5), (1.0, 0.1, 5.0), P["play"][2], rot=[-22, 0, 0])
    m.block("SeeSaw", -36, 17, -30, 17.5, 0, 0.6, P["play"][2])
    m.block("Roundabout", -26, 15.5, -23, 18.5, 0, 0.4, P["play"][1], kind="cylinder", collider_size=(0.72, 1, 0.72))
    # Hedge rows in the north-east, a little maze to hide in.
    for i, z in enumerate((6, 11, 30, 35)):
        gap = 8 + (i % 2) * 10
        m.block("Hedge", 8, z - 0.6, 8 + gap, z + 0.6, 0, 2.2, P["hedge"], group="Plants")
        m.block("Hedge", 8 + gap + 3, z - 0.6, 44, z + 0.6, 0, 2.2, P["hedge"], group="Plants")
    m.block("Hedge", 44, 6, 45.2, 35, 0, 2.2, P["hedge"], group="Plants")
    # Cafe (south-east) with two rooms and doors, a terrace with tables.
    CX0, CZ0, CX1, CZ1 = 14.0, -34.0, 34.0, -20.0
    m.floor("CafeFloor", CX0, CZ0, CX1, CZ1, P["path"], top=0.02, thick=0.02)
    m.wall("x", CZ1, CX0, CX1, P["cafe"], 3.4, openings=[(18.0, W, D), (26.0, 3.0, 2.4, 0.9), (31.0, 2.0, 2.4, 0.9)])
    m.wall("x", CZ0, CX0, CX1, P["cafe"], 3.4)
    m.wall("z", CX0, CZ0, CZ1, P["cafe"], 3.4, openings=[(-27.0, W, D)])
    m.wall("z", CX1, CZ0, CZ1, P["cafe"], 3.4, openings=[(-29.0, 2.0, 2.4, 0.9)])
    m.wall("z", 24.0, CZ0, CZ1, P["cafe"], 3.2, thick=0.2, openings=[(-24.0, W, D)])
    m.door("x", 18.0, CZ1)
    m.door("z", CX0, -27.0)
    m.door("z", 24.0, -24.0, flip=True)
    m.block("Counter", 26.5, -31.0, 31.5, -30.0, 0.02, 1.1, P["wood"])
    m.block("Fridge", 32.6, -33.6, 33.6, -32.2, 0.02, 2.0, P["steel"])
    for x in (16.5, 20.5):
        m.table("CafeTable", x, -30.0, 1.4, 1.4, 0.75, P["wood"], P["steel"], floor=0.02)
    m.decor("CafeRoof", ((CX0 + CX1) / 2, 3.55, (CZ0 + CZ1) / 2), (CX1 - CX0 + 0.8, 0.3, CZ1 - CZ0 + 0.8), P["roof"])
    for x in (17.0, 23.0, 29.0):
        m.table("TerraceTable", x, -16.5, 1.2, 1.2, 0.75, P["cafe"], P["steel"])
    # Toilet block (south-west): two cubicles with doors.
    m.wall("x", -26.0, -46.0, -36.0, P["brick"], 3.0, openings=[(-43.0, W, D), (-39.0, W, D)])
    m.wall("x", -32.0, -46.0, -36.0, P["brick"], 3.0)
    m.wall("z", -46.0, -32.0, -26.0, P["brick"], 3.0)
    m.wall("z", -36.0, -32.0, -26.0, P["brick"], 3.0)
    m.wall("z", -41.0, -32.0, -26.0, P["brick"], 3.0, thick=0.2)
    m.door("x", -43.0, -26.0)
    m.door("x", -39.0, -26.0)
    m.decor("ToiletRoof", (-41.0, 3.15, -29.0), (10.6, 0.3, 6.6), shade(P["brick"], 0.8))
    # Trees, benches, flower beds.
    for x, z, s in ((-44, 36, 1.1), (-44, 6, 1.0), (-32, 6, 0.9), (-8, 34, 1.2), (-16, 26, 1.0), (4, 24, 0.9),
                    (38, -8, 1.1), (44, -36, 1.0), (-6, -34, 0.9), (-36, -12, 1.1), (-44, -20, 1.0), (10, -10, 0.9)):
        m.tree(x, z, P, s)
    for x, z, along in ((-4, 10, "z"), (4, -10, "z"), (-12, 3, "x"), (12, -3, "x"), (-30, 3, "x"), (30, 3, "x")):
        sx, sz = (1.8, 0.5) if along == "x" else (0.5, 1.8)
        m.block("Bench", x - sx / 2, z - sz / 2, x + sx / 2, z + sz / 2, 0, 0.5, P["bench"])
    for i, (x, z) in enumerate(((-8, -26), (8, 30), (40, -20), (-20, 34))):
        m.block("FlowerBed", x - 2, z - 1, x + 2, z + 1, 0, 0.4, P["wood"])
        m.decor("Flowers", (x, 0.55, z), (3.6, 0.3, 1.6), P["flower"][i % 3])

    m.crate(-45.0, 2.0, yaw=12)
    m.crate(33.2, -18.8)
    m.crate(-34.8, 29.0, yaw=-6)
    m.crate(43.0, 36.5)
    m.crate(6.0, -37.5, yaw=20)
    m.coin_line((0.0, -24.0), (0.0, -4.0), 6)
    m.coin_trail([(bx - 8.7 + i * 0.6, bz, bh * (i + 1) / 5) for i in range(0, 5, 2)])
    m.coin_line((bx - 3.0, bz), (bx + 3.0, bz), 4, floor=bh)
    m.coin_line((10.0, 8.5), (40.0, 8.5), 6)
    m.coin_trail([(-31.0, 20.0), (-29.0, 19.0), (-27.0, 18.5)])
    m.key(bx + 4.0, bz + 4.0, floor=bh)   # behind the piano on the bandstand
    m.key(-43.0, -30.5)                   # in the first cubicle
    m.key(42.0, 32.5)                     # deep in the hedge rows

    m.hiders([(-38, 32), (-24, 28), (-42, 10), (-10, 20), (14, 33), (22, 8.5), (36, 13), (40, 28), (bx - 3, bz + 3, bh),
              (18.5, -33), (29, -27), (-38.5, -29.5)])
    m.seekers([(-24, -32), (-30, -14), (-14, -36), (4, -26), (44, -26), (44, -14), (-46, -6), (-34, -2), (40, 0)])
    m.items([(-8, 5), (8, -6), (-20, -26), (-40, 20), (12, 16), (30, 32), (36, -12), (-46, 30), (8, 16)])
    m.weapons([(bx, bz, bh), (-31, 26), (28, -32), (-44, -24), (14, 28), (0.5, -16)])
    m.missions([(-30, 12), (0, 30), (16, 14), (41, 20), (38, -30), (-20, 0), (-38, -18), (4, -32)])
    m.camera((0.0, 58.0, -60.0), (0.0, 0.0, 2.0))
    return m


# ---------------------------------------------------------------------------------------------
# 5. Mall: two floors of shops around an atrium, ramps up either side, a food court and a gallery.

def build_mall():
    m = MapBuilder("Mall", 45, 30, seed=505)
    P = {
        "tile": (0.86, 0.84, 0.80), "upper": (0.80, 0.80, 0.78), "wall": (0.92, 0.90, 0.86),
        "shop": [(0.82, 0.46, 0.42), (0.42, 0.60, 0.78), (0.56, 0.72, 0.50), (0.90, 0.74, 0.40),
                 (0.70, 0.54, 0.80), (0.44, 0.72, 0.72), (0.88, 0.60, 0.36), (0.60, 0.62, 0.66)],
        "rail": (0.56, 0.60, 0.64), "ramp": (0.74, 0.72, 0.68), "planter": (0.52, 0.44, 0.36),
        "leaf": [(0.36, 0.58, 0.34), (0.40, 0.62, 0.36)], "trunk": (0.44, 0.31, 0.21), "fountain": (0.40, 0.62, 0.76),
        "kiosk": (0.96, 0.70, 0.40), "table": (0.78, 0.76, 0.72), "seat": (0.36, 0.42, 0.52), "dark": (0.26, 0.27, 0.30),
        "rack": (0.60, 0.48, 0.36), "glass": (0.62, 0.72, 0.78),
    }
    D, W = DOORWAY_HEIGHT, DOORWAY_WIDTH
    UP, SLAB = 4.5, 0.4           # top of the upper floor and its thickness
    HX0, HX1, HZ0, HZ1 = -20.0, 20.0, -8.0, 8.0   # the atrium: no upper floor
    m.floor("Ground", -45, -30, 45, 30, P["tile"])
    m.floor_around("Upper", (-44.75, -29.75, 44.75, 29.75), [(HX0, HZ0, HX1, HZ1)], P["upper"], top=UP, thick=SLAB)
    m.boundary(P["wall"], height=UP + 4.0, thick=0.5)
    # Ramps up from the atrium floor to the gallery on both sides (17.8 degrees).
    m.ramp(HX0, HZ0, HX0 + 14.0, HZ0 + 3.0, 0.0, UP, "-x", P["ramp"], rails=P["rail"])
    m.ramp(HX1 - 14.0, HZ1 - 3.0, HX1, HZ1, 0.0, UP, "+x", P["ramp"], rails=P["rail"])
    # Gallery railings round the atrium, open where the ramps arrive.
    m.rail("x", HZ0 - 0.1, HX0, HX1, P["rail"], base=UP)
    m.rail("x", HZ1 + 0.1, HX0, HX1, P["rail"], base=UP)
    m.rail("z", HX0 - 0.1, HZ0 + 3.0, HZ1, P["rail"], base=UP)
    m.rail("z", HX1 + 0.1, HZ0, HZ1 - 3.0, P["rail"], base=UP)
    # Shops: four along each long side, on both floors, each with a door and a window front.
    bays = [(-44.75, -22.5), (-22.5, 0.0), (0.0, 22.5), (22.5, 44.75)]
    for level, base in enumerate((0.0, UP)):
        h = (UP - SLAB) if level == 0 else 3.6
        for side, (front, back) in enumerate(((18.0, 29.75), (-18.0, -29.75))):
            opens = []
            for b, (x0, x1) in enumerate(bays):
                c = (x0 + x1) / 2
                opens += [(c - 4.0, W, D), (c + 3.0, 6.0, 2.6, 0.8)]
            m.wall("x", front, -44.75, 44.75, P["wall"], h, thick=0.25, base=base, openings=opens)
            for x0, x1 in bays[1:]:
                m.wall("z", x0, min(front, back), max(front, back), P["wall"], h, thick=0.25, base=base)
            for b, (x0, x1) in enumerate(bays):
                c = (x0 + x1) / 2
                col = P["shop"][(b + 4 * side + 2 * level) % len(P["shop"])]
                m.door("x", c - 4.0, front, floor=base, flip=side == 1)
                m.decor("Sign", (c, base + h - 0.35, front + (-0.2 if side == 0 else 0.2)), (8.0, 0.6, 0.1), col)
                zin = front + (4.0 if side == 0 else -4.0)
                zback = back - (0.8 if side == 0 else -0.8)
                # Shelves along the back wall and a display island: each shop its own colour.
                m.block("Shelf", x0 + 1.5, min(zback, zback - 0.0) - 0.5, x1 - 1.5, zback + 0.5, base, base + 1.8, shade(col, 0.8))
                m.block("Display", c - 2.0, zin - 1.0, c + 2.0, zin + 1.0, base, base + 1.0, col)
    # Upper floor side halls above the east and west ends need nothing extra: the slab is walkable.
    # Atrium: fountain, planters with trees, kiosks.
    m.block("Fountain", -4, -3, 4, 3, 0, 0.7, P["planter"], kind="cylinder", collider_size=(0.72, 1, 0.72))
    m.decor("FountainWater", (0, 0.72, 0), (7.0, 0.04, 5.0), P["fountain"], kind="cylinder")
    m.column("Spout", 0, 0, 0.5, 0.7, 1.8, P["planter"])
    for x, z in ((-12, 4), (12, -4), (-3, 6.0), (3, -6.0)):
        m.block("Planter", x - 1.2, z - 1.2, x + 1.2, z + 1.2, 0, 0.6, P["planter"])
        m.tree(x, z, P, 0.7, base=0.6)
    m.block("Kiosk", -16, -1.5, -13, 1.5, 0, 2.4, P["kiosk"])
    m.block("Kiosk", 13, -1.5, 16, 1.5, 0, 2.4, P["kiosk"])
    # West end, ground: food court. East end, ground: cinema lobby with a ticket desk.
    for i in range(3):
        for k in range(2):
            x, z = -40.0 + i * 5.0, -6.0 + k * 9.0
            m.table("FoodTable", x, z, 1.4, 1.4, 0.75, P["table"], P["dark"])
    m.block("FoodCounter", -44.5, -12.0, -43.0, 12.0, 0, 1.1, P["kiosk"])
    m.block("TicketDesk", 36.0, -4.0, 38.0, 4.0, 0, 1.1, P["dark"])
    m.block("PosterWall", 44.0, -10.0, 44.5, 10.0, 0, 3.5, P["shop"][4])
    # Upper floor, east and west ends: seating and a play corner.
    for x in (-38.0, -32.0, 32.0, 38.0):
        m.block("Sofa", x - 1.5, -1.0, x + 1.5, 0.0, UP, UP + 0.8, P["seat"])
    m.block("PlayCube", 26.0, 10.0, 28.0, 12.0, UP, UP + 1.2, P["shop"][3])
    m.block("PlayCube", -28.0, -12.0, -26.0, -10.0, UP, UP + 1.2, P["shop"][1])

    m.crate(-43.8, -16.0)
    m.crate(43.8, 16.0, yaw=8)
    m.crate(-21.0, 27.0, floor=UP)
    m.crate(21.5, -27.0, floor=UP, yaw=-12)
    m.crate(-43.6, 14.5, floor=UP)
    m.coin_line((-8.0, -0.0), (-8.0, 7.0), 4)
    m.coin_trail([(HX0 + 12.0 - i * 3.0, HZ0 + 1.5, UP * (2.0 + i * 3.0) / 14.0) for i in range(4)])
    m.coin_line((-30.0, -14.0), (30.0, -14.0), 8, floor=UP)
    m.coin_line((-37.5, 14.0), (-37.5, -14.0), 6)
    m.coin_trail([(11.25, 25.0), (12.5, 25.0), (13.75, 25.0)], floor=UP)
    m.key(-33.75, 27.5, floor=UP)   # behind the shelf of an upper shop
    m.key(33.75, -27.5)             # in the far ground shop
    m.key(27.0, 13.2, floor=UP)        # behind the play cube

    m.hiders([(-36, 24), (-10, 24), (14, 23), (36, 24), (-36, -24), (12, -24), (-14, 24, UP), (30, 24, UP),
              (-30, -24, UP), (6, -24, UP), (-42, -4, UP), (42, 4, UP)])
    m.seekers([(-8, -12), (8, 12), (-30, 12), (30, -12), (-30, -12), (30, 12), (0, 14), (0, -14), (-24, 0)])
    m.items([(-6, 10), (6, -10), (-38, 0), (38, 8), (-26, 14, UP), (26, -14, UP), (0, 14, UP), (-14, -25), (20, 25),
             (40, 0, UP)])
    m.weapons([(-10, -2), (10, 2), (-38, -14, UP), (38, 14, UP), (-34, 24), (34, -24, UP)])
    m.missions([(-18, 0), (18, 0), (-33.75, 24), (11.25, -24), (-11.25, 24, UP), (33.75, -24, UP), (-40, -12, UP),
                (40, 12)])
    m.camera((0.0, 52.0, -52.0), (0.0, 0.0, 0.0))
    return m


# ---------------------------------------------------------------------------------------------
# 6. Harbor: container stacks in rows along a quay, a walkway over the containers reached by a
#    ramp, a harbour office with doors, cranes and bollards.

def build_harbor():
    m = MapBuilder("Harbor", 55, 40, seed=606)
    P = {
        "quay": (0.52, 0.52, 0.50), "water": (0.30, 0.48, 0.62), "line": (0.90, 0.78, 0.30),
        "boxes": [(0.74, 0.30, 0.26), (0.26, 0.46, 0.66), (0.34, 0.56, 0.40), (0.84, 0.62, 0.26),
                  (0.62, 0.64, 0.66), (0.52, 0.36, 0.56)],
        "crane": (0.90, 0.70, 0.22), "fence": (0.58, 0.60, 0.62), "office": (0.88, 0.86, 0.80),
        "steel": (0.46, 0.50, 0.54), "dark": (0.22, 0.23, 0.25), "wood": (0.60, 0.46, 0.32),
        "rail": (0.86, 0.74, 0.32),
    }
    D, W = DOORWAY_HEIGHT, DOORWAY_WIDTH
    CL, CW, CH = 12.0, 2.5, 2.6   # a container's length, width, height
    QZ = -30.0                    # the quay edge; water beyond
    m.floor("Quay", -55, QZ, 55, 40, P["quay"])
    # The sea is scenery: nobody gets over the kerb, and the seabed is not walkable (a player down
    # there was out of every seeker's reach).
    m.block("Seabed", -55, -40, 55, QZ, -1.9, -1.5, P["water"], group="Floors", layer=LAYER_DEFAULT, static=False)
    m.decor("Sea", (0, -0.3, (QZ - 40) / 2), (110, 0.04, 40 + QZ), P["water"])
    m.boundary(P["fence"], height=3.5, thick=0.3)
    m.rail("x", QZ + 0.2, -54.7, 54.7, P["line"], height=1.0, thick=0.3)   # quay kerb
    m.unseen_wall("x", QZ + 0.2, -54.7, 54.7, 1.0, 0.3)
    # Container rows: columns of stacks with aisles between; some stacks two high.
    rng = m.rng
    stacks = []
    for r, z in enumerate((-18.0, -8.0, 2.0, 12.0)):
        for c in range(6):
            x = -44.0 + c * 15.0
            if (r, c) in ((1, 2), (2, 4)):
                continue   # open yards inside the stacks
            high = 2 if rng.random() < 0.35 else 1
            stacks.append((x, z, high))
    for x, z, high in stacks:
        for lvl in range(high):
            col = P["boxes"][rng.randrange(len(P["boxes"]))]
            m.block("Container", x - CL / 2, z - CW / 2, x + CL / 2, z + CW / 2, lvl * CH, (lvl + 1) * CH, col)
            for i in range(1, 6):
                m.decor("Rib", (x - CL / 2 + i * CL / 6, lvl * CH + CH / 2, z - CW / 2 - 0.03), (0.08, CH - 0.2, 0.04),
                        shade(col, 0.82))
    # The walkway: a row of containers along the north, a ramp up at its west end.
    WZ = 24.0
    m.block("WalkContainers", -30.0, WZ - 1.5, 30.0, WZ + 1.5, 0, CH, P["boxes"][4], group="Floors", layer=LAYER_DEFAULT)
    m.ramp(-40.0, WZ - 1.5, -30.0, WZ + 1.5, 0.0, CH, "+x", P["steel"], rails=P["rail"])
    m.stairs(30.0, WZ - 1.5, 38.6, WZ + 1.5, 0.0, CH, "-x", P["steel"], steps=9, nose=P["rail"])
    m.rail("x", WZ + 1.45, -30.0, 30.0, P["rail"], base=CH)
    m.rail("x", WZ - 1.45, -30.0, 30.0, P["rail"], base=CH)
    # Harbour office in the north-east corner: two rooms, doors.
    OX0, OZ0, OX1, OZ1 = 38.0, 28.0, 54.7, 39.7
    m.floor("OfficeFloor", OX0, OZ0, OX1, OZ1, P["wood"], top=0.02, thick=0.02)
    m.wall("x", OZ0, OX0, OX1, P["office"], 3.4, openings=[(42.0, W, D), (49.0, 2.4, 2.3, 1.0)], base=0.02)
    m.wall("z", OX0, OZ0, OZ1, P["office"], 3.4, openings=[(34.0, 2.4, 2.3, 1.0)], base=0.02)
    m.wall("z", 46.0, OZ0, OZ1, P["office"], 3.2, thick=0.2, openings=[(36.0, W, D)], base=0.02)
    m.door("x", 42.0, OZ0, floor=0.02)
    m.door("z", 46.0, 36.0, floor=0.02, flip=True)
    m.decor("OfficeRoof", ((OX0 + OX1) / 2, 3.6, (OZ0 + OZ1) / 2), (OX1 - OX0 + 0.6, 0.3, OZ1 - OZ0 + 0.6), P["steel"])
    m.block("Desk", 40.0, 36.5, 43.0, 37.5, 0.02, 0.78, P["wood"])
    m.block("Lockers", 53.8, 30.0, 54.6, 34.0, 0.02, 2.0, P["steel"])
    m.block("Safe", 52.5, 38.0, 54.0, 39.4, 0.02, 1.2, P["dark"])
    # Cranes: legs on the quay, a boom overhead.
    for x in (-30.0, 10.0):
        for dx in (-4.0, 4.0):
            for z in (QZ + 2.0, QZ + 9.0):
                m.block("CraneLeg", x + dx - 0.5, z - 0.5, x + dx + 0.5, z + 0.5, 0, 14.0, P["crane"])
        m.decor("CraneBeam", (x, 14.5, QZ + 5.5), (10.0, 1.0, 8.0), P["crane"])
        m.decor("CraneBoom", (x, 15.5, QZ - 2.0), (1.6, 1.0, 24.0), P["crane"])
    for x in range(-50, 55, 10):
        m.column("Bollard", x, QZ + 1.2, 0.5, 0, 0.8, P["dark"])
    m.block("Forklift", 0.0, -26.0, 2.4, -24.8, 0, 1.4, P["crane"])
    for x, z in ((-50.0, 30.0), (-48.0, 34.0), (20.0, 32.0), (-12.0, 33.0)):
        m.block("Pallets", x - 1.0, z - 0.8, x + 1.0, z + 0.8, 0, 1.2, P["wood"])

    m.crate(-52.0, 37.0)
    m.crate(-29.0, -4.5, yaw=15)
    m.crate(16.5, 6.5)
    m.crate(52.5, -26.0, yaw=-10)
    m.crate(0.0, 26.8, floor=0.0)
    m.coin_line((-25.0, WZ), (25.0, WZ), 8, floor=CH)
    m.coin_line((-44.0, -13.0), (-14.0, -13.0), 6)
    m.coin_trail([(-14.0 + 2.0 * i, -3.0) for i in range(4)])
    m.coin_line((-40.0, -27.0), (40.0, -27.0), 8)
    m.key(28.0, WZ, floor=CH)      # at the east end of the walkway
    m.key(53.3, 36.5)              # beside the office safe
    m.key(-14.0, 2.0 + 3.3)        # in the aisle behind the open yard

    m.hiders([(-44, -13), (-14, -3), (16, -3), (46, 7), (-29, 7), (1, 17), (31, 17), (-50, 20), (15, 24, CH),
              (-20, 24, CH), (50, 33), (41, 36)])
    m.seekers([(-48, -25), (-36, -25), (-20, -25), (-4, -25), (14, -25), (28, -25), (44, -25), (52, -14), (-52, -26),
               (-52, 2), (52, 4), (-36, -3)])
    m.items([(-36, -13), (6, -13), (36, -13), (-6, -3), (24, 7), (-20, 17), (46, 17), (-46, 7), (0, 24, CH)])
    m.weapons([(-14, -8), (16, 2), (-44, 30), (5, 33), (-10, 24, CH), (50, -3)])
    m.missions([(-29, -13), (8.5, 7), (-44, 17), (31, -3), (44, 33), (-10, 33), (20, 24, CH), (-52, -27)])
    m.camera((0.0, 64.0, -64.0), (0.0, 0.0, 4.0))
    return m


# ---------------------------------------------------------------------------------------------
# 7. Sandbox: an open arena with low cover and a raised platform, where the player places seekers.

def build_sandbox():
    m = MapBuilder("Sandbox", 35, 35, seed=707)
    P = {
        "floor": (0.72, 0.76, 0.70), "grid": (0.62, 0.66, 0.60), "wall": (0.56, 0.62, 0.70),
        "cover": [(0.86, 0.56, 0.36), (0.40, 0.62, 0.78), (0.62, 0.74, 0.46)], "deck": (0.80, 0.78, 0.72),
        "rail": (0.36, 0.40, 0.46),
    }
    m.floor("Arena", -35, -35, 35, 35, P["floor"])
    for i in range(-30, 35, 10):
        m.patch("GridX", -34.5, i - 0.05, 34.5, i + 0.05, 0, P["grid"], thick=0.01)
        m.patch("GridZ", i - 0.05, -34.5, i + 0.05, 34.5, 0, P["grid"], thick=0.01)
    m.boundary(P["wall"], height=4.0, thick=0.5)
    # A central platform with ramps on two sides.
    m.block("Platform", -6, -6, 6, 6, 0, 2.0, P["deck"], group="Floors", layer=LAYER_DEFAULT)
    m.ramp(-6, -14, 6, -6, 0.0, 2.0, "+z", P["deck"])
    m.ramp(-6, 6, 6, 14, 0.0, 2.0, "-z", P["deck"])
    m.rail("z", -5.9, -6, 6, P["rail"], base=2.0)
    m.rail("z", 5.9, -6, 6, P["rail"], base=2.0)
    # Low cover blocks in a ring.
    for i in range(12):
        a = i * math.pi / 6
        x, z = 22 * math.cos(a), 22 * math.sin(a)
        if abs(x) < 8 and abs(z) < 16:
            continue
        col = P["cover"][i % 3]
        m.solid("Furniture", "Cover", (x, 0.7, z), (3.0, 1.4, 1.0), col, rot=[0, -math.degrees(a) + 90, 0])
    for x, z in ((-28, -28), (28, 28), (-28, 28), (28, -28)):
        m.block("Pillar", x - 1, z - 1, x + 1, z + 1, 0, 3.0, P["wall"])
    m.crate(-30.0, 0.0)
    m.crate(30.0, 0.0, yaw=20)
    m.crate(0.0, 30.0)
    m.coin_line((-20.0, -30.0), (20.0, -30.0), 6)
    m.coin_line((-3.0, 0.0), (3.0, 0.0), 3, floor=2.0)
    m.key(0.0, 3.5, floor=2.0)

    m.hiders([(-30, 10), (-30, 20), (-20, 30), (-10, 30), (10, 30), (20, 30), (30, 20), (30, 10), (0, 0, 2.0)])
    m.seekers([(-30, -10), (-30, -20), (-20, -30), (-10, -24), (10, -24), (20, -30), (30, -20), (30, -10), (0, -20)])
    m.items([(-14, 0), (14, 0), (-20, -14), (20, 14), (-20, 14), (20, -14)])
    m.weapons([(-10, -10), (10, 10), (-10, 10), (10, -10)])
    m.missions([(-25, 0), (25, 0), (0, 25), (0, -28), (-3, -3, 2.0)])
    m.camera((0.0, 48.0, -48.0), (0.0, 0.0, 0.0))
    return m


# ---------------------------------------------------------------------------------------------
# Output

MAPS = [
    ("House", lambda: build_house()),
    ("School", lambda: build_school()),
    ("Warehouse", lambda: build_warehouse()),
    ("Park", lambda: build_park()),
    ("Mall", lambda: build_mall()),
    ("Harbor", lambda: build_harbor()),
    ("Sandbox", lambda: build_sandbox()),
]


def dumps(v, indent=0):
    """JSON with one object member per line and short scalar lists kept on one line."""
    pad = " " * indent
    if isinstance(v, dict):
        if not v:
            return "{}"
        if all(not isinstance(x, (dict, list)) for x in v.values()) and len(v) <= 2:
            return json.dumps(v, separators=(", ", ": "))
        inner = ",\n".join(pad + "  " + json.dumps(k) + ": " + dumps(x, indent + 2) for k, x in v.items())
        return "{\n" + inner + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v):
            return json.dumps(v, separators=(", ", ": "))
        if all(isinstance(x, dict) and list(x) == ["ref"] for x in v):
            return "[\n" + ",\n".join(pad + "  " + json.dumps(x) for x in v) + "\n" + pad + "]"
        return "[\n" + ",\n".join(pad + "  " + dumps(x, indent + 2) for x in v) + "\n" + pad + "]"
    return json.dumps(v)


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = dumps(data)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def main(argv):
    only = set(argv[1:])
    for name, tmpl in build_templates().items():
        write_json(os.path.join(TEMPLATES_DIR, name + ".json"), tmpl.to_json())
    files = []
    for name, build in MAPS:
        files.append(name + ".json")
        if only and name not in only:
            continue
        m = build()
        write_json(os.path.join(SCENES_DIR, name + ".json"), m.finish())
    write_json(os.path.join(SCENES_DIR, "scenes.json"), {"scenes": ["Main.json"] + files})
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
