"""The house ad network's templates: the full-screen card (interstitial, rewarded video with its
countdown, app-open) and the banner strip. The network (engine/services/house_ads.cpp) fills the
texts and the picture from Data/HouseAds.json and listens to the buttons named here.

Only engine widgets are used (no screen class, no game helper): the network draws them itself.
"""
from .ui import (BLUE, GOLD, GREEN, INSET, MUTED, PANEL, PANEL_EDGE, RED, TEXT, TITLE,
                 button, canvas_components, darker, img, label, node, panel, rect, stretch, text_node)

CARD = (940, 560)
AD_SORT = 500       # over every screen
BANNER_SORT = 400   # over every screen, under a full-screen ad


def canvas(view, sort):
    return [view] + canvas_components(sort)


def pill(name, text, pos, size, colour, text_colour="#1b2640", font=20, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return node(name, rect(pos, size, anchor, pivot=pivot), [img(colour, "Button")], [
        node("Label", stretch(), [label(text, font, text_colour, bold=True)])])


def confirm():
    """The question a rewarded video asks before closing early."""
    box = panel("Box", (640, 300), [
        text_node("Question", "Close the video now?", (0, 84), (580, 50), 34, TITLE, bold=True),
        text_node("Warning", "You will not get the reward.", (0, 30), (580, 40), 26, TEXT),
        button("KeepButton", "KEEP WATCHING", (-150, -70), (280, 80), GREEN, 26),
        button("LeaveButton", "CLOSE", (150, -70), (200, 80), RED, 26),
    ], edge=GOLD)
    return node("Confirm", stretch(), [img("#05080fd0", "Panel", raycast=True)], [box], active=False)


def house_ad():
    w, h = CARD
    view = {"type": "HouseAdView",
            "kindText": {"ref": "Card/Kind/Label"}, "picture": {"ref": "Card/Frame/Picture"},
            "titleText": {"ref": "Card/Title"}, "bodyText": {"ref": "Card/Body"},
            "actionButton": {"ref": "Card/ActionButton"}, "actionLabel": {"ref": "Card/ActionButton/Label"},
            "progressGroup": {"ref": "Card/Progress"}, "progressFill": {"ref": "Card/Progress/Fill"},
            "statusText": {"ref": "Card/Status"}, "closeButton": {"ref": "Card/CloseButton"},
            "closeLabel": {"ref": "Card/CloseButton/Label"}, "confirmGroup": {"ref": "Card/Confirm"},
            "keepButton": {"ref": "Card/Confirm/Box/KeepButton"},
            "leaveButton": {"ref": "Card/Confirm/Box/LeaveButton"}}
    right_x = 200  # centre of the text column
    card = panel("Card", CARD, [
        pill("Kind", "SPONSORED", (24, -22), (230, 40), GOLD, anchor=(0, 1), pivot=(0, 1)),
        pill("Badge", "AD", (266, -22), (56, 40), "#ffffff", anchor=(0, 1), pivot=(0, 1)),
        button("CloseButton", "3", (-18, -18), (64, 64), "#5a6a8e", 30, anchor=(1, 1), pivot=(1, 1)),
        node("Frame", rect((-220, 10), (420, 330)), [img(INSET, "Panel")], [
            node("Picture", rect((0, 0), (390, 300)), [img("#ffffff", preserveAspect=True)])]),
        text_node("Title", "Harbor", (right_x, 120), (420, 64), 46, TITLE, bold=True, shadow=True),
        node("Body", rect((right_x, 10), (420, 150)), [label("", 26, TEXT, "UpperCenter")]),
        button("ActionButton", "PLAY", (right_x, -112), (300, 84), GREEN, 34),
        text_node("Status", "", (0, -196), (w - 80, 36), 24, MUTED),
        node("Progress", rect((0, -236), (w - 80, 20)), [img(INSET, "Button")], [
            node("Fill", stretch(), [img(BLUE, "Button", imageType="Filled", fillMethod="Horizontal", fillOrigin=0,
                                         fillAmount=0)])], active=False),
        confirm(),
    ], colour=PANEL, edge=PANEL_EDGE)
    return {"components": canvas(view, AD_SORT),
            "children": [node("Dim", stretch(), [img("#05080fea", raycast=True)]), card]}


def house_banner():
    view = {"type": "HouseBannerView", "strip": {"ref": "Strip"}, "background": {"ref": "Strip"},
            "icon": {"ref": "Strip/Face/Icon"}, "titleText": {"ref": "Strip/Face/Title"},
            "bodyText": {"ref": "Strip/Face/Body"}, "actionLabel": {"ref": "Strip/Face/Action/Label"},
            "button": {"ref": "Strip"}}
    face = node("Face", rect((0, 0), (-8, -8), (0, 0), (1, 1)), [
        img(PANEL, "Button"), {"type": "Outline", "effectColor": darker(PANEL_EDGE, 0.9), "effectDistance": [2, -2]}], [
        node("Icon", rect((8, 0), (44, 44), (0, 0.5), pivot=(0, 0.5)), [img("#ffffff", preserveAspect=True)]),
        node("Title", rect((60, 9), (-146, 22), (0, 0.5), (1, 0.5), pivot=(0, 0.5)),
             [label("Harbor", 18, TITLE, "MiddleLeft", bold=True)]),
        node("Body", rect((60, -10), (-146, 18), (0, 0.5), (1, 0.5), pivot=(0, 0.5)),
             [dict(label("", 13, MUTED, "MiddleLeft"), horizontalOverflow=0, verticalOverflow=0)]),
        pill("Action", "PLAY", (-8, 0), (72, 34), GREEN, "#ffffff", 16, anchor=(1, 0.5), pivot=(1, 0.5)),
        pill("Badge", "AD", (-86, 0), (34, 22), "#ffffff", font=12, anchor=(1, 0.5), pivot=(1, 0.5)),
    ])
    strip = node("Strip", rect((0, 0), (350, 60), (0.5, 0), pivot=(0.5, 0)), [
        img("#ffffff00", raycast=True), {"type": "Button"}], [face])
    return {"components": canvas(view, BANNER_SORT), "children": [strip]}


SCREENS = {"HouseAd": house_ad, "HouseBanner": house_banner}
