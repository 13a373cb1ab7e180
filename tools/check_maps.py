#!/usr/bin/env python3
"""Quick self-check of the map scenes written by make_maps.py (pure standard library).

    python3 tools/check_maps.py [--png DIR] [--cell 0.25] [Name ...]

For every map listed in resources/Scenes/scenes.json (except the main scene) it checks:
  - the file form: known object keys, unique sibling names, known component fields, references
    that resolve the way the scene loader resolves them;
  - the map record: a root "Map" with MapVesmar, the point lists and their counts, item points
    carrying ItemsSpawnVesmar of the right kind, an overview camera above the map looking at it;
  - geometry: points not inside solids, standing 0.1 above a walkable floor with room for a
    character (radius 0.5, height 2); coins and keys free and above a floor; crates and door
    panels clear of the static geometry; ramps at most 30 degrees; walls at least 3 m high;
  - reachability: a coarse heightfield of the static colliders, eroded by the agent radius, must
    connect every point, coin and key to the first hider point.
With --png it also draws each map from above (and its navigation cover) into DIR.
Exit status 1 when any check fails.
"""
import heapq
import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "resources")

AGENT_RADIUS = 0.5
AGENT_HEIGHT = 2.0
AGENT_CLIMB = 0.35
MAX_WALK_SLOPE = 45.0
MAX_RAMP_SLOPE = 30.0
MIN_WALL_HEIGHT = 3.0
POINT_LIFT = 0.1
COUNTS = {  # field: (group, min, max)
    "hiderAvailablePositions": ("Hider", 8, 99),
    "seekerAvailablePositions": ("Seeker", 8, 99),
    "itemAvailablePositions": ("Items", 6, 10),
    "weaponAvailablePositions": ("Weapons", 4, 8),
    "missionSpawnPositions": ("Missions", 5, 99),
}
MIN_TEAM_DISTANCE = 12.0  # no seeker start closer than this to a hider start

OBJECT_KEYS = {"name", "tag", "layer", "active", "static", "position", "rotation", "scale", "components",
               "children", "template", "overrides"}
COMPONENT_FIELDS = {
    "MeshRenderer": {"mesh", "color", "texture", "textureScale"},
    "BoxCollider": {"center", "size", "isTrigger"},
    "SphereCollider": {"center", "radius", "isTrigger"},
    "CapsuleCollider": {"center", "radius", "height", "isTrigger"},
    "MapVesmar": {"startMapCam", "coinTemplate", "hiderAvailablePositions", "seekerAvailablePositions",
                  "itemAvailablePositions", "weaponAvailablePositions", "missionSpawnPositions"},
    "ItemsSpawnVesmar": {"curItemType"},
    "NavMeshSurface": set(),
    "MinimapIcon": {"color", "sprite", "size", "rotateWithObject", "startShown", "deadColor"},
    "PickupMotionVesmar": {"visual", "turnSpeed", "bobHeight", "bobSpeed"},
    "DoorVesmar": {"openCollider", "doorCurCheckType", "isReverse"},
    "BoxVesmar": {"breakEffect", "breakAudio"},
    "CoinVesmar": {"hitEffect", "miniMapIcon"},
    "KeyVesmar": {"hitEffect", "miniMapIcon"},
}
MESHES = {"box", "sphere", "capsule", "cylinder", "plane", "quad"}


# ---------------------------------------------------------------------------------------------
# Small linear algebra (3x3 as row lists, affine = (A, t))

def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def mat_vec(a, v):
    return [a[0][0] * v[0] + a[0][1] * v[1] + a[0][2] * v[2],
            a[1][0] * v[0] + a[1][1] * v[1] + a[1][2] * v[2],
            a[2][0] * v[0] + a[2][1] * v[1] + a[2][2] * v[2]]


def euler(e):
    """R = Ry * Rx * Rz (applied Z, then X, then Y), degrees."""
    x, y, z = (math.radians(a) for a in e)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return mat_mul(ry, mat_mul(rx, rz))


def local_affine(obj):
    r = euler(obj.get("rotation", [0, 0, 0]))
    s = obj.get("scale", [1, 1, 1])
    a = [[r[i][j] * s[j] for j in range(3)] for i in range(3)]
    return a, list(obj.get("position", [0, 0, 0]))


def compose(parent, local):
    pa, pt = parent
    la, lt = local
    a = mat_mul(pa, la)
    t = mat_vec(pa, lt)
    return a, [t[i] + pt[i] for i in range(3)]


IDENTITY = ([[1, 0, 0], [0, 1, 0], [0, 0, 1]], [0.0, 0.0, 0.0])


def norm(v):
    return math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])


