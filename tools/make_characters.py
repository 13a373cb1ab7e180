#!/usr/bin/env python3
"""Writes the character content: the human and seeker models (full body and first-person arms),
projectiles, hit effects, pets, and their animation sets.

    tools/make_characters.py            # writes into resources/
    tools/make_characters.py --check    # exits 1 when a written file would change

Models are built from primitives. The human carries one skin group per skin record and one hat
group per hat record (SkinTurnOnId 0..N-1), one held-weapon renderer per weapon (TurnOnItemId =
weapon id), and, on its arm model, one gun holder per gun type with the gun objects named by the
weapon IDs.
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")

OBSTACLE, SEEKER, ITEM = 8, 7, 9

SKIN_TONE = [0.96, 0.8, 0.66, 1]
SHOE = [0.16, 0.14, 0.13, 1]
EYE = [0.1, 0.1, 0.12, 1]

# The shop's palette (the icons of tools/make_pictures.py show the same looks).
NAVY = [0.12, 0.15, 0.27, 1]
WHITE = [0.97, 0.97, 0.99, 1]
CREAM = [1.0, 0.95, 0.84, 1]
TEAL = [0.18, 0.77, 0.71, 1]
YELLOW = [1.0, 0.75, 0.25, 1]
GOLD = [0.98, 0.66, 0.12, 1]
CORAL = [1.0, 0.42, 0.42, 1]
RED = [0.9, 0.2, 0.25, 1]
PURPLE = [0.56, 0.49, 1.0, 1]
GREEN = [0.48, 0.83, 0.54, 1]
LIME = [0.7, 0.88, 0.3, 1]
BLUE = [0.31, 0.66, 1.0, 1]
PINK = [1.0, 0.56, 0.82, 1]
ORANGE = [1.0, 0.62, 0.26, 1]
GREY = [0.62, 0.66, 0.74, 1]
STEELC = [0.42, 0.46, 0.55, 1]
BROWN = [0.55, 0.36, 0.22, 1]
BLACK = [0.05, 0.05, 0.08, 1]


def shade(c, k):
    """Lighter towards white for k > 0, darker for k < 0."""
    if k >= 0:
        return [round(x + (1 - x) * k, 3) for x in c[:3]] + [1]
    return [round(x * (1 + k), 3) for x in c[:3]] + [1]


# Skins by SkinTurnOnId (the Skin list's order): outfit, accent (belt and stripes), pattern.
SKIN_LOOKS = [
    ("Casual", BLUE, None, "stripes0"), ("Sporty", RED, WHITE, None), ("Forest", GREEN, BROWN, None),
    ("Sunny", YELLOW, ORANGE, None), ("Ocean", TEAL, WHITE, "stripes"), ("Berry", PURPLE, PINK, None),
    ("Coral", CORAL, CREAM, "dots"), ("Night", NAVY, BLUE, None), ("Candy", PINK, WHITE, "stripes"),
    ("Ember", ORANGE, RED, "dots"), ("Frost", WHITE, BLUE, None), ("Steel", STEELC, GREY, "stripes"),
    ("Royal", PURPLE, GOLD, None), ("Lime", LIME, GREEN, "dots"), ("Shadow", BLACK, PURPLE, None),
    ("Golden", GOLD, CREAM, "stripes"),
]
# (shirt, trousers) by SkinTurnOnId.
SKINS = [(outfit, shade(outfit, -0.55)) for _, outfit, _, _ in SKIN_LOOKS]

# Weapons in weapon-list order (id = position): (ID, gunType, held model parts).
# A part: (mesh, local position, scale, colour). The first part is the full body's held renderer.
# Guns lie along +z (the way the arm points), blades and bats along +y (up from the fist); a
# cylinder's own axis is y, so a cylinder gun is turned to lie along z.
DARK = [0.18, 0.18, 0.2, 1]
STEEL = [0.62, 0.64, 0.68, 1]
WOOD = [0.55, 0.36, 0.2, 1]
WEAPONS = [
    ("Pistol", "Pistol", [("box", [0, 0.02, 0.1], [0.06, 0.1, 0.22], DARK)]),
    ("Bat", "Melee", [("cylinder", [0, 0.38, 0.02], [0.07, 0.4, 0.07], WOOD)]),
    ("Revolver", "Pistol", [("box", [0, 0.02, 0.12], [0.07, 0.1, 0.26], STEEL)]),
    ("SMG", "Pistol", [("box", [0, 0.0, 0.12], [0.08, 0.16, 0.3], DARK)]),
    ("Rifle", "Rifle", [("box", [0, 0.02, 0.3], [0.07, 0.12, 0.75], [0.3, 0.25, 0.2, 1])]),
    ("Sniper", "Rifle", [("box", [0, 0.02, 0.4], [0.06, 0.1, 1.0], [0.22, 0.3, 0.22, 1])]),
    ("Shotgun", "Rifle", [("box", [0, 0.02, 0.3], [0.09, 0.12, 0.7], WOOD)]),
    ("Bow", "Bow", [("box", [0, 0.05, 0.12], [0.04, 0.9, 0.06], WOOD)]),
    ("Katana", "Melee", [("box", [0, 0.48, 0.02], [0.03, 0.85, 0.06], [0.85, 0.87, 0.9, 1])]),
    ("Minigun", "Heavy", [("cylinder", [0, 0.0, 0.35], [0.18, 0.4, 0.18], DARK)]),
    ("Bazooka", "Heavy", [("cylinder", [0, 0.08, 0.3], [0.16, 0.55, 0.16], [0.3, 0.45, 0.25, 1])]),
    ("Laser", "Heavy", [("box", [0, 0.02, 0.3], [0.1, 0.14, 0.6], [0.2, 0.85, 0.95, 1])]),
]
GUN_TYPES = ["Melee", "Pistol", "Rifle", "Bow", "Heavy"]


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, layer=None,
        tag=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if layer is not None:
        o["layer"] = layer
    if tag is not None:
        o["tag"] = tag
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


def mesh(name, kind, position, scale, color, rotation=None, active=None):
    return obj(name, position, rotation, scale, [{"type": "MeshRenderer", "mesh": kind, "color": color}],
               active=active)


def ref(path):
    return {"ref": path}


# Hats by SkinTurnOnId (the Hat list's order), as parts on the head pivot (head centre at the
# origin, head radius 0.16). Cones are stacked cylinders.
def cone(base_y, height, radius, colour, tiers=4):
    parts = []
    for t in range(tiers):
        r = radius * (1 - t / tiers)
        parts.append(("cylinder", [0, base_y + height * (t + 0.5) / tiers, 0], [2 * r, height / tiers / 2, 2 * r], colour))
    return parts


HATS = ["Cap", "Beanie", "Cowboy", "Party", "TopHat", "Beret", "Helmet", "Chef", "Viking", "Wizard", "Crown", "Halo"]


def hat_parts(i):
    name = HATS[i]
    if name == "Cap":
        return [("sphere", [0, 0.09, 0], [0.34, 0.2, 0.34], RED), ("box", [0, 0.08, 0.17], [0.26, 0.02, 0.16], shade(RED, -0.25))]
    if name == "Beanie":
        return [("sphere", [0, 0.09, 0], [0.35, 0.26, 0.35], TEAL), ("cylinder", [0, 0.05, 0], [0.35, 0.03, 0.35], shade(TEAL, -0.25)),
                ("sphere", [0, 0.24, 0], [0.09, 0.09, 0.09], WHITE)]
    if name == "Cowboy":
        return [("cylinder", [0, 0.12, 0], [0.6, 0.015, 0.6], BROWN), ("cylinder", [0, 0.2, 0], [0.28, 0.09, 0.28], shade(BROWN, 0.1)),
                ("cylinder", [0, 0.15, 0], [0.29, 0.02, 0.29], shade(BROWN, -0.4))]
    if name == "Party":
        return cone(0.12, 0.3, 0.12, PINK) + [("cylinder", [0, 0.2, 0], [0.19, 0.015, 0.19], YELLOW),
                                              ("sphere", [0, 0.44, 0], [0.07, 0.07, 0.07], TEAL)]
    if name == "TopHat":
        return [("cylinder", [0, 0.25, 0], [0.26, 0.16, 0.26], BLACK), ("cylinder", [0, 0.14, 0], [0.27, 0.025, 0.27], RED),
                ("cylinder", [0, 0.12, 0], [0.44, 0.012, 0.44], BLACK)]
    if name == "Beret":
        return [("sphere", [-0.02, 0.13, 0], [0.38, 0.1, 0.36], CORAL), ("sphere", [0, 0.18, 0], [0.04, 0.04, 0.04], shade(CORAL, -0.3))]
    if name == "Helmet":
        return [("sphere", [0, 0.07, 0], [0.37, 0.3, 0.37], YELLOW), ("cylinder", [0, 0.05, 0], [0.4, 0.02, 0.4], shade(YELLOW, -0.2)),
                ("box", [0, 0.2, 0], [0.04, 0.05, 0.3], shade(YELLOW, -0.2))]
    if name == "Chef":
        return [("cylinder", [0, 0.2, 0], [0.26, 0.1, 0.26], WHITE), ("sphere", [0, 0.34, 0], [0.36, 0.16, 0.36], WHITE),
                ("cylinder", [0, 0.12, 0], [0.27, 0.02, 0.27], GREY)]
    if name == "Viking":
        return [("sphere", [0, 0.07, 0], [0.36, 0.28, 0.36], STEELC), ("cylinder", [0, 0.06, 0], [0.37, 0.02, 0.37], shade(STEELC, -0.3)),
                ("box", [-0.2, 0.16, 0], [0.05, 0.16, 0.05], CREAM), ("box", [0.2, 0.16, 0], [0.05, 0.16, 0.05], CREAM)]
    if name == "Wizard":
        return cone(0.12, 0.4, 0.15, PURPLE, tiers=5) + [("cylinder", [0, 0.12, 0], [0.46, 0.015, 0.46], shade(PURPLE, -0.2)),
                                                         ("box", [0.0, 0.25, 0.12], [0.05, 0.05, 0.01], YELLOW)]
    if name == "Crown":
        return [("cylinder", [0, 0.17, 0], [0.28, 0.06, 0.28], GOLD)] + [
            ("box", [0.11 * dx, 0.25, 0.11 * dz], [0.05, 0.08, 0.05], GOLD) for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1))] + [
            ("sphere", [0, 0.17, 0.14], [0.04, 0.04, 0.02], RED)]
    return [("cylinder", [0, 0.32, 0], [0.34, 0.012, 0.34], YELLOW), ("cylinder", [0, 0.32, 0], [0.22, 0.014, 0.22], shade(YELLOW, 0.5))]


def human_body():
    skins, hats = [], []

    def skin_part(base, kind, position, scale, which):
        group = []
        parts = []
        for i, colours in enumerate(SKINS):
            name = f"{base}_{i}"
            parts.append(mesh(name, kind, position, scale, colours[which]))
            group.append(name)
        return parts, group

    shirt, g_shirt = skin_part("Shirt", "box", [0, 0.3, 0], [0.46, 0.55, 0.26], 0)
    sleeve_l, g_sl = skin_part("Sleeve", "box", [0, -0.14, 0], [0.15, 0.3, 0.15], 0)
    sleeve_r, g_sr = skin_part("Sleeve", "box", [0, -0.14, 0], [0.15, 0.3, 0.15], 0)
    pants_l, g_pl = skin_part("Trousers", "box", [0, -0.42, 0], [0.19, 0.84, 0.21], 1)
    pants_r, g_pr = skin_part("Trousers", "box", [0, -0.42, 0], [0.19, 0.84, 0.21], 1)
    # Accents: a belt, and bands across the shirt for the striped outfits.
    for i, (_, outfit, accent, pattern) in enumerate(SKIN_LOOKS):
        band = accent or shade(outfit, -0.3)
        shirt.append(mesh(f"Belt_{i}", "box", [0, 0.06, 0], [0.47, 0.06, 0.27], band))
        extra = [ref(f"Hips/Torso/Belt_{i}")]
        if pattern in ("stripes", "stripes0"):
            for k, y in enumerate((0.3, 0.44)):
                shirt.append(mesh(f"Stripe_{i}_{k}", "box", [0, y, 0], [0.47, 0.04, 0.27], shade(band, 0.1)))
                extra.append(ref(f"Hips/Torso/Stripe_{i}_{k}"))
        if pattern == "dots":
            shirt.append(mesh(f"Badge_{i}", "sphere", [0.1, 0.42, 0.13], [0.08, 0.08, 0.02], WHITE))
            extra.append(ref(f"Hips/Torso/Badge_{i}"))
        skins.append([ref(f"Hips/Torso/Shirt_{i}"), ref(f"Hips/Torso/ArmL/Sleeve_{i}"),
                      ref(f"Hips/Torso/ArmR/Sleeve_{i}"), ref(f"Hips/LegL/Trousers_{i}"),
                      ref(f"Hips/LegR/Trousers_{i}")] + extra)

    hat_objs = []
    for i in range(len(HATS)):
        group = []
        for k, (kind, pos, scale, colour) in enumerate(hat_parts(i)):
            name = f"Hat_{i}_{k}"
            hat_objs.append(mesh(name, kind, pos, scale, colour))
            group.append(ref(f"Hips/Torso/Head/{name}"))
        hats.append(group)

    held = []
    for wid, (name, gtype, parts) in enumerate(WEAPONS):
        kind, pos, scale, colour = parts[0]
        rot = [90, 0, 0] if kind == "cylinder" and gtype != "Melee" else None
        held.append(mesh("Held" + name, kind, pos, scale, colour, rotation=rot))

    head = obj("Head", [0, 0.72, 0], children=[
        mesh("Face", "sphere", [0, 0, 0], [0.32, 0.34, 0.32], SKIN_TONE),
        mesh("EyeL", "box", [-0.07, 0.03, 0.155], [0.045, 0.06, 0.02], EYE),
        mesh("EyeR", "box", [0.07, 0.03, 0.155], [0.045, 0.06, 0.02], EYE),
        mesh("Hair", "sphere", [0, 0.07, -0.03], [0.33, 0.22, 0.31], [0.3, 0.2, 0.12, 1]),
    ] + hat_objs)
    # The grip turns the hand's frame so that +z runs along the arm, away from the shoulder.
    grip = obj("Grip", [0, 0, 0], rotation=[90, 0, 0], children=held + [
        obj("MuzzleFlash", [0, 0.02, 0.5], components=[{
            "type": "ParticleSystem", "burst": 8, "lifetime": 0.12, "speed": 1.5, "spread": 0.5, "size": 0.12,
            "gravity": 0, "startColor": [1, 0.85, 0.4, 1], "endColor": [1, 0.5, 0.1, 0], "additive": True}])])
    hand_r = obj("HandR", [0, -0.36, 0.04], children=[
        mesh("PalmR", "sphere", [0, 0, 0], [0.11, 0.11, 0.11], SKIN_TONE), grip])
    arm_r = obj("ArmR", [0.31, 0.55, 0], children=sleeve_r + [
        mesh("ForearmR", "box", [0, -0.3, 0], [0.12, 0.14, 0.12], SKIN_TONE), hand_r])
    arm_l = obj("ArmL", [-0.31, 0.55, 0], children=sleeve_l + [
        mesh("ForearmL", "box", [0, -0.3, 0], [0.12, 0.14, 0.12], SKIN_TONE),
        mesh("PalmL", "sphere", [0, -0.36, 0.04], [0.11, 0.11, 0.11], SKIN_TONE)])
    torso = obj("Torso", [0, 0.02, 0], children=shirt + [head, arm_l, arm_r])
    leg_l = obj("LegL", [-0.12, 0, 0], children=pants_l + [mesh("ShoeL", "box", [0, -0.86, 0.05], [0.2, 0.1, 0.3], SHOE)])
    leg_r = obj("LegR", [0.12, 0, 0], children=pants_r + [mesh("ShoeR", "box", [0, -0.86, 0.05], [0.2, 0.1, 0.3], SHOE)])
    hips = obj("Hips", [0, 0.92, 0], components=[
        {"type": "BoxCollider", "size": [0.5, 1.6, 0.3], "center": [0, 0.25, 0]},
        {"type": "Rigidbody", "mass": 3, "isKinematic": True, "useGravity": False, "detectCollisions": False},
    ], children=[torso, leg_l, leg_r])

    attackers = [
        obj("Melee", [0, 1.1, 0.1], components=[{"type": "ConeAttackerVesmar", "catchAngle": 35, "numOfRay": 6}]),
        # The muzzle hangs from the model root: weapon records give its place in the model's frame.
        obj("Gun", [0, 1.35, 0.2], components=[{"type": "GunAttackerVesmar", "bullet": "Templates/Weapons/Bullet",
                                               "shootPosition": ref("Muzzle")}], active=False),
        obj("Muzzle", [0.3, 1.35, 0.6]),
        obj("Bow", [0, 1.4, 0.2], components=[{"type": "RangedAttackerVesmar", "arrow": "Templates/Weapons/Arrow",
                                              "shootForce": 0.12, "shootPosition": ref("Bow/Nock")}],
            children=[obj("Nock", [0, 0, 0.5])], active=False),
    ]
    always = ["Hips/Torso/Head/Face", "Hips/Torso/Head/EyeL", "Hips/Torso/Head/EyeR", "Hips/Torso/Head/Hair",
              "Hips/Torso/ArmL/ForearmL", "Hips/Torso/ArmL/PalmL", "Hips/Torso/ArmR/ForearmR",
              "Hips/Torso/ArmR/HandR/PalmR", "Hips/LegL/ShoeL", "Hips/LegR/ShoeR"]
    root = obj("HumanBody", components=[
        {"type": "CharacterFullBodyModelVesmar", "fpsCFT": ref("Eye"), "faceCFT": ref("FaceAnchor"),
         "mainRenderer": ref(""), "animator": ref(""), "meele": ref("Melee"), "range": ref("Gun"),
         "arrowRange": ref("Bow")},
        {"type": "Animator", "animationSet": "Animations/Pistol"},
        {"type": "AnimationEventTriggerVesmar"},
        {"type": "CharacterAnimationControllerVesmar", "attackEffect": ref("Hips/Torso/ArmR/HandR/Grip/MuzzleFlash")},
        {"type": "ModelRendererVesmar", "alwayRenderers": [ref(p) for p in always], "skinObject": skins,
         "hatObject": hats, "extraRenderers": [ref(f"Hips/Torso/ArmR/HandR/Grip/Held{w[0]}") for w in WEAPONS],
         "attackEffect": ref("Hips/Torso/ArmR/HandR/Grip/MuzzleFlash"), "gunRender": []},
        {"type": "RagDollVesmar", "mainAnimator": ref("")},
    ], children=[hips, obj("Eye", [0, 1.65, 0.12]), obj("FaceAnchor", [0, 1.64, 0.3])] + attackers)
    return root


def human_arms():
    holders = []
    for gun_type in GUN_TYPES:
        guns = []
        for name, gtype, parts in WEAPONS:
            if gtype != gun_type:
                continue
            kind, pos, scale, colour = parts[0]
            rot = [90, 0, 0] if kind == "cylinder" and gtype != "Melee" else None
            # Seen from just behind, a gun sits forward of the fist (its back end clear of the eye).
            fps_pos = [pos[0], pos[1], pos[2] + 0.2] if gtype != "Melee" else pos
            guns.append(obj(name, [0, 0, 0], active=False, children=[
                mesh("Body", kind, fps_pos, scale, colour, rotation=rot),
                mesh("Grip", "box", [0, -0.08, 0.02], [0.05, 0.14, 0.07], DARK)]))
        # Seen from the anchor (looking along +z, 60 degree view): the right hand holds the
        # gun low on the right, the left hand steadies it further out; forearms reach back
        # and down out of the picture.
        sleeves = []
        for side, pos, rot in (("R", [0.27, -0.32, 0.26], [-22, -12, 0]), ("L", [0.0, -0.34, 0.5], [-18, 28, 0])):
            for i, (shirt, _) in enumerate(SKINS):
                sleeves.append(mesh(f"Sleeve{side}_{i}", "box", pos, [0.12, 0.12, 0.5], shirt, rotation=rot))
        arm_r = obj("ArmR", [0, 0, 0], children=[
            mesh("HandR", "sphere", [0.2, -0.22, 0.5], [0.11, 0.1, 0.13], SKIN_TONE),
            obj("GunPoint", [0.2, -0.17, 0.5], children=guns)])
        arm_l = obj("ArmL", [0, 0, 0], children=[
            mesh("HandL", "sphere", [0.13, -0.23, 0.76], [0.11, 0.1, 0.13], SKIN_TONE)])
        name = "Holder_" + gun_type
        skin_groups = [[ref(f"SleeveR_{i}"), ref(f"SleeveL_{i}")] for i in range(len(SKINS))]
        # Paths in a holder's fields start at the template root.
        skin_groups = [[ref(f"Eye/{name}/{r['ref']}") for r in g] for g in skin_groups]
        holders.append(obj(name, [0, 0, 0], active=False, components=[
            {"type": "HunterArmGunHolderInfoVesmar", "gunType": gun_type,
             "guns": [ref(f"Eye/{name}/ArmR/GunPoint/{g['name']}") for g in guns],
             "animator": ref(f"Eye/{name}"), "mainRend": ref(f"Eye/{name}"), "currentArm": ref("")},
            {"type": "Animator", "animationSet": "Animations/ArmsMelee" if gun_type == "Melee" else "Animations/Arms"},
            {"type": "AnimationEventTriggerVesmar"},
            {"type": "CharacterAnimationControllerVesmar", "attackEffect": ref(f"Eye/{name}/Flash")},
            {"type": "ModelRendererVesmar",
             "alwayRenderers": [ref(f"Eye/{name}/ArmR/HandR"), ref(f"Eye/{name}/ArmL/HandL")],
             "skinObject": skin_groups, "hatObject": [], "extraRenderers": [],
             "attackEffect": ref(f"Eye/{name}/Flash"), "gunRender": []},
        ], children=sleeves + [arm_r, arm_l, obj("Flash", [0.2, -0.12, 1.1], components=[{
            "type": "ParticleSystem", "burst": 8, "lifetime": 0.1, "speed": 1.2, "spread": 0.4, "size": 0.08,
            "gravity": 0, "startColor": [1, 0.85, 0.4, 1], "endColor": [1, 0.5, 0.1, 0], "additive": True}])]))
    attackers = [
        obj("Melee", [0, 0, 0.2], components=[{"type": "ConeAttackerVesmar", "catchAngle": 30, "numOfRay": 6}]),
        # The muzzle hangs from the eye: weapon records give its place in the eye's frame.
        obj("Gun", [0, 0, 0.2], active=False, components=[{
            "type": "GunAttackerVesmar", "bullet": "Templates/Weapons/Bullet", "shootPosition": ref("Eye/Muzzle")}]),
        obj("Muzzle", [0.22, -0.12, 0.9]),
        obj("Bow", [0, 0, 0.2], active=False, components=[{
            "type": "RangedAttackerVesmar", "arrow": "Templates/Weapons/Arrow", "shootForce": 0.12,
            "shootPosition": ref("Eye/Bow/Nock")}], children=[obj("Nock", [0.1, -0.15, 0.6])]),
    ]
    eye = obj("Eye", [0, 2, 0], children=holders + attackers)
    return obj("HumanArms", components=[
        {"type": "CharacterModelVesmar", "fpsCFT": ref("Eye"), "faceCFT": ref("Eye"),
         "mainRenderer": ref("Eye/Holder_Pistol"), "animator": ref("Eye/Holder_Pistol"),
         "meele": ref("Eye/Melee"), "range": ref("Eye/Gun"), "arrowRange": ref("Eye/Bow"),
         "gunModelTypes": [ref(f"Eye/Holder_{t}") for t in GUN_TYPES]},
    ], children=[eye])


def seeker_body():
    return obj("SeekerBody", components=[
        {"type": "CharacterFullBodyModelVesmar", "fpsCFT": ref("Eye"), "faceCFT": ref("FaceAnchor"),
         "mainRenderer": ref(""), "animator": ref(""), "meele": ref("Melee"), "avataRender": ref("Body/Face")},
        {"type": "Animator", "animationSet": "Animations/Seeker"},
        {"type": "AnimationEventTriggerVesmar"},
        {"type": "CharacterAnimationControllerVesmar", "attackEffect": ref("Body/Slash")},
        # The face is an extra renderer so the scan view and invisibility reach it.
        {"type": "ModelRendererVesmar", "alwayRenderers": [], "skinObject": [], "hatObject": [],
         "extraRenderers": [ref("Body/Face")], "gunRender": []},
    ], children=[
        obj("Body", [0, 0, 0], children=[
            obj("Face", [0, 1.55, 0], components=[
                {"type": "BillboardRenderer", "upright": True, "size": [2.2, 2.2],
                 "texture": "Textures/Faces/Brute.png"}]),
            obj("Slash", [0, 1.4, 0.9], components=[{
                "type": "ParticleSystem", "burst": 14, "lifetime": 0.25, "speed": 3, "spread": 0.6, "size": 0.16,
                "gravity": 0, "startColor": [0.75, 0.1, 0.15, 1], "endColor": [0.2, 0.0, 0.05, 0]}]),
        ]),
        obj("Melee", [0, 1.2, 0.3], components=[{"type": "ConeAttackerVesmar", "catchAngle": 40, "numOfRay": 6}]),
        obj("Eye", [0, 2.4, 0.2]), obj("FaceAnchor", [0, 1.6, 0.2]),
    ])


def seeker_arms():
    claws = []
    for side, x in (("R", 0.3), ("L", -0.3)):
        claws.append(obj("Claw" + side, [x, -0.25, 0.62], children=[
            mesh("Palm", "sphere", [0, 0, 0], [0.2, 0.1, 0.22], [0.14, 0.12, 0.16, 1]),
            mesh("Talon1", "box", [-0.065, 0.03, 0.19], [0.035, 0.035, 0.24], [0.85, 0.82, 0.75, 1], rotation=[-14, -8, 0]),
            mesh("Talon2", "box", [0.0, 0.035, 0.21], [0.035, 0.035, 0.27], [0.85, 0.82, 0.75, 1], rotation=[-14, 0, 0]),
            mesh("Talon3", "box", [0.065, 0.03, 0.19], [0.035, 0.035, 0.24], [0.85, 0.82, 0.75, 1], rotation=[-14, 8, 0])]))
    return obj("SeekerArms", components=[
        {"type": "CharacterModelVesmar", "fpsCFT": ref("Eye"), "faceCFT": ref("Eye"), "mainRenderer": ref("Eye"),
         "animator": ref("Eye"), "meele": ref("Eye/Melee")},
    ], children=[obj("Eye", [0, 2, 0], components=[
        {"type": "Animator", "animationSet": "Animations/SeekerArms"},
        {"type": "AnimationEventTriggerVesmar"},
        {"type": "CharacterAnimationControllerVesmar"},
        {"type": "ModelRendererVesmar", "alwayRenderers": [], "skinObject": [], "hatObject": [],
         "extraRenderers": [ref(f"Eye/Claw{s}/{p}") for s in "RL" for p in ("Palm", "Talon1", "Talon2", "Talon3")],
         "gunRender": []},
    ], children=claws + [obj("Melee", [0, -0.2, 0.2], components=[
        {"type": "ConeAttackerVesmar", "catchAngle": 40, "numOfRay": 6}])])])


def bullet():
    return obj("Bullet", components=[
        {"type": "BulletVesmar", "isAutoRecyle": True, "timeAutoRecyle": 3, "trailRenderer": ref("")},
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.06},
        {"type": "TrailRenderer", "time": 0.12, "startWidth": 0.07, "endWidth": 0.0,
         "startColor": [1, 0.92, 0.55, 1], "endColor": [1, 0.55, 0.15, 0]},
    ], children=[mesh("Slug", "sphere", [0, 0, 0], [0.07, 0.07, 0.12], [1, 0.85, 0.4, 1])])


def arrow():
    return obj("Arrow", components=[
        {"type": "ArrowVesmar", "isAutoRecyle": True, "timeAutoRecyle": 8, "rb": ref(""), "bx": ref("")},
        {"type": "BoxCollider", "isTrigger": True, "size": [0.06, 0.06, 0.7]},
        {"type": "Rigidbody", "mass": 0.1},
    ], children=[
        mesh("Shaft", "box", [0, 0, 0], [0.025, 0.025, 0.7], [0.55, 0.38, 0.2, 1]),
        mesh("Head", "box", [0, 0, 0.37], [0.05, 0.05, 0.08], STEEL),
        mesh("Fletch", "box", [0, 0, -0.31], [0.008, 0.09, 0.12], [0.9, 0.25, 0.25, 1]),
    ])


def effect(name, colour, burst, size, life):
    """A burst spawned at a character's feet; it flies from the body's height."""
    return obj(name, components=[
        {"type": "RecylableObject", "isAutoRecyle": True, "timeAutoRecyle": life + 0.2},
    ], children=[obj("Burst", position=[0, 1.0, 0], components=[
        {"type": "ParticleSystem", "burst": burst, "lifetime": life, "speed": 3.5, "spread": 1, "size": size,
         "gravity": -7, "startColor": colour, "endColor": colour[:3] + [0], "playOnEnable": True},
    ])])


PETS = {
    "Dog": ([0.7, 0.5, 0.3, 1], [0.42, 0.3, 0.6], 0.28),
    "Cat": ([0.35, 0.35, 0.38, 1], [0.3, 0.25, 0.5], 0.24),
    "Chick": ([0.98, 0.86, 0.3, 1], [0.26, 0.26, 0.3], 0.22),
}


def pet_model(name):
    colour, body, head = PETS[name]
    dark = [c * 0.6 for c in colour[:3]] + [1]
    return obj(name, components=[
        {"type": "PetModelVesmar", "animator": ref("")},
        {"type": "Animator", "animationSet": "Animations/Pet"},
    ], children=[obj("Body", [0, body[1] / 2 + 0.12, 0], children=[
        mesh("Trunk", "box", [0, 0, 0], body, colour),
        obj("Head", [0, body[1] * 0.55, body[2] / 2], children=[
            mesh("Skull", "sphere", [0, 0, 0], [head, head, head], colour),
            mesh("EyeL", "sphere", [-head * 0.25, head * 0.1, head * 0.45], [0.04, 0.04, 0.04], EYE),
            mesh("EyeR", "sphere", [head * 0.25, head * 0.1, head * 0.45], [0.04, 0.04, 0.04], EYE),
            mesh("Nose", "box", [0, -head * 0.1, head * 0.5], [head * 0.3, head * 0.2, head * 0.2], dark)]),
        mesh("Tail", "box", [0, body[1] * 0.3, -body[2] / 2 - 0.06], [0.05, 0.05, 0.16], dark),
        obj("LegFL", [-body[0] / 3, -body[1] / 2, body[2] / 3], children=[
            mesh("Paw", "box", [0, -0.06, 0], [0.07, 0.12, 0.07], dark)]),
        obj("LegFR", [body[0] / 3, -body[1] / 2, body[2] / 3], children=[
            mesh("Paw", "box", [0, -0.06, 0], [0.07, 0.12, 0.07], dark)]),
        obj("LegBL", [-body[0] / 3, -body[1] / 2, -body[2] / 3], children=[
            mesh("Paw", "box", [0, -0.06, 0], [0.07, 0.12, 0.07], dark)]),
        obj("LegBR", [body[0] / 3, -body[1] / 2, -body[2] / 3], children=[
            mesh("Paw", "box", [0, -0.06, 0], [0.07, 0.12, 0.07], dark)]),
    ])])


def pet_follower():
    return obj("Pet", components=[{"type": "PetVesmar", "followSpeed": 5.5}])


# --- Animation sets ---------------------------------------------------------------------------

def ch(part, rotate=None, move=None, scale=None, wave="sine", frequency=1, phase=0, keys=None):
    c = {"part": part}
    if rotate:
        c["rotate"] = rotate
    if move:
        c["move"] = move
    if scale:
        c["scale"] = scale
    if keys is not None:
        c["keys"] = keys
    else:
        c["wave"] = wave
        if wave != "constant":
            c["frequency"] = frequency
            if phase:
                c["phase"] = phase
    return c


def hold(part, rotate):
    return ch(part, rotate=rotate, wave="constant")


def pulse(length, peak, rise=0.35, fall=0.8):
    """Keys rising from 0 to 1 by rise x length and back to 0 by fall x length."""
    return [[0, 0], [round(length * rise, 3), 1], [round(length * fall, 3), 0], [length, 0]]


STATES = ["Idle", "Run", "Attack", "Reload", "BlindFold", "Found", "Die", "Win"]

# How each weapon family holds its arms (degrees about x: negative lifts the arm forward).
GRIPS = {
    "Melee": {"ArmR": [-65, 0, 12], "ArmL": [-10, 0, -10]},
    "Pistol": {"ArmR": [-85, 0, 0], "ArmL": [-70, 25, 0]},
    "Rifle": {"ArmR": [-80, -10, 0], "ArmL": [-80, 35, 0]},
    "Bow": {"ArmR": [-80, -20, 0], "ArmL": [-88, 0, 0]},
    "Heavy": {"ArmR": [-60, 0, 0], "ArmL": [-55, 30, 0]},
}


def human_set(family):
    grip = GRIPS[family]
    grip_hold = [hold(p, r) for p, r in grip.items()]
    breathe = [ch("Torso", scale=[0.015, 0.03, 0.015], frequency=0.4), ch("Head", rotate=[3, 0, 0], frequency=0.4)]
    run = [ch("LegL", rotate=[40, 0, 0], frequency=1.6), ch("LegR", rotate=[40, 0, 0], frequency=1.6, phase=0.5),
           ch("Hips", move=[0, 0.06, 0], wave="bounce", frequency=3.2), ch("Torso", rotate=[8, 0, 0], wave="constant")]
    if family == "Melee":
        run += [ch("ArmL", rotate=[35, 0, 0], frequency=1.6, phase=0.5)]
    if family == "Melee":
        attacks = [
            # Overhead chop, sideways swing, forward thrust.
            [ch("ArmR", rotate=[-150, 0, 0], keys=[[0, 0], [0.18, 1], [0.32, -0.2], [0.6, 0]]),
             ch("Torso", rotate=[15, 0, 0], keys=pulse(0.6, 1, 0.3, 0.7))],
            [ch("ArmR", rotate=[-80, 90, 0], keys=[[0, 0], [0.16, -0.6], [0.3, 1], [0.6, 0]]),
             ch("Torso", rotate=[0, -35, 0], keys=[[0, 0], [0.16, -0.5], [0.3, 1], [0.6, 0]])],
            [ch("ArmR", rotate=[-70, 0, 0], keys=pulse(0.55, 1, 0.3, 0.7)),
             ch("Hips", move=[0, 0, 0.25], keys=pulse(0.55, 1, 0.3, 0.7))],
        ]
        events = [{"Attack": 0.3, "EndAttack": 0.58}, {"Attack": 0.3, "EndAttack": 0.58},
                  {"Attack": 0.28, "EndAttack": 0.53}]
        lengths = [0.6, 0.6, 0.55]
    else:
        kick = {"Pistol": 14, "Rifle": 9, "Bow": 5, "Heavy": 6}[family]
        attacks = [
            [ch("ArmR", rotate=[-kick, 0, 0], keys=[[0, 0], [0.06, 1], [0.2, 0], [0.3, 0]]),
             ch("Torso", rotate=[-3, 0, 0], keys=[[0, 0], [0.06, 1], [0.2, 0], [0.3, 0]])],
            [ch("ArmR", rotate=[-kick, 0, 8], keys=[[0, 0], [0.06, 1], [0.22, 0], [0.3, 0]]),
             ch("Torso", rotate=[0, 6, 0], keys=[[0, 0], [0.06, 1], [0.22, 0], [0.3, 0]])],
            [ch("ArmR", rotate=[-kick * 1.3, 0, 0], keys=[[0, 0], [0.05, 1], [0.24, 0], [0.3, 0]]),
             ch("Hips", move=[0, 0, -0.05], keys=[[0, 0], [0.05, 1], [0.24, 0], [0.3, 0]])],
        ]
        if family == "Bow":
            # Draw the string, loose.
            attacks = [[ch("ArmR", rotate=[0, 0, 0], move=[0, 0, -0.2], keys=[[0, 0], [0.25, 1], [0.3, 0], [0.5, 0]]),
                        ch("Torso", rotate=[0, -10, 0], keys=pulse(0.5, 1, 0.5, 0.9))]] * 3
            events = [{"Attack": 0.3, "EndAttack": 0.48}] * 3
            lengths = [0.5] * 3
        else:
            # Short, so the weapon's FireRate paces a bot's shots rather than the clip.
            attacks = [[dict(c, keys=[[0, 0], [0.03, 1], [0.1, 0]]) for c in a] for a in attacks]
            events = [{"Attack": 0.01, "EndAttack": 0.09}] * 3
            lengths = [0.1] * 3
    variants = [{"length": lengths[i], "loop": False, "events": events[i], "motion": grip_hold + attacks[i]}
                for i in range(3)]
    states = {
        "Idle": {"value": 0, "length": 2.5, "loop": True, "motion": grip_hold + breathe},
        "Run": {"value": 1, "length": 0.625, "loop": True, "motion": (grip_hold if family != "Melee" else
                                                                       [hold("ArmR", GRIPS["Melee"]["ArmR"])]) + run},
        "Attack": {"value": 2, "variantBy": "AttackType", "exit": "Idle", "variants": variants},
        "Reload": {"value": 3, "length": 1.2, "loop": False, "exit": "Idle", "motion": grip_hold + [
            ch("ArmR", rotate=[55, 0, 0], keys=pulse(1.2, 1, 0.3, 0.85)),
            ch("ArmL", rotate=[30, 0, 30], keys=pulse(1.2, 1, 0.4, 0.8)),
            ch("Head", rotate=[20, 0, 0], keys=pulse(1.2, 1, 0.3, 0.85))]},
        "BlindFold": {"value": 4, "length": 1.5, "loop": True, "motion": [
            hold("ArmR", [-150, 0, 25]), hold("ArmL", [-150, 0, -25]), hold("Head", [15, 0, 0]),
            ch("Torso", rotate=[0, 4, 0], frequency=0.7)]},
        "Found": {"value": 5, "length": 0.8, "loop": True, "motion": [
            hold("ArmR", [-170, 0, 20]), hold("ArmL", [-170, 0, -20]),
            ch("ArmR", rotate=[0, 0, 12], frequency=2.5), ch("ArmL", rotate=[0, 0, -12], frequency=2.5),
            ch("Hips", move=[0, 0.12, 0], wave="bounce", frequency=2.5)]},
        "Die": {"value": 6, "length": 0.9, "loop": False, "motion": [
            ch("Hips", rotate=[-85, 0, 0], move=[0, -0.65, -0.4], keys=[[0, 0], [0.7, 1], [0.9, 1]]),
            ch("ArmR", rotate=[-120, 0, 30], keys=[[0, 0], [0.5, 1], [0.9, 1]]),
            ch("ArmL", rotate=[-120, 0, -30], keys=[[0, 0], [0.5, 1], [0.9, 1]])]},
        "Win": {"value": 7, "length": 0.8, "loop": True, "motion": [
            hold("ArmR", [-165, 0, 20]), hold("ArmL", [-165, 0, -20]),
            ch("Hips", move=[0, 0.3, 0], wave="bounce", frequency=1.25),
            ch("Torso", rotate=[0, 25, 0], frequency=1.25)]},
    }
    return {"comment": f"Full-body human holding a {family.lower()} weapon.",
            "integers": {"StateType": 0, "AttackType": 0}, "triggers": ["OnChangeState"], "blendTime": 0.12,
            "states": states, "transitions": [{"trigger": "OnChangeState", "select": "StateType"}]}


def arms_set(melee):
    # A gun's attack is one quick kick so the weapon's FireRate, not the clip, paces the shots:
    # the next attack can start once "EndAttack" has passed.
    recoil = [ch("ArmR", move=[0, 0.02, -0.06], rotate=[-8, 0, 0], keys=[[0, 0], [0.02, 1], [0.06, 0]])]
    swing = lambda yaw: [ch("ArmR", rotate=[30, yaw, 0], move=[-0.15, 0.05, 0.1], keys=pulse(0.5, 1, 0.35, 0.8))]
    if melee:
        variants = [{"length": 0.5, "loop": False, "events": {"Attack": 0.2, "EndAttack": 0.46}, "motion": swing(y)}
                    for y in (-60, -30, -80)]
    else:
        variants = [{"length": 0.06, "loop": False, "events": {"Attack": 0.005, "EndAttack": 0.05}, "motion": recoil}
                    for _ in range(3)]
    return {"comment": "First-person arms: sway, bob, " + ("swings" if melee else "recoil") + ", reload dip.",
            "integers": {"StateType": 0, "AttackType": 0}, "triggers": ["OnChangeState"], "blendTime": 0.08,
            "states": {
                "Idle": {"value": 0, "length": 3, "loop": True, "motion": [
                    ch("ArmR", move=[0, 0.008, 0], frequency=0.4), ch("ArmL", move=[0, 0.008, 0], frequency=0.4)]},
                "Run": {"value": 1, "length": 0.625, "loop": True, "motion": [
                    ch("ArmR", move=[0.015, 0.025, 0], frequency=1.6), ch("ArmL", move=[0.015, 0.025, 0], frequency=1.6)]},
                "Attack": {"value": 2, "variantBy": "AttackType", "exit": "Idle", "variants": variants},
                "Reload": {"value": 3, "length": 1.2, "loop": False, "exit": "Idle", "motion": [
                    ch("ArmR", rotate=[35, 0, 20], move=[0, -0.15, 0], keys=pulse(1.2, 1, 0.3, 0.85)),
                    ch("ArmL", move=[0.1, -0.1, 0], keys=pulse(1.2, 1, 0.45, 0.75))]},
                "BlindFold": {"value": 4, "length": 1, "loop": True, "motion": [
                    ch("ArmR", move=[0, -0.3, 0], wave="constant"), ch("ArmL", move=[0, -0.3, 0], wave="constant")]},
                "Found": {"value": 5, "length": 1, "loop": True, "motion": [ch("ArmR", move=[0, 0.02, 0], frequency=2)]},
                "Die": {"value": 6, "length": 0.6, "loop": False, "motion": [
                    ch("ArmR", move=[0, -0.5, 0], keys=[[0, 0], [0.6, 1]]), ch("ArmL", move=[0, -0.5, 0], keys=[[0, 0], [0.6, 1]])]},
                "Win": {"value": 7, "length": 0.8, "loop": True, "motion": [
                    ch("ArmR", move=[0, 0.12, 0], wave="bounce", frequency=1.25)]},
            }, "transitions": [{"trigger": "OnChangeState", "select": "StateType"}]}


def seeker_set():
    lunge = lambda d: [ch("Body", move=[0, 0.1, 0.6], rotate=[12, d, 0], keys=[[0, 0], [0.25, 1], [0.45, 0.2], [0.7, 0]])]
    return {"comment": "A flat seeker face: hover, rush, lunges.",
            "integers": {"StateType": 0, "AttackType": 0}, "triggers": ["OnChangeState"], "blendTime": 0.1,
            "states": {
                "Idle": {"value": 0, "length": 2, "loop": True, "motion": [
                    ch("Body", move=[0, 0.12, 0], frequency=0.5), ch("Body", scale=[0.03, 0.03, 0], frequency=0.5, phase=0.25)]},
                "Run": {"value": 1, "length": 0.5, "loop": True, "motion": [
                    ch("Body", move=[0, 0.15, 0], wave="bounce", frequency=2), ch("Body", rotate=[0, 0, 6], frequency=1)]},
                "Attack": {"value": 2, "variantBy": "AttackType", "exit": "Idle", "variants": [
                    {"length": 0.7, "loop": False, "events": {"Attack": 0.25, "EndAttack": 0.65}, "motion": lunge(0)},
                    {"length": 0.7, "loop": False, "events": {"Attack": 0.25, "EndAttack": 0.65}, "motion": lunge(-15)},
                    {"length": 0.7, "loop": False, "events": {"Attack": 0.25, "EndAttack": 0.65}, "motion": lunge(15)}]},
                "Reload": {"value": 3, "length": 1, "loop": False, "exit": "Idle", "motion": [
                    ch("Body", rotate=[0, 360, 0], keys=[[0, 0], [1, 1]], )]},
                "BlindFold": {"value": 4, "length": 1.2, "loop": True, "motion": [
                    ch("Body", scale=[-0.35, -0.35, 0], wave="constant"), ch("Body", move=[0, -0.5, 0], wave="constant"),
                    ch("Body", rotate=[0, 0, 8], frequency=0.8)]},
                "Found": {"value": 5, "length": 0.6, "loop": True, "motion": [
                    ch("Body", scale=[0.15, 0.15, 0], wave="bounce", frequency=1.7)]},
                "Die": {"value": 6, "length": 0.8, "loop": False, "motion": [
                    ch("Body", scale=[-0.95, -0.95, 0], rotate=[0, 0, 180], keys=[[0, 0], [0.8, 1]])]},
                "Win": {"value": 7, "length": 0.6, "loop": True, "motion": [
                    ch("Body", move=[0, 0.5, 0], wave="bounce", frequency=1.7), ch("Body", rotate=[0, 0, 10], frequency=1.7)]},
            }, "transitions": [{"trigger": "OnChangeState", "select": "StateType"}]}


def seeker_arms_set():
    claw = lambda side: [ch("Claw" + side, rotate=[60, 0, 0], move=[0, 0.2, 0.3], keys=pulse(0.5, 1, 0.4, 0.8))]
    return {"comment": "A seeker's first-person claws.",
            "integers": {"StateType": 0, "AttackType": 0}, "triggers": ["OnChangeState"], "blendTime": 0.08,
            "states": {
                "Idle": {"value": 0, "length": 2, "loop": True, "motion": [
                    ch("ClawR", move=[0, 0.02, 0], frequency=0.5), ch("ClawL", move=[0, 0.02, 0], frequency=0.5, phase=0.5)]},
                "Run": {"value": 1, "length": 0.5, "loop": True, "motion": [
                    ch("ClawR", move=[0, 0.05, 0.05], frequency=2), ch("ClawL", move=[0, 0.05, 0.05], frequency=2, phase=0.5)]},
                "Attack": {"value": 2, "variantBy": "AttackType", "exit": "Idle", "variants": [
                    {"length": 0.5, "loop": False, "events": {"Attack": 0.2, "EndAttack": 0.46}, "motion": claw("R")},
                    {"length": 0.5, "loop": False, "events": {"Attack": 0.2, "EndAttack": 0.46}, "motion": claw("L")},
                    {"length": 0.5, "loop": False, "events": {"Attack": 0.2, "EndAttack": 0.46},
                     "motion": claw("R") + claw("L")}]},
                "BlindFold": {"value": 4, "length": 1, "loop": True, "motion": [
                    ch("ClawR", move=[0.2, 0.3, -0.2], wave="constant"), ch("ClawL", move=[-0.2, 0.3, -0.2], wave="constant")]},
                "Win": {"value": 7, "length": 0.6, "loop": True, "motion": [ch("ClawR", move=[0, 0.15, 0], wave="bounce", frequency=1.7)]},
            }, "transitions": [{"trigger": "OnChangeState", "select": "StateType"}]}


def pet_set():
    legs = [("LegFL", 0), ("LegFR", 0.5), ("LegBL", 0.5), ("LegBR", 0)]
    return {"comment": "Pets: wagging rest, trot.", "triggers": ["Idle", "Run"], "blendTime": 0.1,
            "defaultState": "Idle",
            "states": {
                "Idle": {"length": 2, "loop": True, "motion": [
                    ch("Tail", rotate=[0, 25, 0], frequency=1.5), ch("Head", rotate=[6, 0, 0], frequency=0.5)]},
                "Run": {"length": 0.4, "loop": True, "motion": [ch(l, rotate=[35, 0, 0], frequency=2.5, phase=p) for l, p in legs]
                        + [ch("Body", move=[0, 0.05, 0], wave="bounce", frequency=5), ch("Tail", rotate=[0, 15, 0], frequency=5)]},
            }, "transitions": [{"trigger": "Idle", "to": "Idle"}, {"trigger": "Run", "to": "Run"}]}


def files():
    out = {
        "Templates/Characters/HumanBody.json": human_body(),
        "Templates/Characters/HumanArms.json": human_arms(),
        "Templates/Characters/SeekerBody.json": seeker_body(),
        "Templates/Characters/SeekerArms.json": seeker_arms(),
        "Templates/Characters/Pets/Pet.json": pet_follower(),
        "Templates/Weapons/Bullet.json": bullet(),
        "Templates/Weapons/Arrow.json": arrow(),
        "Templates/Weapons/HitEffect.json": effect("HitEffect", [0.85, 0.12, 0.12, 1], 10, 0.12, 0.45),
        "Templates/Weapons/KillEffect.json": effect("KillEffect", [0.95, 0.95, 0.98, 1], 28, 0.2, 0.8),
        "Animations/Arms.json": arms_set(False),
        "Animations/ArmsMelee.json": arms_set(True),
        "Animations/Seeker.json": seeker_set(),
        "Animations/SeekerArms.json": seeker_arms_set(),
        "Animations/Pet.json": pet_set(),
    }
    for name in PETS:
        out[f"Templates/Characters/Pets/{name}.json"] = pet_model(name)
    for family in GRIPS:
        out[f"Animations/{family}.json"] = human_set(family)
    return out


def main():
    check = "--check" in sys.argv
    stale = []
    for rel, data in files().items():
        path = os.path.normpath(os.path.join(ROOT, rel))
        text = json.dumps(data, indent=1) + "\n"
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    if stale:
        print("out of date: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
