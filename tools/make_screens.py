#!/usr/bin/env python3
"""Writes the screen templates resources/GUI/<name>.json (all but GamePlayGUI).

Each screen family has its module in tools/screens/ (home, result, select, settings, shop, daily,
spin, offers, sandbox, ...) with a SCREENS table of template name -> builder; a module may also
have a TEMPLATES table of the object templates its screens copy (list cells, buttons), written to
resources/Templates/GUI/<name>.json. tools/screens/ui.py holds the palette and the building
blocks (panel, title bar, buttons, rows) they share.
Run it again after changing a layout: python3 tools/make_screens.py
"""
import importlib
import json
import os
import pkgutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screens  # noqa: E402
from screens.ui import GUI_DIR, ROOT  # noqa: E402

TEMPLATE_DIR = os.path.join(ROOT, "resources", "Templates", "GUI")


def collect(table_name):
    table = {}
    for info in sorted(pkgutil.iter_modules(screens.__path__), key=lambda m: m.name):
        module = importlib.import_module("screens." + info.name)
        for name, build in getattr(module, table_name, {}).items():
            if name in table:
                raise SystemExit(f"{name} is built by two modules")
            table[name] = build
    return table


def write(path, root):
    with open(path, "w") as f:
        json.dump(root, f, indent=1)
        f.write("\n")


def main():
    os.makedirs(GUI_DIR, exist_ok=True)
    table = collect("SCREENS")
    for name, build in table.items():
        root = {"name": name}
        if name != "LoadingGUI":
            root["active"] = False
        root.update(build())
        write(os.path.join(GUI_DIR, name + ".json"), root)
    print(f"wrote {len(table)} screen templates to {os.path.relpath(GUI_DIR)}")
    cells = collect("TEMPLATES")
    if cells:
        os.makedirs(TEMPLATE_DIR, exist_ok=True)
        for name, build in cells.items():
            root = {"name": name}
            root.update(build())
            write(os.path.join(TEMPLATE_DIR, name + ".json"), root)
        print(f"wrote {len(cells)} object templates to {os.path.relpath(TEMPLATE_DIR)}")


if __name__ == "__main__":
    main()