class OBB:
    __slots__ = ("c", "ax", "h", "static", "name", "color", "mesh", "lo", "hi", "aligned")

    def __init__(self, affine, center, size, static, name, color=None, mesh_kind="box"):
        a, t = affine
        c = mat_vec(a, center)
        self.c = [c[i] + t[i] for i in range(3)]
        self.ax = []
        self.h = []
        for j in range(3):
            col = [a[0][j], a[1][j], a[2][j]]
            ln = norm(col)
            self.ax.append([x / ln for x in col] if ln > 1e-12 else [float(i == j) for i in range(3)])
            self.h.append(ln * size[j] / 2)
        self.static = static
        self.name = name
        self.color = color
        self.mesh = mesh_kind
        ext = [sum(abs(self.ax[j][i]) * self.h[j] for j in range(3)) for i in range(3)]
        self.lo = [self.c[i] - ext[i] for i in range(3)]
        self.hi = [self.c[i] + ext[i] for i in range(3)]
        self.aligned = all(max(abs(x) for x in ax) > 1 - 1e-9 for ax in self.ax)

    def local(self, p):
        d = [p[i] - self.c[i] for i in range(3)]
        return [sum(d[i] * self.ax[j][i] for i in range(3)) for j in range(3)]

    def contains(self, p, margin=0.0):
        q = self.local(p)
        return all(abs(q[j]) < self.h[j] - margin for j in range(3))

    def ray(self, o, d):
        """(t_enter, t_exit, enter_normal) of the ray o + t d, or None."""
        q = self.local(o)
        dl = [sum(d[i] * self.ax[j][i] for i in range(3)) for j in range(3)]
        t0, t1, n0 = -1e30, 1e30, None
        for j in range(3):
            if abs(dl[j]) < 1e-12:
                if abs(q[j]) > self.h[j]:
                    return None
                continue
            a = (-self.h[j] - q[j]) / dl[j]
            b = (self.h[j] - q[j]) / dl[j]
            sign = -1.0
            if a > b:
                a, b = b, a
                sign = 1.0
            if a > t0:
                t0 = a
                n0 = [sign * x for x in self.ax[j]]
            t1 = min(t1, b)
            if t0 > t1:
                return None
        return t0, t1, n0

    def corners(self):
        out = []
        for sx in (-1, 1):
            for sy in (-1, 1):
                for sz in (-1, 1):
                    out.append([self.c[i] + sx * self.ax[0][i] * self.h[0] + sy * self.ax[1][i] * self.h[1]
                                + sz * self.ax[2][i] * self.h[2] for i in range(3)])
        return out


def obb_overlap(a, b, margin=0.0):
    """Separating-axis test; boxes count as overlapping only if they overlap deeper than margin."""
    for i in range(3):
        if a.hi[i] - margin <= b.lo[i] or b.hi[i] - margin <= a.lo[i]:
            return False
    axes = list(a.ax) + list(b.ax)
    for u in a.ax:
        for v in b.ax:
            c = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
            ln = norm(c)
            if ln > 1e-6:
                axes.append([x / ln for x in c])
    d = [b.c[i] - a.c[i] for i in range(3)]
    for ax in axes:
        ra = sum(a.h[j] * abs(sum(a.ax[j][i] * ax[i] for i in range(3))) for j in range(3))
        rb = sum(b.h[j] * abs(sum(b.ax[j][i] * ax[i] for i in range(3))) for j in range(3))
        if abs(sum(d[i] * ax[i] for i in range(3))) >= ra + rb - margin:
            return False
    return True


def aabb_obb(lo, hi, name="probe"):
    c = [(lo[i] + hi[i]) / 2 for i in range(3)]
    return OBB(IDENTITY, c, [hi[i] - lo[i] for i in range(3)], False, name)


# ---------------------------------------------------------------------------------------------
# Loading

class Problems:
    def __init__(self):
        self.items = []

    def add(self, where, what):
        self.items.append("%s: %s" % (where, what))


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


class Node:
    def __init__(self, j, parent, world, path, source):
        self.j = j
        self.parent = parent
        self.world = world
        self.path = path
        self.source = source
        self.children = []
        self.name = j["name"]
        self.static = bool(j.get("static", False))
        self.tag = j.get("tag", "Untagged")
        self.layer = j.get("layer", 0)
        self.template = None

    def comps(self, kind):
        return [c for c in self.j.get("components", []) if c.get("type") == kind]

    def find(self, rel):
        cur = self
        for part in rel.split("/"):
            nxt = [c for c in cur.children if c.name == part]
            if not nxt:
                return None
            cur = nxt[0]
        return cur

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()


