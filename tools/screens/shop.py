"""The skin and hat shop and the weapon shop."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)


def shop(title, weapon=False):
    w, h = 900, 600
    preview = inset("Preview", (-290, 0), (280, 360), [
        text_node("PreviewLabel", "PREVIEW", (0, -16), (240, 32), 24, MUTED, "UpperCenter", True, (0.5, 1), (0.5, 1)),
        text_node("ItemName", "Default" if not weapon else "Pistol", (0, 40), (260, 40), 30, TEXT, bold=True),
    ])
    children = [preview]
    if weapon:
        for i, (n, fill) in enumerate([("Damage", 0.4), ("FireRate", 0.6), ("Magazine", 0.3)]):
            y = -40 - 46 * i
            children.append(text_node(n + "Text", n.replace("FireRate", "Fire rate"), (-345, y), (110, 32), 20,
                                      MUTED, "MiddleLeft"))
            children.append(bar(n + "Bar", (-228, y), (120, 16), fill, ORANGE))
    else:
        children.append(button("SkinsTab", "SKINS", (40, 178), (180, 56), BLUE, 26))
        children.append(button("HatsTab", "HATS", (240, 178), (180, 56), SLATE, 26))
    grid = inset("ItemGrid", (140, 20 if weapon else -20), (560, 300))
    cells = []
    for r in range(2):
        for c in range(4):
            cells.append(node(f"Cell{r * 4 + c}", rect((-204 + 136 * c, 66 - 136 * r), (120, 120)),
                              [img(PANEL_EDGE, "Panel", raycast=True)]))
    grid["children"] = cells
    children.append(grid)
    children += [
        button("BuyButton", "BUY  500", (40, -240), (200, 74), ORANGE, 28),
        button("WatchButton", "FREE (VIDEO)", (270, -240), (220, 74), PURPLE, 24),
        button("MainButton" if not weapon else "EquipButton", "EQUIP", (40, -240), (200, 74), GREEN, 28,
               active=False),
        button("SpinShortcutButton", "SPIN", (-360 if not weapon else -290, -240), (130, 54), PURPLE, 22),
    ]
    if not weapon:
        children.append(button("DailyShortcutButton", "DAILY", (-220, -240), (130, 54), ORANGE, 22))
    children.append(node("CoinBar", rect((80, -50), (170, 48), (0, 1), pivot=(0, 0.5)), [img(INSET)], [
        text_node("CoinText", "0", (0, 0), (150, 44), 28, GOLD, "MiddleCenter", True)]))
    fields = {"linkButtons": refs("Content/Panel/SpinShortcutButton"), "linkScreens": ["LuckySpinGUI"]}
    if not weapon:
        fields = {"linkButtons": refs("Content/Panel/SpinShortcutButton", "Content/Panel/DailyShortcutButton"),
                  "linkScreens": ["LuckySpinGUI", "DailyRewardGUI"]}
    return popup("PlainGUI", title, (w, h), children, fields, sort=20)


SCREENS = {
    "ShopGUI": lambda: shop("SHOP"),
    "WeaponShopGUI": lambda: shop("WEAPONS", True),
}
