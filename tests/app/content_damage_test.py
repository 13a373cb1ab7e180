#!/usr/bin/env python3
"""Damaged content: for each fixture, the content check reports the file and field, and so does
the game where it refuses or logs the same fault (the two lines name the same place).

    content_damage_test.py HIDEOUT HIDEOUT_CONTENT RESOURCES
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

GAME, TOOL, RESOURCES = sys.argv[1:4]
BOOT = ["--headless", "--no-ads", "--frames", "300"]        # start-up and the home screen
MATCH = ["--headless", "--no-ads", "--map", "2", "--seed", "1"]  # a match: models and their animation sets


def set_all(items, key, value):
    for item in items:
        item[key] = value


# (file, damage, "file: field" both lines must name, how the game meets it or None when only the
# check can: the feature reads it later or not at all yet)
CASES = [
    ("Data/ListDailyQuestData.json", lambda j: j.update(Datas=[]),
     "Templates/Player.json: /components/3/killHiderQuest (Player): PlayerVesmar.killHiderQuest", BOOT),
    ("Templates/Player.json", lambda j: (j.clear()), "Templates/Player.json: /name", BOOT),
    ("Data/ListMapData.json", lambda j: j["Datas"][2].update(NumOfEnemy=99999999999),
     "Data/ListMapData.json: Datas[2].NumOfEnemy: whole number out of range", BOOT),
    ("Data/ListMapData.json", lambda j: j["Datas"][1].update(NumOfAlly=-2147483649),
     "Data/ListMapData.json: Datas[1].NumOfAlly: whole number out of range", BOOT),
    ("GUI/HomeGUI.json", lambda j: j["components"][1].update(bogus=1),
     "GUI/HomeGUI.json: /components/1/bogus (HomeGUI): Canvas.bogus", BOOT),
    ("Animations/Pistol.json", lambda j: j.update(blendTime="x"), "Animations/Pistol.json: blendTime", MATCH),
    ("Data/DailyRewardData.json", lambda j: j.update(Datas=[]), "Data/DailyRewardData.json: Datas", None),
    ("Data/SpinRewardData.json", lambda j: set_all(j["ListReward"], "Percent", 0),
     "Data/SpinRewardData.json: ListReward: no coin slot", None),
    ("Data/SpinRewardData.json", lambda j: j["ListReward"][2].update(Percent=-1),
     "Data/SpinRewardData.json: ListReward[2].Percent", None),
    ("Data/LevelProgressData.json", lambda j: j.update(Seasons=[]), "Data/LevelProgressData.json: Seasons", None),
    ("Data/ListWeaponModelData.json", lambda j: j["listWeapon"][0].update(TurnOnItemId=[999]),
     "Data/ListWeaponModelData.json: listWeapon[0].TurnOnItemId[0]", None),
    ("Data/ListSkinData.json", lambda j: j["datas"][1].update(Price=-5), "Data/ListSkinData.json: datas[1].Price", None),
    ("Data/ListWeaponModelData.json", lambda j: j["listWeapon"][1].update(Price=-1),
     "Data/ListWeaponModelData.json: listWeapon[1].Price", None),
    ("Data/ListMapData.json", lambda j: j["Datas"][3].update(CoinUnlockPrice=-10),
     "Data/ListMapData.json: Datas[3].CoinUnlockPrice", None),
    ("Data/ListMapData.json", lambda j: j["Datas"][2].pop("CoinUnlockPrice"),
     "Data/ListMapData.json: Datas[2].CoinUnlockPrice", None),
]


def main():
    failures = []
    with tempfile.TemporaryDirectory() as work:
        # The pristine content passes (otherwise every case below would prove nothing).
        ok = subprocess.run([TOOL, "check", "--resources", RESOURCES], capture_output=True, text=True)
        if ok.returncode != 0:
            failures.append("the shipped content fails the check:\n" + ok.stdout[-2000:])
        for i, (file, damage, place, game_args) in enumerate(CASES):
            root = os.path.join(work, "r%d" % i)
            os.makedirs(root)
            # Only the damaged file's folder is copied; the rest is linked.
            top = file.split("/")[0]
            for entry in os.listdir(RESOURCES):
                src = os.path.join(RESOURCES, entry)
                if entry == top:
                    shutil.copytree(src, os.path.join(root, entry))
                else:
                    os.symlink(src, os.path.join(root, entry))
            path = os.path.join(root, file)
            with open(path) as f:
                j = json.load(f)
            damage(j)
            with open(path, "w") as f:
                json.dump(j, f)
            check = subprocess.run([TOOL, "check", "--resources", root], capture_output=True, text=True)
            if check.returncode != 1 or not any(line.startswith(place) for line in check.stdout.splitlines()):
                failures.append("%s: the check does not report '%s' (exit %d):\n%s" %
                                (file, place, check.returncode, check.stdout[-1500:]))
            if game_args:
                env = dict(os.environ, HIDEOUT_RESOURCES=root, ALSOFT_DRIVERS="null")
                game = subprocess.run([GAME] + game_args + ["--prefs", os.path.join(root, "p.db")],
                                      capture_output=True, text=True, env=env, timeout=240)
                if not any(place in line for line in game.stderr.splitlines() if line.startswith("error:")):
                    failures.append("%s: the game's error lines do not name '%s':\n%s" %
                                    (file, place, "\n".join(l for l in game.stderr.splitlines() if "error" in l)[-1500:]))
    for f in failures:
        print("FAIL:", f)
    print("%d damaged files, %d failures" % (len(CASES), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