class SceneModel:
    """A scene file expanded into nodes with world transforms, templates instanced."""

    def __init__(self, file, problems):
        self.file = file
        self.problems = problems
        self.templates = {}
        data = load_json(os.path.join(RES, "Scenes", file))
        if set(data) - {"name", "objects"}:
            problems.add(file, "unknown scene keys %s" % sorted(set(data) - {"name", "objects"}))
        self.roots = []
        names = set()
        for i, oj in enumerate(data.get("objects", [])):
            n = self.build(oj, None, IDENTITY, "", file)
            if n.name in names:
                problems.add(file, "duplicate root name %s" % n.name)
            names.add(n.name)
            self.roots.append(n)
        self.check_refs()

    def template_json(self, path):
        if path not in self.templates:
            f = os.path.join(RES, path if path.endswith(".json") else path + ".json")
            self.templates[path] = load_json(f) if os.path.isfile(f) else None
        return self.templates[path]

    def build(self, j, parent, parent_world, parent_path, source):
        where = "%s %s/%s" % (source, parent_path, j.get("name", "?"))
        for k in j:
            if k not in OBJECT_KEYS:
                self.problems.add(where, "unknown key %r" % k)
        if not isinstance(j.get("name"), str):
            self.problems.add(where, "object without a name")
            j = dict(j, name="?")
        base = None
        if "template" in j:
            tj = self.template_json(j["template"])
            if tj is None:
                self.problems.add(where, "no template %s" % j["template"])
            else:
                base = dict(tj)
                for k in ("name", "tag", "layer", "active", "static", "position", "rotation", "scale"):
                    if k in j:
                        base[k] = j[k]
                for k in ("components", "children"):
                    if k in j:
                        self.problems.add(where, "a template instance adds %s (not supported here)" % k)
                for tname, fields in j.get("overrides", {}).items():
                    comps = [c for c in base.get("components", []) if c.get("type") == tname]
                    if not comps:
                        self.problems.add(where, "override of %s, which the template lacks" % tname)
                        continue
                    bad = set(fields) - COMPONENT_FIELDS.get(tname, set())
                    if bad:
                        self.problems.add(where, "override of unknown %s fields %s" % (tname, sorted(bad)))
        eff = base if base is not None else j
        world = compose(parent_world, local_affine(eff))
        path = (parent_path + "/" if parent_path else "") + eff["name"]
        node = Node(eff, parent, world, path, j["template"] if base is not None else source)
        node.template = j.get("template")
        for c in eff.get("components", []):
            t = c.get("type")
            if t not in COMPONENT_FIELDS:
                self.problems.add(where, "unknown component %s" % t)
                continue
            bad = set(c) - {"type"} - COMPONENT_FIELDS[t]
            if bad:
                self.problems.add(where, "unknown %s fields %s" % (t, sorted(bad)))
            if t == "MeshRenderer" and c.get("mesh") not in MESHES:
                self.problems.add(where, "mesh %r" % c.get("mesh"))
        seen = set()
        for cj in eff.get("children", []):
            child = self.build(cj, node, world, path, node.source if base is not None else source)
            if child.name in seen:
                self.problems.add(where, "duplicate child name %s" % child.name)
            seen.add(child.name)
            node.children.append(child)
        return node

    def resolve(self, ref, template_root=None):
        if template_root is not None:
            return template_root if ref in ("", ".") else template_root.find(ref)
        first, _, rest = ref.partition("/")
        for r in self.roots:
            if r.name == first:
                return r if not rest else r.find(rest)
        return None

    def refs_in(self, value):
        if isinstance(value, dict) and "ref" in value:
            yield value["ref"]
        elif isinstance(value, list):
            for v in value:
                yield from self.refs_in(v)

    def check_refs(self):
        def visit(node, troot):
            here = troot
            if node.template:
                here = node  # references inside a template start below its root
            for c in node.j.get("components", []):
                for k, v in c.items():
                    for ref in self.refs_in(v):
                        if self.resolve(ref, here) is None:
                            self.problems.add("%s %s" % (node.source, node.path), "%s.%s: no object at %r" % (c["type"], k, ref))
            for ch in node.children:
                visit(ch, here)
        for r in self.roots:
            visit(r, None)

    def nodes(self):
        for r in self.roots:
            yield from r.walk()


# ---------------------------------------------------------------------------------------------
# Geometry queries

class Geometry:
    def __init__(self, scene):
        self.solids = []     # non-trigger box colliders
        self.renders = []    # mesh renderers, for drawing
        self.nodes = list(scene.nodes())
        for n in self.nodes:
            for c in n.comps("BoxCollider"):
                if c.get("isTrigger"):
                    continue
                color = None
                mr = n.comps("MeshRenderer")
                if mr:
                    color = mr[0].get("color")
                self.solids.append(OBB(n.world, c.get("center", [0, 0, 0]), c.get("size", [1, 1, 1]),
                                       n.static, n.path, color))
            for c in n.comps("MeshRenderer"):
                self.renders.append(OBB(n.world, [0, 0, 0], [1, 1, 1], n.static, n.path, c.get("color"),
                                        c.get("mesh", "box")))
        self.static = [s for s in self.solids if s.static]

    def inside(self, p, margin=0.0):
        return [s for s in self.solids if s.contains(p, margin)]

    def overlapping(self, probe, solids=None, margin=0.0):
        return [s for s in (solids if solids is not None else self.solids) if obb_overlap(probe, s, margin)]

    def floor_below(self, p, max_dist=5.0, solids=None):
        """(distance, normal, solid) of the first static surface straight below p."""
        best = None
        for s in (self.static if solids is None else solids):
            if not (s.lo[0] <= p[0] <= s.hi[0] and s.lo[2] <= p[2] <= s.hi[2] and s.lo[1] <= p[1] + 1e-6):
                continue
            r = s.ray(p, [0, -1, 0])
            if r is None or r[0] < -1e-6 or r[0] > max_dist:
                continue
            if best is None or r[0] < best[0]:
                best = (r[0], r[2], s)
        return best


