"""Palette and building blocks shared by every screen template (panels, title bars, buttons, rows).

Layouts are made for a 1280x720 reference that scales with the window height, so the centre
column (up to 900 units wide) fits 4:3 windows and wide windows only gain side space.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GUI_DIR = os.path.join(ROOT, "resources", "GUI")
UI_TEXTURES = os.path.join(ROOT, "resources", "Textures", "UI")

# --- palette -------------------------------------------------------------------------------
DIM = "#070b16c0"
PANEL = "#1b2640"
PANEL_EDGE = "#3a5080"
HEADER = "#263659"
INSET = "#131b2e"
TITLE = "#ffd54a"
TEXT = "#eef2fa"
MUTED = "#9fb0cf"
GREEN = "#34b46a"
BLUE = "#3b7fe6"
RED = "#e5484d"
ORANGE = "#f0962a"
PURPLE = "#8b5cf6"
GOLD = "#ffc83d"
SLATE = "#4a5a7e"

REFERENCE = [1280, 720]
NARROWEST = [900, 720]  # the narrowest window the layouts fit by height (a 900-unit centre column)
SAFE_AREA = "SafeArea"  # the child that covers the window's safe area (clear of a phone's notch)


def sprite(name):
    """A UI sprite path when the picture exists, else None (plain rectangles)."""
    return f"Textures/UI/{name}" if os.path.exists(os.path.join(UI_TEXTURES, name + ".png")) else None


def darker(hex_colour, k=0.7):
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % (int(r * k), int(g * k), int(b * k))


# --- building blocks -----------------------------------------------------------------------
def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def node(name, rt, components=(), children=(), active=True):
    n = {"name": name, "components": [rt] + list(components)}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


# Rounded sprites are nine-sliced: corners keep their shape whatever the size.
SLICES = {"Panel": (32, 1.0), "Button": (24, 0.75)}


def img(colour, pic=None, raycast=False, **extra):
    c = {"type": "Image", "color": colour, "raycastTarget": raycast}
    s = sprite(pic) if pic else None
    if s:
        c["sprite"] = s
        if pic in SLICES:
            border, scale = SLICES[pic]
            c.update({"imageType": "Sliced", "sliceBorder": [border] * 4, "pixelsPerUnitMultiplier": scale})
    c.update(extra)
    return c


def label(text, size=28, colour=TEXT, align="MiddleCenter", bold=False, best_fit=False):
    c = {"type": "Text", "text": text, "fontSize": size, "color": colour, "alignment": align,
         "fontStyle": 1 if bold else 0, "raycastTarget": False}
    if best_fit:
        c.update({"resizeTextForBestFit": True, "resizeTextMinSize": 16, "resizeTextMaxSize": size})
    return c


def text_node(name, text, pos, size, font=28, colour=TEXT, align="MiddleCenter", bold=False,
              anchor=(0.5, 0.5), pivot=(0.5, 0.5), shadow=False):
    comps = [label(text, font, colour, align, bold)]
    if shadow:
        comps.append({"type": "Shadow", "effectColor": "#00000080", "effectDistance": [2, -2]})
    return node(name, rect(pos, size, anchor, pivot=pivot), comps)


def button(name, text, pos, size=(260, 84), colour=GREEN, font=32, anchor=(0.5, 0.5), active=True,
           pivot=(0.5, 0.5), text_colour="#ffffff"):
    face = img(colour, "Button", raycast=True)
    return node(name, rect(pos, size, anchor, pivot=pivot), [
        face,
        {"type": "Outline", "effectColor": darker(colour, 0.55), "effectDistance": [2, -2]},
        {"type": "Button"},
        {"type": "ButtonScale"},
    ], [text_node("Label", text, (0, 2), (size[0] - 16, size[1] - 8), font, text_colour, bold=True)], active)


def close_button(pos):
    return button("CloseButton", "X", pos, (64, 64), RED, 34, anchor=(1, 1))


def panel(name, size, children, colour=PANEL, pos=(0, 0), edge=PANEL_EDGE, anchor=(0.5, 0.5)):
    face = img(colour, "Panel", raycast=True)
    return node(name, rect(pos, size, anchor), [
        face,
        {"type": "Outline", "effectColor": edge, "effectDistance": [3, -3]},
    ], children)


def inset(name, pos, size, children=(), anchor=(0.5, 0.5), colour=INSET):
    return node(name, rect(pos, size, anchor), [img(colour, "Panel")], children)


def title_bar(text, width):
    return node("Header", rect((0, -6), (width - 12, 84), (0.5, 1), pivot=(0.5, 1)), [img(HEADER, "Panel")], [
        text_node("Title", text, (0, 0), (width - 160, 70), 44, TITLE, bold=True, shadow=True)])


def bar(name, pos, size, fill, colour=GREEN, anchor=(0.5, 0.5)):
    """A horizontal gauge: a dark track and a fill spanning `fill` of it."""
    return node(name, rect(pos, size, anchor), [img(INSET)], [
        node("Fill", rect((0, 0), (0, 0), (0, 0), (fill, 1)), [img(colour)])])


def icon(name, pos, size, colour, text="", font=40, anchor=(0.5, 0.5)):
    """A round badge with a glyph; coins use the coin picture when there is one."""
    if text == "$" and sprite("Coin"):
        return node(name, rect(pos, size, anchor), [img("#ffffff", "Coin")])
    children = [text_node("Glyph", text, (0, 0), size, font, "#1b2640", bold=True)] if text else []
    return node(name, rect(pos, size, anchor), [img(colour, "Circle")], children)


def popup(screen_type, title, size, body, extra_fields=None, sort=10, close=True, slide="Down",
          dim=True, extra_close=False):
    """A centred panel over a dimmed screen, sliding in from an edge. `extra_close`: the close
    button without the PlainGUI closeButton field (screens that bind their own close buttons)."""
    width = size[0]
    content_children = [title_bar(title, width)] + list(body)
    if close or extra_close:
        content_children.append(close_button((-14, -14)))
    content = node("Content", rect((0, 0), size), [], [panel("Panel", size, content_children)])
    return screen(screen_type, [content], sort, extra_fields, slide, dim, close)


def canvas_components(sort):
    """A canvas on the 1280x720 reference, fitted by height on every window down to 5:4 (4:3 and
    wider only gain side space) and by width on narrower ones, so nothing is cut at the sides."""
    return [{"type": "Canvas", "sortOrder": sort},
            {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": REFERENCE, "matchWidthOrHeight": 1},
            {"type": "AutoMatchCanvas", "defaultWidth": NARROWEST[0], "defaultHeight": NARROWEST[1]}]


def _anchors(child):
    for c in child.get("components", []):
        if c.get("type") == "RectTransform":
            return c["anchorMin"], c["anchorMax"]
    return None


def edge_anchored(child):
    """Held to an edge or a corner of the window (not centred, not covering it all)."""
    a = _anchors(child)
    return bool(a) and not (a[0] == a[1] == [0.5, 0.5]) and not (a[0] == [0, 0] and a[1] == [1, 1])


def _reroot(tree, moved):
    for c in tree.get("components", []):
        for k, v in list(c.items()):
            if isinstance(v, dict) and isinstance(v.get("ref"), str):
                if v["ref"].split("/")[0] in moved:
                    c[k] = {"ref": SAFE_AREA + "/" + v["ref"]}
            elif isinstance(v, list):
                c[k] = [{"ref": SAFE_AREA + "/" + x["ref"]}
                        if isinstance(x, dict) and isinstance(x.get("ref"), str) and x["ref"].split("/")[0] in moved
                        else x for x in v]
    for child in tree.get("children", []):
        _reroot(child, moved)


def in_safe_area(root, which=edge_anchored):
    """Moves the root's children chosen by `which` into a SafeArea child kept on the window's safe
    area (UpdateCanvasSafeSize), in their drawing order, and points the refs (paths from the root)
    at their new place."""
    kids = root.get("children", [])
    moved = [c for c in kids if which(c)]
    if not moved:
        return root
    names = {c["name"] for c in moved}
    _reroot(root, names)
    first = kids.index(moved[0])
    rest = [c for c in kids if c["name"] not in names]
    rest.insert(first, node(SAFE_AREA, stretch(), [{"type": "UpdateCanvasSafeSize"}], moved))
    root["children"] = rest
    return root


def screen(screen_type, children, sort, extra_fields=None, slide="Down", dim=True, close=True):
    gui = {"type": screen_type}
    if slide:
        gui["anim"] = {"ref": "."}
    if close:
        gui["closeButton"] = {"ref": "Content/Panel/CloseButton"}
    gui.update(extra_fields or {})
    components = [gui] + canvas_components(sort)
    if slide:
        components.append({"type": "SlideAnim", "rootMotion": {"ref": "Content"}, "openDirection": DIRS[slide],
                           "closeDirection": DIRS[slide], "openEase": "OutBack", "closeEase": "InBack",
                           "timeMove": 0.35})
    kids = []
    if dim:
        kids.append(node("Dim", stretch(), [img(DIM, raycast=True)]))
    kids += children
    return in_safe_area({"components": components, "children": kids})


DIRS = {"Left": 0, "Right": 1, "Up": 2, "Down": 3}


def anim(kind, **fields):
    """One of the looping interface motions (ScaleAnim, ShakeAnim, BouncingAnim, ...) with its
    authored values; they start by themselves and keep moving while the game is paused."""
    return dict({"type": kind}, **fields)


def with_anim(tree, *components):
    tree["components"] += list(components)
    return tree


def refs(*paths):
    return [{"ref": p} for p in paths]
