"""The in-match popups: the offer (a weapon and a booster), the special-weapon try and the
announcement before an interstitial."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)


def offer_card(name, pos, colour, caption, button_name, button_text):
    """One offer: its picture, its name and the button that takes it after a video."""
    return node(name, rect(pos, (280, 300)), [], [
        inset("Card", (0, 30), (260, 230), [
            text_node("Caption", caption, (0, 88), (240, 30), 22, MUTED, bold=True),
            node("Icon", rect((0, 10), (120, 120)), [img("#ffffff", preserveAspect=True)]),
            text_node("Name", "", (0, -78), (240, 40), 28, TITLE, bold=True)]),
        button(button_name, button_text, (0, -118), (250, 70), colour, 26)])


def booster_package():
    body = [text_node("PopupText", "Take one, or both, for a short video.", (0, 138), (600, 36), 24, MUTED),
            offer_card("WeaponOffer", (-150, -8), ORANGE, "WEAPON", "WeaponButton", "TAKE (VIDEO)"),
            offer_card("BoosterOffer", (150, -8), PURPLE, "BOOSTER", "BoosterButton", "TAKE (VIDEO)"),
            button("SkipButton", "No thanks", (0, -218), (200, 52), SLATE, 22)]
    offer = "Content/Panel/"
    return popup("GameplayBoosterPackageGUIVesmar", "SPECIAL OFFER", (680, 520), body, sort=45, close=False,
                 slide="Up", extra_fields={
                     "weaponIcon": {"ref": offer + "WeaponOffer/Card/Icon"},
                     "weaponName": {"ref": offer + "WeaponOffer/Card/Name"},
                     "boosterIcon": {"ref": offer + "BoosterOffer/Card/Icon"},
                     "boosterName": {"ref": offer + "BoosterOffer/Card/Name"},
                     "weaponButton": {"ref": offer + "WeaponOffer/WeaponButton"},
                     "boosterButton": {"ref": offer + "BoosterOffer/BoosterButton"},
                     "skipButton": {"ref": offer + "SkipButton"},
                     "weaponButtonParent": {"ref": offer + "WeaponOffer"},
                     "boosterButtonParent": {"ref": offer + "BoosterOffer"}})


def try_popup():
    body = [inset("Card", (0, 40), (300, 200), [
                node("WeaponIcon", rect((0, 0), (180, 180)), [img("#ffffff", preserveAspect=True)])]),
            text_node("PopupText", "", (0, -96), (600, 44), 30, TEXT, bold=True),
            button("VideoButton", "TRY IT (VIDEO)", (0, -164), (320, 76), PURPLE, 28),
            node("SkipParent", rect((0, -226), (200, 48)), [], [
                button("SkipButton", "No thanks", (0, 0), (200, 48), SLATE, 22)])]
    p = "Content/Panel/"
    return popup("GameplaySpedicalGunPopupControllerVesmar", "TRY THIS WEAPON", (660, 520), body, sort=45,
                 close=False, slide="Up", extra_fields={
                     "popupText": {"ref": p + "PopupText"},
                     "weaponIcon": {"ref": p + "Card/WeaponIcon"},
                     "videoButton": {"ref": p + "VideoButton"},
                     "skipButton": {"ref": p + "SkipParent/SkipButton"},
                     "skipParrent": {"ref": p + "SkipParent"}})


def announcement():
    body = [text_node("PopupText", "", (0, 30), (560, 90), 30, TEXT, bold=True),
            text_node("CountDownText", "", (0, -70), (400, 50), 34, TITLE, bold=True)]
    p = "Content/Panel/"
    return popup("GameplayPopupControllerVesmar", "ALMOST THERE", (640, 320), body, sort=45, close=False,
                 slide="Up", extra_fields={"popupText": {"ref": p + "PopupText"},
                                           "countDownText": {"ref": p + "CountDownText"}})


SCREENS = {
    "BoosterPackageGUI": booster_package,
    "GameplayTryPopupGUI": try_popup,
    "GameplayPopupGUI": announcement,
}