# ---------------------------------------------------------------------------------------------
# Heightfield navigation approximation

class NavField:
    def __init__(self, geo, cell):
        self.cell = cell
        st = geo.static
        self.x0 = min(s.lo[0] for s in st) - cell
        self.z0 = min(s.lo[2] for s in st) - cell
        self.nx = int(math.ceil((max(s.hi[0] for s in st) + cell - self.x0) / cell))
        self.nz = int(math.ceil((max(s.hi[2] for s in st) + cell - self.z0) / cell))
        cols = [[] for _ in range(self.nx * self.nz)]
        cos_max = math.cos(math.radians(MAX_WALK_SLOPE))
        for s in st:
            i0 = max(0, int((s.lo[0] - self.x0) / cell - 0.5))
            i1 = min(self.nx - 1, int((s.hi[0] - self.x0) / cell + 0.5))
            k0 = max(0, int((s.lo[2] - self.z0) / cell - 0.5))
            k1 = min(self.nz - 1, int((s.hi[2] - self.z0) / cell + 0.5))
            for k in range(k0, k1 + 1):
                z = self.z0 + (k + 0.5) * cell
                if not (s.lo[2] <= z <= s.hi[2]):
                    continue
                for i in range(i0, i1 + 1):
                    x = self.x0 + (i + 0.5) * cell
                    if not (s.lo[0] <= x <= s.hi[0]):
                        continue
                    if s.aligned:
                        cols[k * self.nx + i].append((s.lo[1], s.hi[1], True))
                        continue
                    r = s.ray([x, s.hi[1] + 1.0, z], [0, -1, 0])
                    if r is None:
                        continue
                    top = s.hi[1] + 1.0 - r[0]
                    bot = s.hi[1] + 1.0 - r[1]
                    cols[k * self.nx + i].append((bot, top, r[2][1] >= cos_max))
        # Merge spans; a node is the walkable top of a span with head room above it.
        self.nodes = []          # (i, k, y, ceiling)
        self.cell_nodes = {}     # cell index -> list of node ids
        for idx, spans in enumerate(cols):
            if not spans:
                continue
            spans.sort()
            merged = []
            for b, t, w in spans:
                if merged and b <= merged[-1][1] + 0.01:
                    mb, mt, mw = merged[-1]
                    if t > mt:
                        merged[-1] = (mb, t, w)
                    elif abs(t - mt) < 1e-6:
                        merged[-1] = (mb, mt, mw or w)
                else:
                    merged.append((b, t, w))
            ids = []
            for j, (b, t, w) in enumerate(merged):
                ceil = merged[j + 1][0] if j + 1 < len(merged) else 1e9
                if w and ceil - t >= AGENT_HEIGHT:
                    ids.append(len(self.nodes))
                    self.nodes.append((idx % self.nx, idx // self.nx, t, ceil))
            if ids:
                self.cell_nodes[idx] = ids
        self.build_links()
        self.erode()

    def neighbour(self, nid, di, dk):
        i, k, y, ceil = self.nodes[nid]
        ii, kk = i + di, k + dk
        if not (0 <= ii < self.nx and 0 <= kk < self.nz):
            return None
        for m in self.cell_nodes.get(kk * self.nx + ii, ()):
            _, _, y2, c2 = self.nodes[m]
            if abs(y2 - y) <= AGENT_CLIMB and min(ceil, c2) - max(y, y2) >= AGENT_HEIGHT:
                return m
        return None

    def build_links(self):
        self.links = []
        for nid in range(len(self.nodes)):
            self.links.append([self.neighbour(nid, di, dk) for di, dk in ((1, 0), (-1, 0), (0, 1), (0, -1))])

    def erode(self):
        """Distance (cells) from each node to the nearest border; nodes nearer than the agent
        radius are dropped, as the real navigation mesh does."""
        n = len(self.nodes)
        dist = [math.inf] * n
        heap = []
        for nid in range(n):
            if any(m is None for m in self.links[nid]):
                dist[nid] = 0.0
                heap.append((0.0, nid))
        heapq.heapify(heap)
        while heap:
            d, nid = heapq.heappop(heap)
            if d > dist[nid]:
                continue
            L = self.links[nid]
            for m in L:
                if m is not None and d + 1 < dist[m]:
                    dist[m] = d + 1
                    heapq.heappush(heap, (d + 1, m))
            for a, b in ((0, 2), (0, 3), (1, 2), (1, 3)):
                if L[a] is not None and L[b] is not None:
                    da = self.links[L[a]][b]
                    if da is not None and d + 1.41 < dist[da]:
                        dist[da] = d + 1.41
                        heapq.heappush(heap, (d + 1.41, da))
        r = AGENT_RADIUS / self.cell
        self.ok = [dist[i] >= r - 1e-6 for i in range(n)]

    def components(self):
        comp = [-1] * len(self.nodes)
        sizes = []
        for start in range(len(self.nodes)):
            if not self.ok[start] or comp[start] >= 0:
                continue
            cid = len(sizes)
            comp[start] = cid
            stack = [start]
            count = 0
            while stack:
                a = stack.pop()
                count += 1
                for b in self.links[a]:
                    if b is not None and self.ok[b] and comp[b] < 0:
                        comp[b] = cid
                        stack.append(b)
            sizes.append(count)
        self.comp = comp
        return sizes

    def snap(self, p, radius=1.0, up=0.5):
        """The usable node nearest to p within `radius` horizontally, its top within `up` of p's floor."""
        best, bd = None, 1e9
        c = self.cell
        r = int(radius / c) + 1
        ci = int((p[0] - self.x0) / c)
        ck = int((p[2] - self.z0) / c)
        fy = p[1] - POINT_LIFT
        for k in range(ck - r, ck + r + 1):
            for i in range(ci - r, ci + r + 1):
                for nid in self.cell_nodes.get(k * self.nx + i, ()) if 0 <= i < self.nx and 0 <= k < self.nz else ():
                    if not self.ok[nid]:
                        continue
                    _, _, y, _ = self.nodes[nid]
                    if y - fy > up or fy - y > up + 1.0:
                        continue
                    dx = self.x0 + (i + 0.5) * c - p[0]
                    dz = self.z0 + (k + 0.5) * c - p[2]
                    d = dx * dx + dz * dz + (y - fy) ** 2
                    if d < bd and d <= radius * radius + up * up:
                        best, bd = nid, d
        return best


# ---------------------------------------------------------------------------------------------
# PNG drawing

def write_png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 3:(y + 1) * w * 3]) for y in range(h))

    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


