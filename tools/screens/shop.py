"""The skin and hat shop (preview character, tabs, pager of six-cell pages) and the weapon shop."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)

SIZE = (900, 620)
CELL = 150
PAGE = (500, 330)  # the pager's viewport: three columns by two rows of cells
PREVIEW_LAYER = 12  # drawn only by the preview's texture camera
PANEL_PATH = "Content/Panel/"


def coin_bar(pos, anchor=(0, 1)):
    bar_node = node("CoinBar", rect(pos, (190, 54), anchor, pivot=(0, 0.5)), [img(INSET, "Panel")], [
        icon("CoinIcon", (26, 0), (38, 38), GOLD, "$", 22, anchor=(0, 0.5)),
        text_node("CoinText", "0", (-16, 0), (130, 48), 30, GOLD, "MiddleRight", True, (1, 0.5), (1, 0.5)),
    ])
    return bar_node


def price_button(name, pos, size, colour, caption):
    """A buy button: its caption over a coin and the price text (shown when an item needs it)."""
    b = button(name, caption, pos, size, colour, 22, active=False)
    b["children"][0] = text_node("Label", caption, (0, 14), (size[0] - 12, 26), 22, "#ffffff", bold=True)
    b["children"] += [
        icon("Coin", (-36, -14), (24, 24), GOLD, "$", 14),
        text_node("PriceText", "0", (20, -14), (84, 28), 24, "#ffffff", "MiddleLeft", True),
    ]
    return b


def watch_button(name, pos, size):
    b = button(name, "WATCH", pos, size, PURPLE, 22, active=False)
    b["children"][0] = text_node("Label", "WATCH", (0, 14), (size[0] - 12, 26), 22, "#ffffff", bold=True)
    b["children"].append(text_node("WatchNumText", "Get 0/0", (0, -14), (size[0] - 12, 28), 22, "#ffffff", bold=True))
    return b


def back_button():
    return button("BackButton", "X", (-14, -14), (64, 64), RED, 34, anchor=(1, 1), pivot=(1, 1))


def body(title, children, fields, sort):
    """A centred shop panel over a dimmed screen; `children` are laid out on the panel."""
    width, height = SIZE
    kids = [title_bar(title, width), coin_bar((22, -48)), back_button()] + children
    content = node("Content", rect((0, 0), SIZE), [], [panel("Panel", SIZE, kids)])
    fields = dict(fields)
    fields["backButton"] = {"ref": PANEL_PATH + "BackButton"}
    fields["coinText"] = {"ref": PANEL_PATH + "CoinBar/CoinText"}
    return screen(fields.pop("type"), [content], sort, fields, "Down", True, False)


def tab(name, text, pos, list_path):
    b = button(name, text, pos, (150, 52), SLATE, 24)
    b["components"].append({"type": "ShopTabVesmar", "shopData": list_path, "textColors": [GOLD, "#ffffff"],
                            "myText": {"ref": PANEL_PATH + name + "/Label"},
                            "textOutline": {"ref": PANEL_PATH + name + "/Label"}})
    b["children"][0]["components"].append({"type": "Outline", "effectColor": "#1b2640", "effectDistance": [2, -2]})
    return b


def skin_shop():
    preview = inset("Preview", (-270, 0), (300, 420), [
        node("PreviewImage", rect((0, 20), (280, 373)), [{"type": "RawImage", "color": "#ffffff",
                                                           "raycastTarget": False}]),
        node("NamePlate", rect((0, 16), (260, 40), (0.5, 0), pivot=(0.5, 0)), [img(HEADER, "Panel")], [
            text_node("ItemName", "", (0, 0), (250, 36), 26, TEXT, bold=True)]),
    ])
    actions = [
        price_button("BuyButton", (-345, -258), (142, 74), ORANGE, "BUY"),
        watch_button("WatchButton", (-195, -258), (142, 74)),
        button("SpinShortcutButton", "WIN ON SPIN", (-270, -258), (290, 74), PURPLE, 26, active=False),
        button("DailyShortcutButton", "DAILY REWARD", (-270, -258), (290, 74), ORANGE, 26, active=False),
    ]
    tabs = [tab("SkinsTab", "SKINS", (50, 190), "Data/ListSkinData"),
            tab("HatsTab", "HATS", (210, 190), "Data/ListHatData"),
            button("WeaponShopButton", "WEAPONS", (370, 190), (150, 52), BLUE, 24)]
    pager = node("Pager", rect((160, -15), PAGE), [
        img(INSET, "Panel", raycast=True),
        {"type": "ScrollRect", "content": {"ref": PANEL_PATH + "Pager/Viewport/Pages"},
         "viewport": {"ref": PANEL_PATH + "Pager/Viewport"},
         "horizontal": True, "vertical": False, "movementType": 1, "inertia": False},
        {"type": "ScrollSnapRect", "prevButton": {"ref": PANEL_PATH + "PrevButton"},
         "nextButton": {"ref": PANEL_PATH + "NextButton"}},
    ], [node("Viewport", stretch(), [{"type": "RectMask2D"}], [
        node("Pages", rect((0, 0), PAGE, (0, 0.5), pivot=(0, 0.5)), [])])])
    arrows = [button("PrevButton", "<", (40, -252), (84, 60), SLATE, 36),
              text_node("PageText", "1 / 1", (160, -252), (150, 40), 24, MUTED, bold=True),
              button("NextButton", ">", (280, -252), (84, 60), SLATE, 36)]
    # Active, drawing nothing: a page parked here is hidden by being deactivated, and its cells
    # keep their enable state right while a tab fills them.
    pool = node("PagePool", rect((0, 0), (0, 0)), [])
    fields = {
        "type": "ShopGUIVesmar",
        "openSpinButton": {"ref": PANEL_PATH + "SpinShortcutButton"},
        "openDailyButton": {"ref": PANEL_PATH + "DailyShortcutButton"},
        "watchButton": {"ref": PANEL_PATH + "WatchButton"},
        "buyButton": {"ref": PANEL_PATH + "BuyButton"},
        "weaponShopButton": {"ref": PANEL_PATH + "WeaponShopButton"},
        "pageTemplate": "Templates/GUI/ShopPage",
        "shopItemTemplate": "Templates/GUI/ShopItem",
        "pageParent": {"ref": PANEL_PATH + "Pager/Viewport/Pages"},
        "pagePool": {"ref": PANEL_PATH + "PagePool"},
        "scrollSnapRect": {"ref": PANEL_PATH + "Pager"},
        "tabs": refs(PANEL_PATH + "SkinsTab", PANEL_PATH + "HatsTab"),
        "watchNumText": {"ref": PANEL_PATH + "WatchButton/WatchNumText"},
        "priceText": {"ref": PANEL_PATH + "BuyButton/PriceText"},
        "itemNameText": {"ref": PANEL_PATH + "Preview/NamePlate/ItemName"},
        "pageText": {"ref": PANEL_PATH + "PageText"},
        "previewTemplate": "Templates/GUI/ShopPreview",
        "previewImage": {"ref": PANEL_PATH + "Preview/PreviewImage"},
    }
    return body("SHOP", [preview] + actions + tabs + [pager] + arrows + [pool], fields, 20)


def stat_row(name, caption, y):
    return [
        text_node(name + "Label", caption, (-410, y), (120, 32), 22, MUTED, "MiddleLeft", pivot=(0, 0.5)),
        node(name + "Track", rect((-284, y), (190, 20), pivot=(0, 0.5)), [img(INSET, "Panel")], [
            node(name + "Bar", stretch(), [img(ORANGE, "Panel", imageType="Filled", fillMethod="Horizontal",
                                               fillAmount=0.5)])]),
        text_node(name + "Text", "0", (-80, y), (80, 32), 24, TEXT, "MiddleRight", True, pivot=(1, 0.5)),
    ]


def weapon_shop():
    gun = inset("Gun", (-250, 80), (340, 230), [
        text_node("GunName", "", (0, -14), (320, 40), 30, TEXT, "UpperCenter", True, (0.5, 1), (0.5, 1)),
        node("GunIcon", rect((0, -16), (128, 128)), [img("#ffffff", preserveAspect=True)]),
    ])
    stats = stat_row("Damage", "Damage", -80) + stat_row("FireRate", "Shot gap ms", -122) + \
        stat_row("Magazine", "Magazine", -164)
    equipped = node("EquippedMark", rect((-250, -258), (300, 74)), [img(SLATE, "Panel")], [
        text_node("Label", "EQUIPPED", (0, 0), (280, 60), 28, "#ffffff", bold=True)], active=False)
    actions = [
        button("EquipButton", "EQUIP", (-250, -258), (300, 74), GREEN, 30, active=False),
        equipped,
        price_button("BuyButton", (-325, -258), (150, 74), ORANGE, "BUY"),
        watch_button("WatchButton", (-170, -258), (150, 74)),
        button("SpinShortcutButton", "WIN ON SPIN", (-250, -258), (300, 74), PURPLE, 26, active=False),
    ]
    grid_w = 3 * CELL + 2 * 10
    listing = node("List", rect((200, -70), (grid_w + 10, 440)), [
        img(INSET, "Panel", raycast=True),
        {"type": "ScrollRect", "content": {"ref": PANEL_PATH + "List/Viewport/Items"},
         "viewport": {"ref": PANEL_PATH + "List/Viewport"},
         "horizontal": False, "vertical": True, "movementType": 2},
    ], [node("Viewport", stretch(), [{"type": "RectMask2D"}], [
        node("Items", rect((0, 0), (grid_w, 0), (0.5, 1), pivot=(0.5, 1)), [
            {"type": "GridLayoutGroup", "cellSize": [CELL, CELL], "spacing": [10, 10], "constraint": 1,
             "constraintCount": 3},
            {"type": "ContentSizeFitter", "verticalFit": 2}])])])
    fields = {
        "type": "ShopWeaponGUIVesmar",
        "openSpinButton": {"ref": PANEL_PATH + "SpinShortcutButton"},
        "watchButton": {"ref": PANEL_PATH + "WatchButton"},
        "buyButton": {"ref": PANEL_PATH + "BuyButton"},
        "equipButton": {"ref": PANEL_PATH + "EquipButton"},
        "equipedButton": {"ref": PANEL_PATH + "EquippedMark"},
        "skinShopButton": {"ref": PANEL_PATH + "SkinShopButton"},
        "curGunIcon": {"ref": PANEL_PATH + "Gun/GunIcon"},
        "shopItemTemplate": "Templates/GUI/ShopItem",
        "itemParent": {"ref": PANEL_PATH + "List/Viewport/Items"},
        "watchNumText": {"ref": PANEL_PATH + "WatchButton/WatchNumText"},
        "priceText": {"ref": PANEL_PATH + "BuyButton/PriceText"},
        "damageBar": {"ref": PANEL_PATH + "DamageTrack/DamageBar"},
        "fireRateBar": {"ref": PANEL_PATH + "FireRateTrack/FireRateBar"},
        "magazineBar": {"ref": PANEL_PATH + "MagazineTrack/MagazineBar"},
        "damageText": {"ref": PANEL_PATH + "DamageText"},
        "fireRateText": {"ref": PANEL_PATH + "FireRateText"},
        "magazineText": {"ref": PANEL_PATH + "MagazineText"},
        "gunNameText": {"ref": PANEL_PATH + "Gun/GunName"},
    }
    top = [button("SkinShopButton", "SKINS & HATS", (330, 194), (220, 48), BLUE, 22)]
    return body("WEAPONS", [gun] + stats + actions + top + [listing], fields, 20)


# --- object templates the shops copy ------------------------------------------------------
def badge(name, text, colour, active=False, children=None):
    kids = children or [text_node("Label", text, (0, 0), (126, 26), 18, "#ffffff", bold=True)]
    return node(name, rect((0, 8), (134, 30), (0.5, 0), pivot=(0.5, 0)), [img(colour, "Panel")], kids, active)


def shop_item():
    return {"components": [
        rect((0, 0), (CELL, CELL)),
        img(PANEL_EDGE, "Panel", raycast=True),
        {"type": "Button"},
        {"type": "ButtonScale"},
        {"type": "ShopItemVesmar", "icon": {"ref": "Icon"}, "mainButton": {"ref": "."},
         "priceText": {"ref": "BuyGroup/PriceText"}, "buyGroup": {"ref": "BuyGroup"},
         "selectedGroup": {"ref": "Selected"}, "spinGroup": {"ref": "SpinGroup"},
         "dailyGroup": {"ref": "DailyGroup"}, "curGroup": {"ref": "Equipped"}},
    ], "children": [
        node("Selected", stretch(), [img(GOLD, "Panel")], active=False),
        node("Face", rect((0, 0), (CELL - 12, CELL - 12)), [img(PANEL, "Panel")]),
        node("Icon", rect((0, 10), (128, 128)), [img("#ffffff", preserveAspect=True)]),
        badge("BuyGroup", "", "#1b2640e0", children=[
            icon("Coin", (-40, 0), (22, 22), GOLD, "$", 14),
            text_node("PriceText", "0", (16, 0), (80, 26), 20, GOLD, "MiddleLeft", True)]),
        badge("SpinGroup", "SPIN", PURPLE),
        badge("DailyGroup", "DAILY", ORANGE),
        node("Equipped", rect((-6, -6), (34, 34), (1, 1), pivot=(1, 1)), [img(GREEN, "Circle")], [
            text_node("Check", "\u2713", (0, 0), (34, 34), 24, "#ffffff", bold=True)], active=False),
    ]}


def shop_page():
    return {"components": [
        rect((0, 0), PAGE, (0, 0.5), pivot=(0, 0.5)),
        {"type": "GridLayoutGroup", "cellSize": [CELL, CELL], "spacing": [16, 14], "constraint": 1,
         "constraintCount": 3, "childAlignment": "MiddleCenter"},
    ]}


def shop_preview():
    """The stage of the turning preview: a texture camera before the human model, far below every map."""
    return {"position": [0, -500, 0], "layer": PREVIEW_LAYER, "components": [], "children": [
        {"name": "Camera", "position": [0, 1.0, -4.3], "layer": PREVIEW_LAYER,
         "components": [{"type": "TextureCamera", "width": 300, "height": 400, "cullingLayer": PREVIEW_LAYER,
                         "fieldOfView": 30, "clearColor": [0, 0, 0, 0]}]},
        {"name": "Model", "template": "Templates/Characters/HumanBody", "rotation": [0, 200, 0]},
    ]}


SCREENS = {
    "ShopGUI": skin_shop,
    "WeaponShopGUI": weapon_shop,
}

TEMPLATES = {
    "ShopItem": shop_item,
    "ShopPage": shop_page,
    "ShopPreview": shop_preview,
}
