"""The sandbox look picker."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)


def sandbox_select():
    cells = [node(f"Seeker{i + 1}", rect((-255 + 170 * i, 0), (150, 170)), [img(RED, "Panel", raycast=True)], [
        icon("Face", (0, 20), (90, 90), "#f2e6d8", "?", 40),
        text_node("Name", f"Seeker {i + 1}", (0, -62), (150, 32), 22, "#ffffff", bold=True)]) for i in range(4)]
    body = [text_node("Hint", "Pick a seeker, then tap the ground to place it.", (0, 118), (680, 36), 24, MUTED)] + \
        cells + [button("AddButton", "+ ADD", (-130, -160), (220, 76), GREEN, 30),
                 button("RemoveButton", "- REMOVE", (130, -160), (220, 76), RED, 30)]
    return popup("PlainGUI", "PLACE A SEEKER", (760, 480), body, sort=30)


SCREENS = {
    "SandboxSelectGUI": sandbox_select,
}
