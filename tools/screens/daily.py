"""Daily rewards and daily quests."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)


def daily_reward():
    cells = []
    for d in range(7):
        r, c = divmod(d, 4)
        x = -330 + 220 * c if r == 0 else -220 + 220 * c
        cells.append(node(f"Day{d + 1}", rect((x, 110 - 170 * r), (200, 150)), [img(INSET, "Panel")], [
            text_node("DayText", f"DAY {d + 1}", (0, 50), (180, 34), 24, MUTED, bold=True),
            icon("Icon", (0, 2), (56, 56), GOLD, "$", 28),
            text_node("ValueText", str(100 * (d + 1)), (0, -48), (180, 34), 26, GOLD, bold=True)]))
    body = cells + [button("ClaimButton", "CLAIM", (0, -230), (280, 80), GREEN, 34)]
    return popup("PlainGUI", "DAILY REWARDS", (900, 600), body, sort=25)


def daily_quest():
    rows = []
    for i in range(4):
        y = 130 - 96 * i
        rows.append(node(f"Quest{i + 1}", rect((0, y), (680, 86)), [img(INSET, "Panel")], [
            text_node("TitleText", f"Quest {i + 1}", (-110, 16), (420, 34), 26, TEXT, "MiddleLeft", True),
            bar("Progress", (-130, -18), (380, 16), 0.25 * i, GREEN),
            text_node("ValueText", f"{i}/4", (110, -18), (80, 30), 22, MUTED),
            button("GoButton", "GO", (260, 0), (130, 62), BLUE, 28)]))
    body = rows + [
        text_node("ProgressText", "Quests done: 0/4", (-150, -250), (340, 40), 26, MUTED, "MiddleLeft"),
        button("ResetButton", "NEW QUESTS", (200, -250), (260, 70), PURPLE, 26)]
    return popup("PlainGUI", "DAILY QUESTS", (760, 600), body, sort=25)


SCREENS = {
    "DailyRewardGUI": daily_reward,
    "DailyQuestGUI": daily_quest,
}
