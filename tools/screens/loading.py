"""The loading overlay."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)


def loading():
    """The loading overlay: a component of the main scene, not a screen of the controller."""
    slots = 10
    colours = ["#ff6b6b", "#ffd93d", "#6bcBff", "#7ee787", "#c297ff", "#ff9f43", "#5eead4", "#f472b6",
               "#a3e635", "#93c5fd"]
    names = [text_node(f"Name{i}", f"Player {i + 1}", (0, -46 - 38 * (i + 1) + 38), (560, 34), 26, TEXT, "MiddleLeft",
                       True, (0.5, 1), (0.5, 1)) for i in range(slots)]
    # Plain text on the backdrop: at start-up, when the list is hidden, nothing but the bar shows.
    user = text_node("UserName", "You<color=#C1BFC0>: has joined game</color>", (0, -8), (560, 34), 26, "#5bcdff",
                     "MiddleLeft", True, (0.5, 1), (0.5, 1))
    user["active"] = False
    for n in names:
        n["active"] = False
    join = node("JoinList", rect((0, 10), (600, 450)), [], [user] + names)
    main = node("Main", stretch(), canvas_components(100), [
        node("Background", stretch(), [img("#0d1424", raycast=True)]),
        text_node("Title", "HIDEOUT", (0, -40), (700, 90), 80, TITLE, "MiddleCenter", True, (0.5, 1), (0.5, 1), True),
        join,
        node("Bar", rect((0, 60), (700, 30), (0.5, 0)), [img(INSET)], [
            node("Fill", stretch(), [img(GREEN, imageType="Filled", fillMethod="Horizontal", fillOrigin=0,
                                         fillAmount=0)])]),
        text_node("LoadingText", "Loading...", (0, 100), (400, 36), 26, MUTED, "MiddleCenter", False, (0.5, 0)),
    ])
    graphics = ["Main/Background", "Main/Title", "Main/JoinList/UserName", "Main/Bar",
                "Main/Bar/Fill", "Main/LoadingText"] + [f"Main/JoinList/Name{i}" for i in range(slots)]
    return {
        "components": [{
            "type": "LoadingGUIVesmar",
            "main": {"ref": "Main"},
            "loadingProgress": {"ref": "Main/Bar/Fill"},
            "backdrop": {"ref": "Main/Background"},
            "images": refs(*graphics),
            "playerName": refs(*[f"Main/JoinList/Name{i}" for i in range(slots)]),
            "userName": {"ref": "Main/JoinList/UserName"},
            "botNameColor": colours,
            "timeLoad": 3, "mapTimeLoad": 5, "timeFade": 0.5, "maxStartWait": 10,
        }],
        "children": [main],
    }


SCREENS = {
    "LoadingGUI": loading,
}
