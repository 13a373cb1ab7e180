"""The in-match offer popups."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)


def offer(title, message, items, video_text, sort=45):
    icons = [node(f"Item{i}", rect((-150 * (len(items) - 1) / 2 + 150 * i, 10), (130, 150)), [], [
        icon("Icon", (0, 20), (96, 96), c, g, 36),
        text_node("Name", n, (0, -56), (140, 32), 22, TEXT, bold=True)]) for i, (n, g, c) in enumerate(items)]
    body = [text_node("PopupText", message, (0, 110), (480, 40), 26, MUTED)] + icons + [
        text_node("CountDownText", "5", (260, 110), (60, 40), 30, TITLE, bold=True),
        button("VideoButton", video_text, (0, -110), (320, 82), PURPLE, 30),
        button("SkipButton", "Skip", (0, -182), (180, 48), SLATE, 22)]
    s = popup("PlainGUI", title, (640, 460), body, sort=sort, close=False, slide="Up")
    s["components"][0]["closeButton"] = {"ref": "Content/Panel/SkipButton"}
    return s


SCREENS = {
    "GameplayPopupGUI": lambda: offer("SPECIAL OFFER", "Boost your next minute!",
                                      [("Speed", ">>", "#5eead4"), ("Invisible", "?", "#c297ff"),
                                       ("Scan", "O", "#ffd93d")], "GET IT (VIDEO)"),
    "GameplayTryPopupGUI": lambda: offer("TRY THIS WEAPON", "A special gun for this match",
                                         [("Blaster", "!", ORANGE)], "TRY IT (VIDEO)"),
    "BoosterPackageGUI": lambda: offer("BOOSTER PACK", "All three boosters at once",
                                       [("Speed", ">>", "#5eead4"), ("Invisible", "?", "#c297ff"),
                                        ("Scan", "O", "#ffd93d")], "GET ALL (VIDEO)"),
}
