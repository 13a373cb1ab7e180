#pragma once
// The presses a player makes outside a match, in one place (headless runs, window demos and
// tests): on the home screen the map and Play (or the play-after-video button of a locked map),
// on the win screen the x2 video or the collect button, on the lose screen the revive video or
// home. Every press goes through the screen's own button, found by name, exactly as a click would.
#include <string>

class BaseGUI;
class MapDataVesmar;

class ScreenPilot {
 public:
  // The screen when it is open, done with its opening animation and not under a full-screen ad;
  // null otherwise.
  static BaseGUI* OpenScreen(const char* screen);
  // Presses the button of that name under the open screen; false when there is none to press
  // (missing, hidden or not interactable).
  static bool Press(const char* screen, const std::string& buttonPath);

  // Home: selects the map's button, then presses Play for an unlocked map or the
  // play-after-video button for a locked one. False when home is not up or shows no such map.
  static bool PlayFromHome(const MapDataVesmar* map);
  // What PressResult pressed.
  enum class ResultPress {
    None,         // nothing to press yet (no result screen, a button still growing in, an ad up)
    Collect,      // win: the plain collect
    X2Video,      // win: the x2 button, and its video began
    ReviveVideo,  // lose: the revive button, and its video began
    NoVideo,      // x2 or revive pressed, and no video began
    NoThanks,     // lose: the revive offer given up
    Home,         // lose: home
  };
  // Whether a rewarded video is loaded (what a player sees on a video button).
  static bool VideoReady();
  // Win: with `takeVideo` and a video ready, the x2 button; else the plain collect once it shows
  // (2 s after the screen opens). Lose: while the revive offer runs, the revive button (with
  // `takeVideo` and a video ready) or "No, thanks"; home once the offer is given up or absent.
  static ResultPress PressResult(bool takeVideo = false);
  // In a match: the in-match offers (booster package, weapon try) are skipped once their skip
  // button shows. True when it pressed.
  static bool SkipMatchOffers();
};
