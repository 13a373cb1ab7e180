#!/usr/bin/env python3
"""Writes the screen templates resources/GUI/<name>.json (all but GamePlayGUI).

Each screen family has its module in tools/screens/ (home, result, select, settings, shop, daily,
spin, offers, sandbox, ...) with a SCREENS table of template name -> builder; tools/screens/ui.py
holds the palette and the building blocks (panel, title bar, buttons, rows) they share.
Run it again after changing a layout: python3 tools/make_screens.py
"""
import importlib
import json
import os
import pkgutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screens  # noqa: E402
from screens.ui import GUI_DIR  # noqa: E402


def all_screens():
    table = {}
    for info in sorted(pkgutil.iter_modules(screens.__path__), key=lambda m: m.name):
        module = importlib.import_module("screens." + info.name)
        for name, build in getattr(module, "SCREENS", {}).items():
            if name in table:
                raise SystemExit(f"screen {name} is built by two modules")
            table[name] = build
    return table


def main():
    os.makedirs(GUI_DIR, exist_ok=True)
    table = all_screens()
    for name, build in table.items():
        root = {"name": name}
        if name != "LoadingGUI":
            root["active"] = False
        root.update(build())
        with open(os.path.join(GUI_DIR, name + ".json"), "w") as f:
            json.dump(root, f, indent=1)
            f.write("\n")
    print(f"wrote {len(table)} screen templates to {os.path.relpath(GUI_DIR)}")


if __name__ == "__main__":
    main()
