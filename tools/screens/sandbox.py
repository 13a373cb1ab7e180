"""The sandbox look picker, its cells and its picture chooser."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)

COLUMNS = 5
CELL = (130, 150)
CHOOSER_ROWS = 6


def sandbox_item():
    """One look of the picker: the face and the name on a card that shows the selection."""
    return {"components": [rect((0, 0), CELL),
                           img(SLATE, "Panel", raycast=True),
                           {"type": "Button"}, {"type": "ButtonScale"},
                           {"type": "SandboxSelectItemVesmar", "button": {"ref": "."}, "buttonBg": {"ref": "."},
                            "icon": {"ref": "Icon"}, "nameText": {"ref": "Name"}}],
            "children": [node("Icon", rect((0, 14), (96, 96)), [img("#ffffff", preserveAspect=True)]),
                         text_node("Name", "", (0, -56), (124, 30), 20, "#ffffff", bold=True)]}


def chooser():
    rows = [button(f"Picture{i + 1}", "", (0, 96 - 46 * i), (520, 40), BLUE, 20) for i in range(CHOOSER_ROWS)]
    return panel("Chooser", (600, 440), [
        text_node("ChooserTitle", "YOUR PICTURES", (0, 186), (560, 44), 32, TITLE, bold=True),
        text_node("ChooserHint", "", (0, 144), (560, 40), 20, MUTED),
    ] + rows + [button("CancelButton", "Cancel", (0, -180), (200, 52), SLATE, 24)], colour=HEADER)


def sandbox_select():
    grid = node("Items", rect((0, 20), (COLUMNS * CELL[0] + (COLUMNS - 1) * 12, 2 * CELL[1] + 12)), [
        {"type": "GridLayoutGroup", "cellSize": list(CELL), "spacing": [12, 12], "childAlignment": "UpperCenter",
         "constraint": 1, "constraintCount": COLUMNS}])
    body = [text_node("Hint", "Pick the look of the next seekers you place.", (0, 182), (700, 34), 24, MUTED),
            grid,
            text_node("Message", "", (0, -162), (700, 34), 22, "#ff8a8a", bold=True),
            button("AddButton", "+ MY PICTURE", (-140, -214), (260, 70), GREEN, 26),
            button("RemoveButton", "- REMOVE", (140, -214), (260, 70), RED, 26),
            node("ChooserHolder", stretch(), [], [chooser()], active=False)]
    p = "Content/Panel/"
    s = popup("SandboxSelectPopupGUIVesmar", "SEEKER LOOKS", (800, 560), body, sort=30, extra_fields={
        "addButton": {"ref": p + "AddButton"},
        "removeButton": {"ref": p + "RemoveButton"},
        "itemParent": {"ref": p + "Items"},
        "itemTemplate": "Templates/GUI/SandboxSelectItem",
        "chooserPanel": {"ref": p + "ChooserHolder"},
        "chooserButtons": [{"ref": p + f"ChooserHolder/Chooser/Picture{i + 1}"} for i in range(CHOOSER_ROWS)],
        "chooserCancelButton": {"ref": p + "ChooserHolder/Chooser/CancelButton"},
        "chooserHint": {"ref": p + "ChooserHolder/Chooser/ChooserHint"},
        "messageText": {"ref": p + "Message"}})
    return s


SCREENS = {
    "SandboxSelectGUI": sandbox_select,
}

TEMPLATES = {
    "SandboxSelectItem": sandbox_item,
}
