"""Team selection, the role reveal and the bonus-match offer."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)


def scrolling_bands(height, period):
    """Faint bands sliding down without a seam: a second copy sits above the rectangle, which
    BGLoop moves down by its own height and starts again."""
    bands = [node(f"Band{i}", rect((0, i * period), (0, period / 2), (0, 0), (1, 0), pivot=(0.5, 0)),
                  [img("#ffffff10")]) for i in range(2 * height // period + 1)]
    return node("Bands", rect((0, 0), (0, height), (0, 0), (1, 0), pivot=(0.5, 0)),
                [anim("BGLoop", timeMove=4)], bands)


def show_role():
    card = node("Content", rect((0, 0), (760, 300)), [], [
        with_anim(panel("Effect", (760, 220), [scrolling_bands(220, 44)]), {"type": "RectMask2D"}),
        with_anim(text_node("RoleName", "YOU ARE A HIDER", (0, 40), (740, 90), 64, "#5bcdff", bold=True, shadow=True),
                  anim("UpDownAnimation", distance=6, timeDo=0.8)),
        text_node("Description", "Run, hide and fight back!", (0, -40), (740, 50), 32, TEXT),
    ])
    return screen("PlaceholderRoleGUI", [card], 35,
                  {"roleNameText": {"ref": "Content/RoleName"}, "descriptionText": {"ref": "Content/Description"}},
                  "Left", True, False)


def select_team():
    cells = []
    for i in range(8):
        r, c = divmod(i, 4)
        hider = i % 2 == 0
        cells.append(node(f"Card{i}", rect((-300 + 200 * c, 90 - 190 * r), (180, 170)),
                          [img(BLUE if hider else RED, "Panel", raycast=True)], [
            text_node("Team", "HIDER" if hider else "SEEKER", (0, -54), (170, 36), 22, "#ffffff", bold=True)]))
    body = cells + [node("RandomRoleParent", rect((0, -245), (320, 80)), [], [
        button("RandomRoleButton", "RANDOM ROLE", (0, 0), (320, 80), GREEN, 30)])]
    return popup("PlainGUI", "CHOOSE YOUR ROLE", (900, 620), body, sort=25)


def next_bot():
    body = [text_node("Message", "Play a bonus match with a random weapon!", (0, 60), (560, 90), 30, TEXT),
            button("PlayButton", "PLAY (VIDEO)", (0, -40), (320, 84), PURPLE, 32),
            node("NoThanksButtonParent", rect((0, -128), (220, 50)), [], [
                button("NoThanksButton", "No, thanks", (0, 0), (220, 48), SLATE, 22)])]
    s = popup("PlainGUI", "BONUS ROUND", (640, 420), body, sort=30, close=False)
    s["components"][0]["closeButton"] = {"ref": "Content/Panel/NoThanksButtonParent/NoThanksButton"}
    return s


SCREENS = {
    "ShowRoleGUI": show_role,
    "SelectTeamGUI": select_team,
    "NextBotGUI": next_bot,
}