class Canvas:
    def __init__(self, x0, z0, x1, z1, ppm):
        self.x0, self.z1, self.ppm = x0, z1, ppm
        self.w = int((x1 - x0) * ppm) + 1
        self.h = int((z1 - z0) * ppm) + 1
        self.px = bytearray([40, 40, 44] * (self.w * self.h))

    def to_px(self, x, z):
        return (x - self.x0) * self.ppm, (self.z1 - z) * self.ppm

    def put(self, u, v, c, alpha=1.0):
        if 0 <= u < self.w and 0 <= v < self.h:
            o = (v * self.w + u) * 3
            for i in range(3):
                self.px[o + i] = int(self.px[o + i] * (1 - alpha) + c[i] * alpha)

    def polygon(self, pts, c, alpha=1.0):
        """Fill a convex polygon given in pixel coordinates (clockwise or not)."""
        us = [p[0] for p in pts]
        vs = [p[1] for p in pts]
        n = len(pts)
        for v in range(max(0, int(min(vs))), min(self.h, int(max(vs)) + 1)):
            yc = v + 0.5
            xs = []
            for i in range(n):
                (ua, va), (ub, vb) = pts[i], pts[(i + 1) % n]
                if (va <= yc < vb) or (vb <= yc < va):
                    xs.append(ua + (yc - va) * (ub - ua) / (vb - va))
            if len(xs) < 2:
                continue
            for u in range(max(0, int(math.ceil(min(xs) - 0.5))), min(self.w, int(max(xs) - 0.5) + 1)):
                self.put(u, v, c, alpha)

    def disc(self, x, z, r_px, c, ring=None):
        cu, cv = self.to_px(x, z)
        for v in range(int(cv - r_px) - 1, int(cv + r_px) + 2):
            for u in range(int(cu - r_px) - 1, int(cu + r_px) + 2):
                d = math.hypot(u + 0.5 - cu, v + 0.5 - cv)
                if d <= r_px:
                    self.put(u, v, ring if ring and d > r_px - 1.2 else c)

    def save(self, path):
        write_png(path, self.w, self.h, self.px)


def hull(points):
    pts = sorted(set((round(p[0], 3), round(p[1], 3)) for p in points))
    if len(pts) <= 2:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def draw_map(geo, bounds, ppm, cut=None):
    cv = Canvas(bounds[0], bounds[1], bounds[2], bounds[3], ppm)
    maxh = max(r.hi[1] for r in geo.renders) or 1.0
    items = [r for r in geo.renders if cut is None or r.lo[1] < cut]
    items.sort(key=lambda r: (min(r.hi[1], cut) if cut is not None else r.hi[1]))
    for r in items:
        col = r.color or [0.8, 0.2, 0.8, 1]
        top = min(r.hi[1], cut) if cut is not None else r.hi[1]
        f = 0.72 + 0.28 * max(0.0, min(1.0, top / maxh))
        c = [int(255 * min(1.0, col[i] * f)) for i in range(3)]
        if r.mesh in ("sphere", "cylinder", "capsule"):
            cx, cz = r.c[0], r.c[2]
            rad = max(r.hi[0] - r.lo[0], r.hi[2] - r.lo[2]) / 2
            if r.mesh == "cylinder" and abs(r.ax[1][1]) < 0.5:
                pts = [cv.to_px(p[0], p[2]) for p in r.corners()]
                cv.polygon(hull(pts), c)
                continue
            pts = [cv.to_px(cx + rad * math.cos(a * math.pi / 8), cz + rad * math.sin(a * math.pi / 8)) for a in range(16)]
            cv.polygon(pts, c)
        else:
            pts = [cv.to_px(p[0], p[2]) for p in r.corners()]
            h = hull(pts)
            if len(h) >= 3:
                cv.polygon(h, c)
    return cv


