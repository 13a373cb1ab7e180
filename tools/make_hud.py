#!/usr/bin/env python3
"""Writes the in-match screen resources/GUI/GamePlayGUI.json and its arrow widget template
resources/Templates/GUI/TargetArrow.json, with the building blocks of tools/screens/ui.py.

Layout (1280x720 reference, scaled by height, so 4:3 to 21:9 only changes the width): the map in
the top-left corner with the allies' names under it; team bar, clock and objective at the top
centre; pause at the top right; health and magazine at the bottom centre; the joystick takes the
left half, the look area the right half with the fire button; jump, reload and the skill column
sit under the right thumb."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from screens import ui as ms  # noqa: E402  (the shared building blocks of the screen templates)
node, rect, img, label, text_node, stretch, darker = ms.node, ms.rect, ms.img, ms.label, ms.text_node, ms.stretch, ms.darker
TEXT, GOLD, GREEN, RED, BLUE, PURPLE, ORANGE, SLATE, PANEL, PANEL_EDGE, INSET = (
    ms.TEXT, ms.GOLD, ms.GREEN, ms.RED, ms.BLUE, ms.PURPLE, ms.ORANGE, ms.SLATE, ms.PANEL, ms.PANEL_EDGE, ms.INSET)

GUI_DIR = os.path.join(HERE, "..", "resources", "GUI")
TEMPLATE_DIR = os.path.join(HERE, "..", "resources", "Templates", "GUI")
BOTTOM_RIGHT, BOTTOM_LEFT, TOP_LEFT, TOP_RIGHT = (1, 0), (0, 0), (0, 1), (1, 1)
TOP, BOTTOM, CENTRE = (0.5, 1), (0.5, 0), (0.5, 0.5)
MAX_ALLIES = 8  # names listed under the map; the largest NumOfAlly of the catalogue is 7
# Bars and tracks on the rounded button sprite keep round ends at any length (nine-sliced).
ROUNDED = {"imageType": 1, "sliceBorder": [24, 24, 24, 24], "pixelsPerUnitMultiplier": 2}
MAX_SEEKER_AVATARS = 12
PATH = "GamePlayGUI"  # refs are from the screen's root


def ref(path):
    return {"ref": path}


def shadowed(name, text, pos, size, font, colour=TEXT, align="MiddleCenter", anchor=CENTRE, pivot=(0.5, 0.5),
             bold=True, active=True):
    n = text_node(name, text, pos, size, font, colour, align, bold, anchor, pivot, shadow=True)
    if not active:
        n["active"] = False
    return n


def ring(path, size, colour="#0b1020c8"):
    """The cooldown overlay of a round button: a dark disc, a radial fill and the seconds left."""
    return node("Ring", rect((0, 0), (0, 0), (0, 0), (1, 1)), [], [
        node("Shade", stretch(), [img(colour, "Circle")]),
        node("Progress", stretch(), [img("#ffffff90", "Circle", imageType=3, fillMethod=4, fillOrigin=2, fillAmount=1,
                                         fillClockwise=False)]),
        node("Seconds", stretch(), [label("", int(size * 0.34), "#ffffff", bold=True),
                                    {"type": "Timer", "timerType": 2}]),
    ], active=False)


def skill_button(name, glyph, pos, size, colour, anchor=BOTTOM_RIGHT, caption=None, use_ads=False, log=""):
    path = f"{name}"
    kids = [node("Face", stretch(), [img(colour, "Circle", raycast=True)]),
            text_node("Glyph", glyph, (0, 4 if caption else 0), (size, size * 0.5), int(size * 0.3), "#ffffff", bold=True)]
    if caption:
        kids.append(text_node("Caption", caption, (0, -size * 0.28), (size, 20), 15, "#ffffffd0", bold=True))
    kids.append(ring(path, size))
    caller = {"type": "SkillCallerVesmar", "reloadGroup": ref(f"@/Ring"), "reloadProgress": ref(f"@/Ring/Progress"),
              "timer": ref(f"@/Ring/Seconds"), "useAds": use_ads, "skillLogEventString": log}
    return node(name, rect(pos, (size, size), anchor), [
        img("#00000000", raycast=True),  # the button's hit area
        {"type": "Button"},
        {"type": "ButtonScale"},
        caller,
    ], kids)


def fix_refs(tree, here=None):
    """Resolves "@/..." refs against the object that holds them (paths from the root, which is "")."""
    here = "" if here is None else here
    for c in tree.get("components", []):
        for k, v in list(c.items()):
            if isinstance(v, dict) and isinstance(v.get("ref"), str) and v["ref"].startswith("@/"):
                c[k] = {"ref": (here + v["ref"][1:]).lstrip("/")}
    for child in tree.get("children", []):
        fix_refs(child, child["name"] if not here else here + "/" + child["name"])
    return tree


def minimap():
    return node("Minimap", rect((16, -16), (212, 212), TOP_LEFT, pivot=(0, 1)), [
        img("#0d1322e8", "Button"), {"type": "Outline", "effectColor": PANEL_EDGE, "effectDistance": [2, -2]}], [
        node("View", rect((0, 0), (200, 200)), [
            {"type": "MinimapView", "color": "#ffffff", "raycastTarget": False, "range": 34, "iconSize": 13}], [
            node("Icons", stretch(), [{"type": "MinimapIconLayer", "color": "#ffffff", "raycastTarget": False,
                                       "view": ref("Minimap/View")}])])])


def allies():
    labels = [shadowed(f"Name{i}", "", (0, -i * 28), (210, 26), 20, TEXT, "MiddleLeft", TOP_LEFT, (0, 1))
              for i in range(MAX_ALLIES)]
    return node("Allies", rect((22, -238), (210, 28 * MAX_ALLIES), TOP_LEFT, pivot=(0, 1)), [], labels)


def status_bar():
    avatars = []
    step = 38
    start = -(MAX_SEEKER_AVATARS - 1) * step / 2
    for i in range(MAX_SEEKER_AVATARS):
        avatars.append(node(f"Seeker{i}", rect((start + i * step, 0), (34, 34)), [img("#ffffff", "Circle")],
                            active=False))
    bar = node("Bar", rect((0, -14), (460, 30), TOP, pivot=(0.5, 1)), [img(RED, "Button", **ROUNDED)], [
        node("Fill", stretch(), [img(GREEN, "Button", imageType=3, fillMethod=0, fillOrigin=0, fillAmount=0.5, sliceBorder=[24, 24, 24, 24], pixelsPerUnitMultiplier=2)]),
        shadowed("Hiders", "0", (12, 0), (120, 28), 22, "#ffffff", "MiddleLeft", (0, 0.5), (0, 0.5)),
        shadowed("Seekers", "0", (-12, 0), (120, 28), 22, "#ffffff", "MiddleRight", (1, 0.5), (1, 0.5)),
        text_node("Vs", "HIDERS  vs  SEEKERS", (0, 0), (300, 26), 15, "#ffffffc0", bold=True),
    ])
    holder = node("StatusBar", rect((0, 0), (0, 0), (0, 0), (1, 1)), [
        {"type": "GameStatusBarVesmar", "progressBar": ref("StatusBar/Bar/Fill"), "timeDoProgress": 0.2,
         "seekerAvatarImages": [ref(f"StatusBar/Avatars/Seeker{i}") for i in range(MAX_SEEKER_AVATARS)],
         "numOfSeekerText": ref("StatusBar/Bar/Seekers"), "numOfHiderText": ref("StatusBar/Bar/Hiders")}],
        [bar, node("Avatars", rect((0, -68), (MAX_SEEKER_AVATARS * step, 36), TOP, pivot=(0.5, 0.5)), [], avatars)])
    return holder


def top_centre():
    return [
        shadowed("Clock", "0", (0, -92), (200, 36), 30, "#ffffff", anchor=TOP, pivot=(0.5, 1)),
        shadowed("Mission", "Defeat all to win", (0, -128), (560, 30), 24, GOLD, anchor=TOP, pivot=(0.5, 1)),
        shadowed("MissionCount", "0/0", (0, -158), (200, 30), 26, "#ffffff", anchor=TOP, pivot=(0.5, 1), active=False),
        shadowed("Timer", "", (0, -190), (200, 30), 24, "#ffffff", anchor=TOP, pivot=(0.5, 1), active=False),
        node("Boss", rect((0, 0), (0, 0), (0, 0), (1, 1)), [
            {"type": "BossHPBarVesmar", "progressBar": ref("Boss/Bar/Fill"), "timeDoProgress": 0.2,
             "barGroup": ref("Boss/Bar")}], [
            node("Bar", rect((0, -196), (520, 26), TOP, pivot=(0.5, 1)), [img(INSET, "Button", **ROUNDED)], [
                node("Fill", stretch(), [img(PURPLE, "Button", imageType=3, fillMethod=0, fillOrigin=0, fillAmount=1, sliceBorder=[24, 24, 24, 24], pixelsPerUnitMultiplier=2)]),
                text_node("Label", "BOSS", (0, 0), (200, 24), 18, "#ffffff", bold=True)], active=False)]),
    ]


def bottom_centre():
    # Stacked left of the centre, so the right thumb's cluster never meets them, even at 4:3.
    # The bottom 60 units of the centre stay free for the ad banner.
    health = node("Health", rect((-80, 110), (300, 30), BOTTOM, pivot=(0.5, 0)), [img(INSET, "Button", **ROUNDED)], [
        node("Fill", stretch(), [img(GREEN, "Button", imageType=3, fillMethod=0, fillOrigin=0, fillAmount=1, sliceBorder=[24, 24, 24, 24], pixelsPerUnitMultiplier=2)]),
        shadowed("Value", "100", (0, 0), (200, 28), 22, "#ffffff"),
        node("Heart", rect((-18, 0), (36, 36), (0, 0.5)), [img(RED, "Circle")], [
            text_node("Glyph", "+", (0, 1), (36, 36), 28, "#ffffff", bold=True)]),
    ])
    bullets = node("Magazine", rect((-80, 70), (300, 30), BOTTOM, pivot=(0.5, 0)), [img(INSET, "Button", **ROUNDED)], [
        node("Fill", stretch(), [img(ORANGE, "Button", imageType=3, fillMethod=0, fillOrigin=0, fillAmount=1, sliceBorder=[24, 24, 24, 24], pixelsPerUnitMultiplier=2)]),
        shadowed("Value", "0/0", (0, 0), (200, 28), 22, "#ffffff"),
    ])
    return [health, bullets]


def touch_regions():
    left = node("MoveArea", rect((0, 0), (0, 0), (0, 0), (0.5, 1)), [
        {"type": "NewJoystickControllerVesmar", "rect": ref("MoveArea"), "pad": ref("MoveArea/Pad"),
         "thumb": ref("MoveArea/Pad/Thumb")}], [
        node("Pad", rect((190, 190), (220, 220), BOTTOM_LEFT), [img("#ffffff30", "Circle")], [
            node("Thumb", rect((0, 0), (96, 96)), [img("#ffffffa0", "Circle")])])])
    right = node("LookArea", rect((0, 0), (0, 0), (0.5, 0), (1, 1)), [
        {"type": "DragControllerVesmar", "rect": ref("LookArea"), "checkScreenRes": [1280, 720],
         "thumb": ref("LookArea/Fire")}], [
        node("Fire", rect((-250, 230), (140, 140), BOTTOM_RIGHT), [img(RED, "Circle")], [
            text_node("Glyph", "FIRE", (0, 0), (140, 40), 28, "#ffffff", bold=True)])])
    return [left, right]


def right_cluster():
    jump = node("Jump", rect((-90, 130), (124, 124), BOTTOM_RIGHT), [
        img(BLUE, "Circle", raycast=True), {"type": "EventTrigger"}, {"type": "EventTriggerScaleEffectVesmar"}], [
        node("Fuel", rect((0, 0), (112, 112)), [img("#ffffff70", "Circle", imageType=3, fillMethod=1, fillOrigin=0,
                                                    fillAmount=1, raycastTarget=False)]),
        text_node("Glyph", "JUMP", (0, 0), (124, 40), 24, "#ffffff", bold=True)])
    hider_only = node("HiderControls", rect((0, 0), (0, 0), (0, 0), (1, 1)), [], [
        # Reload and jump stand above the bottom 60 units: a tablet's banner spans nearly the whole width.
        skill_button("Reload", "R", (-236, 112), 96, SLATE, caption="RELOAD"),
        skill_button("AddBullet", "+10", (-70, 538), 84, ORANGE, caption="AMMO", use_ads=True, log="add_bullet"),
    ])
    skills = [
        skill_button("Scan", "◎", (-70, 250), 84, PURPLE, caption="SCAN", use_ads=True, log="scan"),
        skill_button("Invisible", "◐", (-70, 346), 84, SLATE, caption="HIDE", use_ads=True, log="invisible"),
        skill_button("Speed", "»", (-70, 442), 84, GREEN, caption="SPEED", use_ads=True, log="speed"),
    ]
    return [jump, hider_only] + skills


def centre_rings():
    fake = skill_button("FakeReload", "", (0, -70), 76, "#00000000", anchor=CENTRE)
    fake["components"][1]["raycastTarget"] = False
    fake["active"] = False
    ads = skill_button("SpecialHold", "", (0, -120), 110, "#00000060", anchor=CENTRE, caption="TAKING")
    ads["components"][1]["raycastTarget"] = False
    ads["active"] = False
    cross = node("Crosshair", rect((0, 0), (14, 14)), [img("#ffffffd0", "Circle")])
    return [cross, fake, ads]


def arrow_widget(name="Arrow"):
    return node(name, rect((0, 0), (10, 10)), [{"type": "TargetArrowControllerVesmar", "targetArrow": ref(f"@/Pivot"),
                                               "arrowRotateSpeed": 540}], [
        node("Pivot", rect((0, 0), (10, 10)), [], [
            text_node("Head", "▼", (0, -300), (56, 56), 48, RED, bold=True)], active=False)], active=False)


def hint_hands():
    def hand(name, start, end, anchor, total):
        return node(name, rect(start, (64, 64), anchor), [
            img("#ffffffd8", "Circle"),
            {"type": "HintHandControllerVesmar", "startPos": list(start), "endPos": list(end),
             "rectTrans": ref(f"Hints/{name}"), "moveTime": 0.6, "totalShowTime": total, "isTimeScale": True}], [
            text_node("Glyph", "TAP", (0, 0), (64, 30), 18, "#1b2640", bold=True)], active=False)
    return node("Hints", stretch(), [], [
        hand("AfterReload", (-236, 196), (-236, 166), BOTTOM_RIGHT, 3),
        hand("Idle", (190, 320), (260, 260), BOTTOM_LEFT, 5),
    ])


def bobbing(n):
    return ms.with_anim(n, ms.anim("UpDownAnimation", distance=6, timeDo=0.7))


def tutorial():
    page = node("HiderPage", stretch(), [], [
        shadowed("Goal", "Find weapons and defeat every seeker", (0, -230), (900, 44), 34, GOLD, anchor=TOP,
                 pivot=(0.5, 1)),
    ], active=False)
    return node("Tutorial", stretch(), [], [
        # Beyond the safe area too: the dim covers the notch's margins.
        node("Dim", rect((0, 0), (600, 600), (0, 0), (1, 1)), [img("#05081290")]),
        node("Hole", rect((0, 0), (0, -150), (0, 0), (1, 1), pivot=(0.5, 0)), [
            {"type": "TutorialHoleControllerVesmar", "color": "#00000000", "raycastTarget": True, "isActive": True}]),
        bobbing(shadowed("MoveHint", "Drag here to move", (230, 340), (420, 44), 30, "#ffffff", anchor=BOTTOM_LEFT)),
        bobbing(shadowed("LookHint", "Drag here to look, tap FIRE to shoot", (-330, 360), (560, 44), 30, "#ffffff",
                         anchor=BOTTOM_RIGHT)),
        page,
    ], active=False)


def sandbox():
    # A column at the right edge, where the skill buttons stand during a fight (they are hidden
    # while seekers are placed); the fire, jump and reload buttons keep their places.
    def btn(name, text, y, colour):
        return ms.button(name, text, (-100, y), (160, 58), colour, 24, anchor=BOTTOM_RIGHT)
    tips = [shadowed(f"Tip{i}", t, (0, -190), (760, 40), 28, GOLD, anchor=TOP, pivot=(0.5, 1), active=False)
            for i, t in enumerate(["Tap the ground to choose a spot", "Press SPAWN to place a seeker",
                                   "Press START to fight them all"])]
    return node("Sandbox", stretch(), [], [
        btn("Spawn", "SPAWN", 454, GREEN), btn("Change", "CHANGE", 386, BLUE), btn("Delete", "DELETE", 318, RED),
        btn("Start", "START", 250, ORANGE)] + tips, active=False)


def countdown():
    return node("CountDown", stretch(), [{"type": "StartGameCountDownVesmar", "countDownText": ref("CountDown/Value")}], [
        shadowed("Value", "3", (0, 40), (300, 200), 160, "#ffffff")])


def pause():
    b = ms.button("Pause", "II", (-16, -16), (72, 72), SLATE, 32, anchor=TOP_RIGHT, pivot=(1, 1))
    return b


def screen():
    children = touch_regions() + [node("Arrows", stretch(), [], [arrow_widget(f"Arrow{i}") for i in range(4)])]
    children += centre_rings() + [minimap(), allies(), status_bar()] + top_centre() + bottom_centre()
    children += right_cluster() + [pause(), hint_hands(), sandbox(), tutorial(), countdown()]
    gui = {
        "type": "GamePlayGUIVesmar",
        "scanSkillCaller": ref("Scan"), "invisibleSkillCaller": ref("Invisible"), "speedSkillCaller": ref("Speed"),
        "addBulletSkillCaller": ref("HiderControls/AddBullet"), "reloadSkillCaller": ref("HiderControls/Reload"),
        "fakeReloadSkillCaller": ref("FakeReload"), "adsSkillCaller": ref("SpecialHold"),
        "jumpButton": ref("Jump"), "jumpFill": ref("Jump/Fuel"), "pauseButton": ref("Pause"),
        "hunterExtraGroup": ref("HiderControls"), "bulletGroup": ref("Magazine"),
        "bulletText": ref("Magazine/Value"), "bulletBarFill": ref("Magazine/Fill"),
        "hpText": ref("Health/Value"), "hpBarFill": ref("Health/Fill"),
        "gameplayTimeText": ref("Clock"), "timerText": ref("Timer"), "missionText": ref("Mission"),
        "extraMissionText": ref("MissionCount"), "statusBar": ref("StatusBar"),
        "botNameText": [ref(f"Allies/Name{i}") for i in range(MAX_ALLIES)],
        "aliveColor": "#eef2fa", "dieColor": "#e5484d",
        "targetArrows": [ref(f"Arrows/Arrow{i}") for i in range(4)], "arrowParent": ref("Arrows"),
        "arrowTemplate": "Templates/GUI/TargetArrow",
        "hintHands": [ref("Hints/AfterReload"), ref("Hints/Idle")],
        "tutorialGroup": ref("Tutorial"), "tutorialHunterGroup": ref("Tutorial/HiderPage"),
        "sandboxModeGroup": ref("Sandbox"), "spawnButton": ref("Sandbox/Spawn"),
        "changeSpawnButton": ref("Sandbox/Change"), "deleteButton": ref("Sandbox/Delete"),
        "startPlayButton": ref("Sandbox/Start"),
        "sandboxTutorialGroups": [ref(f"Sandbox/Tip{i}") for i in range(3)],
        "fightControls": [ref("Scan"), ref("Invisible"), ref("Speed")],
        "startGameCountDown": ref("CountDown"), "minimapView": ref("Minimap/View"), "bossHPBar": ref("Boss"),
    }
    root = {
        "name": "GamePlayGUI", "active": False,
        "components": [
            gui,
            *ms.canvas_components(0),
            {"type": "InputSystemControllerVesmar", "leftScreenInput": ref("MoveArea"),
             "rightScreenInput": ref("LookArea")},
            {"type": "DesktopInputVesmar", "mouseLookScale": 1},
        ],
        "children": children,
    }
    # Everything a thumb or an eye needs stays clear of a notch; the arrows, the centre rings and
    # the count-down belong to the whole view.
    return ms.in_safe_area(fix_refs(root), lambda c: c["name"] not in WHOLE_VIEW)


WHOLE_VIEW = {"Arrows", "Crosshair", "FakeReload", "SpecialHold", "CountDown"}


def main():
    os.makedirs(GUI_DIR, exist_ok=True)
    os.makedirs(TEMPLATE_DIR, exist_ok=True)
    with open(os.path.join(GUI_DIR, "GamePlayGUI.json"), "w") as f:
        json.dump(screen(), f, indent=1)
        f.write("\n")
    arrow = fix_refs(arrow_widget("TargetArrow"))
    arrow.pop("active", None)
    with open(os.path.join(TEMPLATE_DIR, "TargetArrow.json"), "w") as f:
        json.dump(arrow, f, indent=1)
        f.write("\n")
    print("wrote resources/GUI/GamePlayGUI.json and resources/Templates/GUI/TargetArrow.json")


if __name__ == "__main__":
    main()
