"""The home screen."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)


def home():
    """The hub: title, coins, the selected map with Play, and the buttons to the other screens."""
    side = [("Spin", "SPIN", PURPLE, "LuckySpinGUI"), ("DailyReward", "DAILY", ORANGE, "DailyRewardGUI"),
            ("DailyQuest", "QUESTS", BLUE, "DailyQuestGUI")]
    right = [("Shop", "SHOP", GREEN, "ShopGUI"), ("Setting", "SETTINGS", SLATE, "SettingGUI"),
             ("Rate", "RATE", GOLD, "RateGUI")]
    left_col = [button(n + "Button", t, (28, 120 - 110 * i), (170, 90), c, 28, anchor=(0, 0.5), pivot=(0, 0.5))
                for i, (n, t, c, _) in enumerate(side)]
    with_anim(left_col[0]["children"][0], anim("ShakeAnim", originalRotate=[0, 0, 8], endRotate=[0, 0, -8], delay=2))
    right_col = [button(n + "Button", t, (-28, 120 - 110 * i), (170, 90), c, 28, anchor=(1, 0.5), pivot=(1, 0.5),
                        text_colour="#1b2640" if c == GOLD else "#ffffff")
                 for i, (n, t, c, _) in enumerate(right)]
    title = node("TitleBlock", rect((0, -18), (520, 130), (0.5, 1), pivot=(0.5, 1)), [], [
        node("Title", rect((0, 0), (520, 90), (0.5, 1), pivot=(0.5, 1)), [
            label("HIDEOUT", 76, TITLE, "MiddleCenter", True),
            {"type": "Outline", "effectColor": "#1b2640", "effectDistance": [3, -3]},
            {"type": "Shadow", "effectColor": "#00000066", "effectDistance": [4, -6]}]),
        node("Subtitle", rect((0, -90), (520, 36), (0.5, 1), pivot=(0.5, 1)), [
            label("hide, seek, survive", 28, "#ffffff", "MiddleCenter", True),
            {"type": "Outline", "effectColor": "#1b2640b0", "effectDistance": [2, -2]}]),
    ])
    coins = panel("CoinBar", (230, 68), [
        icon("CoinIcon", (34, 0), (46, 46), GOLD, "$", 28, anchor=(0, 0.5)),
        text_node("CoinText", "0", (-18, 0), (150, 56), 34, GOLD, "MiddleRight", True, (1, 0.5), (1, 0.5)),
    ], pos=(-28, -30), anchor=(1, 1))
    coins["components"][0]["pivot"] = [1, 1]
    mapcard = panel("MapCard", (500, 200), [
        text_node("MapLabel", "MAP", (0, -14), (300, 30), 24, MUTED, "UpperCenter", True, (0.5, 1), (0.5, 1)),
        text_node("MapName", "Loading maps...", (-36, 42), (340, 50), 38, TEXT, "MiddleCenter", True),
        button("NextMapButton", ">", (-20, 42), (72, 60), SLATE, 36, anchor=(1, 0.5), pivot=(1, 0.5)),
        button("PlayButton", "PLAY", (0, -44), (340, 92), GREEN, 44),
    ], pos=(0, 76), anchor=(0.5, 0))
    with_anim(mapcard["children"][-1]["children"][0], anim("ScaleAnim", scale=0.9))  # above the ad banner's 60 units
    mapcard["components"][0].update({"pivot": [0.5, 0]})
    fields = {
        "mapNameText": {"ref": "MapCard/MapName"},
        "coinText": {"ref": "CoinBar/CoinText"},
        "playButton": {"ref": "MapCard/PlayButton"},
        "nextMapButton": {"ref": "MapCard/NextMapButton"},
        "linkButtons": refs(*[n + "Button" for n, _, _, _ in side + right]),
        "linkScreens": [s for _, _, _, s in side + right],
        "closeOnLink": False,
        "bgAudioClip": "Audio/Music/music_home.wav",
    }
    fields["blackBG"] = {"ref": "BlackBG"}
    black = node("BlackBG", stretch(), [img("#00000000")])
    return screen("PlaceholderHomeGUI", [black, title, coins, mapcard] + left_col + right_col, 0, fields, None,
                  False, False)


SCREENS = {
    "HomeGUI": home,
}