MARKERS = {"Hider": (80, 220, 90), "Seeker": (235, 70, 60), "Items": (70, 200, 235), "Weapons": (245, 150, 40),
           "Missions": (190, 100, 230)}


# ---------------------------------------------------------------------------------------------
# Checks

def check_map(file, args, problems):
    where = file
    scene = SceneModel(file, problems)
    roots = [r for r in scene.roots if r.name == "Map"]
    if not roots:
        problems.add(where, "no root object named Map")
        return None
    root = roots[0]
    mv = root.comps("MapVesmar")
    if len(mv) != 1:
        problems.add(where, "Map must carry one MapVesmar")
        return None
    mv = mv[0]
    geo = Geometry(scene)
    report = {"file": file}
    points = {}
    for field, (group, lo, hi) in COUNTS.items():
        refs = mv.get(field)
        if not isinstance(refs, list):
            problems.add(where, "MapVesmar.%s missing" % field)
            continue
        nodes = []
        for r in refs:
            n = scene.resolve(r.get("ref", "")) if isinstance(r, dict) else None
            if n is None:
                continue
            if n.parent is None or n.parent.name != group or n.parent.parent is None or n.parent.parent.name != "Points":
                problems.add(where, "%s: %s is not under Points/%s" % (field, n.path, group))
            nodes.append(n)
        if len(set(id(n) for n in nodes)) != len(nodes):
            problems.add(where, "%s lists a point twice" % field)
        if not lo <= len(nodes) <= hi:
            problems.add(where, "%s has %d points (want %d..%d)" % (field, len(nodes), lo, hi))
        if group in ("Items", "Weapons"):
            want = 0 if group == "Items" else 1
            for n in nodes:
                sp = n.comps("ItemsSpawnVesmar")
                if len(sp) != 1 or sp[0].get("curItemType") != want:
                    problems.add(where, "%s needs ItemsSpawnVesmar with curItemType %d" % (n.path, want))
        points[group] = nodes
        report[group] = len(nodes)
    if mv.get("coinTemplate") != "Templates/Coin":
        problems.add(where, "coinTemplate must be Templates/Coin")
    cam_ref = mv.get("startMapCam")
    cam = scene.resolve(cam_ref["ref"]) if isinstance(cam_ref, dict) and "ref" in cam_ref else None
    if cam is None:
        problems.add(where, "startMapCam missing")

    st = geo.static
    if not st:
        problems.add(where, "no static geometry")
        return None
    bx0, bz0 = min(s.lo[0] for s in st), min(s.lo[2] for s in st)
    bx1, bz1 = max(s.hi[0] for s in st), max(s.hi[2] for s in st)
    report["size"] = (round(bx1 - bx0, 1), round(bz1 - bz0, 1))
    top = max(s.hi[1] for s in st)

    if cam is not None:
        a, t = cam.world
        fwd = [a[0][2], a[1][2], a[2][2]]
        if t[1] < top + 8:
            problems.add(where, "overview camera at %.1f m, not well above the map (top %.1f)" % (t[1], top))
        if fwd[1] >= -0.1:
            problems.add(where, "overview camera does not look down")
        else:
            s = -t[1] / fwd[1]
            hx, hz = t[0] + fwd[0] * s, t[2] + fwd[2] * s
            cx, cz = (bx0 + bx1) / 2, (bz0 + bz1) / 2
            if abs(hx - cx) > (bx1 - bx0) * 0.2 or abs(hz - cz) > (bz1 - bz0) * 0.2:
                problems.add(where, "overview camera looks at (%.1f, %.1f), far from the centre (%.1f, %.1f)" % (hx, hz, cx, cz))

    # Points stand on walkable floor with room for a character.
    cos_walk = math.cos(math.radians(MAX_WALK_SLOPE))
    all_pts = []
    for group, nodes in points.items():
        for n in nodes:
            p = n.world[1]
            all_pts.append((group, n, p))
            hit = geo.inside(p)
            if hit:
                problems.add(where, "%s inside %s" % (n.path, hit[0].name))
            f = geo.floor_below(p)
            if f is None:
                problems.add(where, "%s has no floor below" % n.path)
            elif abs(f[0] - POINT_LIFT) > 0.03 or f[1][1] < cos_walk:
                problems.add(where, "%s stands %.2f above %s (normal y %.2f)" % (n.path, f[0], f[2].name, f[1][1]))
            probe = aabb_obb([p[0] - 0.45, p[1] + 0.05, p[2] - 0.45], [p[0] + 0.45, p[1] + 1.9, p[2] + 0.45])
            hits = geo.overlapping(probe, margin=0.005)
            if hits:
                problems.add(where, "%s has no room for a character (%s)" % (n.path, hits[0].name))
    hs, ss = points.get("Hider", []), points.get("Seeker", [])
    if hs and ss:
        d = min(norm([a.world[1][i] - b.world[1][i] for i in range(3)]) for a in hs for b in ss)
        report["teamGap"] = round(d, 1)
        if d < MIN_TEAM_DISTANCE:
            problems.add(where, "a seeker start is only %.1f m from a hider start" % d)

    # Coins, keys, crates, doors.
    groups = {c.name: c for c in root.children}
    collect = []
    for gname in ("Coins", "Keys"):
        g = groups.get(gname)
        n_items = 0
        for n in (g.children if g else []):
            n_items += 1
            p = n.world[1]
            collect.append((gname, n, p))
            if geo.inside(p):
                problems.add(where, "%s inside geometry" % n.path)
            probe = aabb_obb([p[0] - 0.3, p[1] - 0.3, p[2] - 0.3], [p[0] + 0.3, p[1] + 0.3, p[2] + 0.3])
            hits = geo.overlapping(probe, margin=0.005)
            if hits:
                problems.add(where, "%s touches %s" % (n.path, hits[0].name))
            f = geo.floor_below(p)
            if f is None or not 0.6 <= f[0] <= 1.2:
                problems.add(where, "%s is not 0.6-1.2 m above a floor" % n.path)
        report[gname] = n_items
    if not 1 <= report.get("Keys", 0) <= 3:
        problems.add(where, "%d keys (want 1..3)" % report.get("Keys", 0))
    crates = groups.get("Boxes")
    report["Boxes"] = len(crates.children) if crates else 0
    for n in (crates.children if crates else []):
        body = [s for s in geo.solids if s.name.startswith(n.path)]
        for b in body:
            hits = [s for s in geo.overlapping(b, st, margin=0.01)]
            if hits:
                problems.add(where, "%s overlaps %s" % (n.path, hits[0].name))
            f = geo.floor_below([b.c[0], b.lo[1] + 0.05, b.c[2]], 0.2)
            if f is None:
                problems.add(where, "%s does not stand on a floor" % n.path)
    doors = groups.get("Doors")
    report["Doors"] = len(doors.children) if doors else 0
    for n in (doors.children if doors else []):
        panels = [s for s in geo.solids if s.name.startswith(n.path)]
        if not panels:
            problems.add(where, "%s has no blocking collider" % n.path)
        for b in panels:
            hits = geo.overlapping(b, st, margin=0.03)
            if hits:
                problems.add(where, "%s overlaps %s" % (n.path, hits[0].name))
            # Both sides of a closed door must be open floor.
            nrm = b.ax[0] if b.h[0] < min(b.h[1], b.h[2]) else b.ax[2]
            for sgn in (-1, 1):
                q = [b.c[0] + sgn * nrm[0] * 1.0, b.lo[1] + 0.1 + POINT_LIFT, b.c[2] + sgn * nrm[2] * 1.0]
                probe = aabb_obb([q[0] - 0.4, q[1], q[2] - 0.4], [q[0] + 0.4, q[1] + 1.9, q[2] + 0.4])
                hits = geo.overlapping(probe, st, margin=0.005)
                if hits:
                    problems.add(where, "%s is blocked on one side by %s" % (n.path, hits[0].name))

    # Ramps and walls.
    for s in st:
        upaxis = max(range(3), key=lambda j: abs(s.ax[j][1]))
        if not s.aligned and s.h[upaxis] * 2 < 1.0:
            ang = math.degrees(math.acos(min(1.0, abs(s.ax[upaxis][1]))))
            if ang > MAX_RAMP_SLOPE + 0.01 and ang < 89:
                problems.add(where, "%s slopes %.1f degrees" % (s.name, ang))
    walls = [x for x in st if x.name in {n.path for n in geo.nodes if n.tag == "Wall"}]
    not_walls = [x for x in st if x not in walls]
    for n in geo.nodes:
        if n.tag != "Wall":
            continue
        for s in [x for x in st if x.name == n.path]:
            # A sill or a lintel belongs to the wall column above and below it.
            column_top = max(x.hi[1] for x in walls if x.lo[0] <= s.c[0] <= x.hi[0] and x.lo[2] <= s.c[2] <= x.hi[2]
                             and x.lo[1] < s.hi[1] + 3.0 and x.hi[1] > s.lo[1] - 3.0)
            foot = [s.c[0], s.lo[1] - 0.01, s.c[2]]
            if [x for x in st if x is not s and x.contains(foot)]:
                base = s.lo[1]  # stands on a floor
            else:
                f = geo.floor_below(foot, 12.0, not_walls)  # a lintel: measure from the floor below
                base = s.lo[1] - (f[0] + 0.01) if f else s.lo[1]
            if column_top - base < MIN_WALL_HEIGHT - 1e-6:
                problems.add(where, "%s is %.2f m high" % (n.path, column_top - base))

    # Reachability.
    nav = NavField(geo, args["cell"])
    sizes = nav.components()
    start = None
    for group, n, p in all_pts:
        if group == "Hider":
            start = nav.snap(p)
            break
    unreachable = []
    if start is None:
        problems.add(where, "first hider point is off the navigation cover")
    else:
        main = nav.comp[start]
        report["walkable"] = round(sizes[main] * nav.cell * nav.cell)
        report["islands"] = sum(1 for i, s in enumerate(sizes) if i != main and s * nav.cell * nav.cell >= 4.0)
        for group, n, p in all_pts + collect:
            nid = nav.snap(p, radius=1.2 if group in ("Coins", "Keys") else 1.0,
                           up=0.5 if group not in ("Coins", "Keys") else 1.5)
            if group in ("Coins", "Keys"):
                q = [p[0], p[1] - 0.9 + POINT_LIFT, p[2]]
                nid = nav.snap(q, radius=1.2)
            if nid is None or nav.comp[nid] != main:
                unreachable.append(n.path)
        for u in unreachable:
            problems.add(where, "%s is not reachable from the first hider point" % u)

    if args.get("png"):
        out = args["png"]
        os.makedirs(out, exist_ok=True)
        base = os.path.join(out, os.path.splitext(file)[0])
        bounds = (bx0 - 1, bz0 - 1, bx1 + 1, bz1 + 1)
        ppm = args["ppm"]
        cuts = [None] + ([args["cut"]] if args.get("cut") else [])
        if top > 7 and not args.get("cut"):
            cuts.append(3.5)
        for cut in cuts:
            cv = draw_map(geo, bounds, ppm, cut)
            for group, n, p in all_pts:
                if cut is None or p[1] < cut:
                    cv.disc(p[0], p[2], 0.55 * ppm, MARKERS[group], ring=(20, 20, 20))
            for gname, n, p in collect:
                if cut is None or p[1] < cut:
                    cv.disc(p[0], p[2], 0.3 * ppm if gname == "Coins" else 0.45 * ppm,
                            (250, 215, 60) if gname == "Coins" else (255, 255, 255), ring=(60, 40, 0))
            if cam is not None:
                t = cam.world[1]
                if bounds[0] <= t[0] <= bounds[2] and bounds[1] <= t[2] <= bounds[3]:
                    cv.disc(t[0], t[2], 0.8 * ppm, (255, 255, 255), ring=(0, 0, 0))
            cv.save(base + ("" if cut is None else "_below%.0f" % cut) + ".png")
        # Navigation cover: reachable in green, cut-off walkable in red, over a grey plan.
        cv = draw_map(geo, bounds, ppm, None)
        for i in range(len(cv.px)):
            cv.px[i] = int(cv.px[i] * 0.45)
        main = nav.comp[start] if start is not None else -2
        for nid, (i, k, y, _) in enumerate(nav.nodes):
            x = nav.x0 + i * nav.cell
            z = nav.z0 + k * nav.cell
            u0, v1 = cv.to_px(x, z)
            u1, v0 = cv.to_px(x + nav.cell, z + nav.cell)
            if not nav.ok[nid]:
                continue
            col = (90, 200, 110) if nav.comp[nid] == main else (220, 80, 70)
            if y > 1.0 and nav.comp[nid] == main:
                col = (80, 170, 220)
            for v in range(int(v0), int(math.ceil(v1))):
                for u in range(int(u0), int(math.ceil(u1))):
                    cv.put(u, v, col, 0.55)
        for group, n, p in all_pts:
            cv.disc(p[0], p[2], 0.5 * ppm, MARKERS[group], ring=(255, 255, 255) if n.path in unreachable else (20, 20, 20))
        cv.save(base + "_nav.png")
    return report


