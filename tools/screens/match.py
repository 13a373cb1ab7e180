"""Screens shown during a match besides the in-match screen."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)


def mini_map():
    frame = node("Content", rect((20, -20), (236, 236), (0, 1), pivot=(0, 1)), [img(PANEL_EDGE, "Panel")], [
        node("MapImage", rect((0, 0), (220, 220)), [{"type": "RawImage", "color": "#2b3a5c", "raycastTarget": False}])])
    return screen("PlainGUI", [frame], 5, None, None, False, False)


SCREENS = {
    "MiniMapGUI": mini_map,
}
