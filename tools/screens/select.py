"""Team selection and its role cards, the role reveal and the bonus-match offer."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)

CARD = (190, 200)
COLUMNS = 4
HIDER_BOX = BLUE
SEEKER_BOX = RED
HIDER_TEXT = "#5bcdff"
SEEKER_TEXT = "#ff6b5c"


def scrolling_bands(height, period):
    """Faint bands sliding down without a seam: a second copy sits above the rectangle, which
    BGLoop moves down by its own height and starts again."""
    bands = [node(f"Band{i}", rect((0, i * period), (0, period / 2), (0, 0), (1, 0), pivot=(0.5, 0)),
                  [img("#ffffff10")]) for i in range(2 * height // period + 1)]
    return node("Bands", rect((0, 0), (0, height), (0, 0), (1, 0), pivot=(0.5, 0)),
                [anim("BGLoop", timeMove=4)], bands)


def select_team_item():
    """One role card: the team, the monster's face or the weapon, its name and the video mark."""
    return {"components": [rect((0, 0), CARD),
                           img(SLATE, "Panel", raycast=True),
                           {"type": "Outline", "effectColor": "#0b1020", "effectDistance": [2, -2]},
                           {"type": "Button"}, {"type": "ButtonScale"},
                           {"type": "SelectTeamItemControllerVesmar", "button": {"ref": "."}, "box": {"ref": "."},
                            "icon": {"ref": "Icon"}, "nameText": {"ref": "Name"}, "teamText": {"ref": "Team"},
                            "boxColors": [HIDER_BOX, SEEKER_BOX]}],
            "children": [text_node("Team", "HIDER", (0, 80), (176, 30), 22, "#ffffff", bold=True),
                         node("IconBack", rect((0, 8), (116, 116)), [img("#00000040", "Circle")]),
                         node("Icon", rect((0, 8), (104, 104)), [img("#ffffff", preserveAspect=True)]),
                         text_node("Name", "", (0, -62), (180, 30), 22, "#ffffff", bold=True, shadow=True),
                         node("Video", rect((0, -88), (120, 22)), [img("#00000066", "Button")], [
                             text_node("Label", "\u25b6 VIDEO", (0, 0), (116, 22), 16, GOLD, bold=True)])]}


def select_team():
    grid = node("Items", rect((0, 0), (COLUMNS * CARD[0] + (COLUMNS - 1) * 16, 2 * CARD[1] + 16)), [
        {"type": "GridLayoutGroup", "cellSize": list(CARD), "spacing": [16, 16], "childAlignment": "UpperCenter",
         "constraint": 1, "constraintCount": COLUMNS}])
    grid["components"][0]["anchoredPosition"] = [0, -12]
    body = [text_node("Hint", "Pick a role after a short video, or let chance decide for free.", (0, 213),
                      (820, 32), 24, MUTED),
            grid,
            node("RandomRoleParent", rect((0, -268), (340, 76)), [], [
                button("RandomRoleButton", "RANDOM ROLE", (0, 0), (340, 76), GREEN, 32)])]
    p = "Content/Panel/"
    s = popup("SelectTeamGUIVesmar", "CHOOSE YOUR ROLE", (900, 640), body, sort=25, close=False, extra_fields={
        "randomRoleButton": {"ref": p + "RandomRoleParent/RandomRoleButton"},
        "randomRoleParent": {"ref": p + "RandomRoleParent"},
        "timeDelayShowNothanks": 2,
        "itemTemplate": "Templates/GUI/SelectTeamItem",
        "itemParent": {"ref": p + "Items"}})
    s["children"][-1]["components"][0]["anchoredPosition"] = [0, 34]  # clear of the banner strip
    return s


def show_role():
    band = with_anim(node("Effect", rect((0, 0), (1100, 300)), [img(HEADER, "Panel")], [scrolling_bands(300, 44)]),
                     {"type": "RectMask2D"})
    card = node("Content", rect((0, 0), (1100, 300)), [], [
        band,
        node("AvatarHolder", rect((-330, 0), (280, 280)), [], [
            node("Avatar", rect((0, 0), (256, 256)), [img("#ffffff", preserveAspect=True)])]),
        text_node("Team", "YOU ARE A HIDER", (140, 60), (620, 70), 52, HIDER_TEXT, bold=True, shadow=True),
        text_node("RoleName", "", (140, -20), (620, 60), 40, HIDER_TEXT, bold=True, shadow=True),
        text_node("Hint", "Get ready...", (140, -88), (620, 40), 26, MUTED),
    ])
    return screen("ShowRoleGUIVesmar", [card], 35, {
        "roleNameText": {"ref": "Content/RoleName"},
        "teamText": {"ref": "Content/Team"},
        "roleAvatarImage": {"ref": "Content/AvatarHolder/Avatar"},
        "effectImage": {"ref": "Content/Effect"},
        "timeShow": 2,
        "roleTextColors": [SEEKER_TEXT, HIDER_TEXT],
        "bgColors": ["#4a1e2a", "#1e3a5a"]}, "Left", True, False)


def next_bot():
    body = [text_node("Message", "A bonus match against the nextbots,\nwith a random weapon!", (0, 70), (560, 90), 30,
                      TEXT),
            button("PlayButton", "\u25b6 PLAY", (0, -40), (320, 84), PURPLE, 34),
            node("NoThanksButtonParent", rect((0, -128), (220, 50)), [], [
                button("NoThanksButton", "No, thanks", (0, 0), (220, 48), SLATE, 22)])]
    p = "Content/Panel/"
    return popup("NextBotGUIVesmar", "BONUS ROUND", (640, 420), body, sort=30, close=False, extra_fields={
        "noThanksButton": {"ref": p + "NoThanksButtonParent/NoThanksButton"},
        "playButton": {"ref": p + "PlayButton"},
        "noThanksButtonParent": {"ref": p + "NoThanksButtonParent"},
        "timeWaitShowNoThanks": 2,
        "playQuest": ""})


SCREENS = {
    "ShowRoleGUI": show_role,
    "SelectTeamGUI": select_team,
    "NextBotGUI": next_bot,
}

TEMPLATES = {
    "SelectTeamItem": select_team_item,
}