def main(argv):
    args = {"png": None, "cell": 0.25, "ppm": 5.0, "cut": None}
    names = []
    it = iter(argv[1:])
    for a in it:
        if a == "--png":
            args["png"] = next(it)
        elif a == "--cell":
            args["cell"] = float(next(it))
        elif a == "--ppm":
            args["ppm"] = float(next(it))
        elif a == "--cut":
            args["cut"] = float(next(it))
        else:
            names.append(a)
    problems = Problems()
    scenes = load_json(os.path.join(RES, "Scenes", "scenes.json")).get("scenes", [])
    if not scenes or scenes[0] != "Main.json":
        problems.add("scenes.json", "Main.json must come first")
    for tname in ("Door", "Box", "Coin", "Key"):
        if not os.path.isfile(os.path.join(RES, "Templates", tname + ".json")):
            problems.add("Templates", "missing %s.json" % tname)
    maps = [s for s in scenes[1:] if not names or os.path.splitext(s)[0] in names]
    for f in maps:
        if not os.path.isfile(os.path.join(RES, "Scenes", f)):
            problems.add("scenes.json", "%s does not exist" % f)
            continue
        before = len(problems.items)
        rep = check_map(f, args, problems)
        if rep:
            print("%-16s %s" % (f, " ".join("%s=%s" % (k, v) for k, v in rep.items() if k != "file")))
        for p in problems.items[before:]:
            print("  FAIL " + p)
    if problems.items:
        print("%d problem(s)" % len(problems.items))
        return 1
    print("all maps clean")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
