#pragma once
// The full-screen loading overlay, shown above every screen: once at start while remote values,
// the start-up app-open ad and the game data come in (FirstLoad), and on every match map load
// with a list of bot names "joining the game" one after another (MapLoad). It shows and hides
// itself; it is not opened through GUIController.
//
// Map-load handshake with the match controller: MapLoad sets TurnOff false; the controller sets
// it true once the map scene is loaded and waits until the overlay, its bar full, sets it back to
// false as it starts fading.
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/tween.h"
#include "runtime/common/Singleton.h"

class Graphic;
class Image;
class Text;

class LoadingGUIVesmar : public Singleton<LoadingGUIVesmar> {
 public:
  // Suffix of every joining name (rich text: light grey).
  static constexpr const char* JOINED_SUFFIX = "<color=#C1BFC0>: has joined game</color>";

  GameObject* main = nullptr;            // root of the overlay; active while it shows
  Image* loadingProgress = nullptr;      // the bar (fill amount 0..1)
  // The opaque full-window picture under the rest: while a map load shows it whole, the window
  // draws no world behind it.
  Graphic* backdrop = nullptr;
  std::vector<Graphic*> images;          // every graphic that fades out together
  float timeLoad = 3;                    // first-load bar, seconds; replaced by remote entry 2
  float mapTimeLoad = 5;                 // map-load bar, seconds
  float timeFade = 0.5f;                 // fade-out, seconds of real time
  std::vector<Text*> playerName;         // the joining list's name slots, top to bottom
  Text* userName = nullptr;              // the player's own entry; shown at map loads only
  std::vector<Color> botNameColor;       // colours of joining names, each used once per load
  bool TurnOff = false;                  // handshake flag with the match controller
  Tween loadingTween;                    // the running bar tween
  // Longest wait for the remote fetch and for the game data at start, seconds of real time;
  // after it the first load logs and goes on with the stored values.
  float maxStartWait = 10;

  // Start-up load; `finish` runs once the game can be shown (the home screen opens under the fade).
  void FirstLoad(std::function<void()> finish);
  // Map load with the bot names chosen for the match; `finish` (may be empty) runs at the end.
  void MapLoad(std::vector<std::string> botNameList, std::function<void()> finish = {});
  // Fades every graphic of `images` to alpha 0 over timeFade (real time) and sets TurnOff false
  // at once.
  void FadeAll();
  // Alpha 1 (true) or 0 (false) on every graphic of `images`, at once.
  void ActiveAll(bool isActive);

  // The first-load bar duration from remote entry 2: its text as whole seconds, or `fallback`
  // when it is not a number (or not positive).
  static float ParseLoadSeconds(const std::string& text, float fallback);
  // Longest pause between two joining names: names / (mapTimeLoad - 0.1) seconds, 0 for none.
  static float MaxJoinWait(size_t names, float mapTimeLoad);

  void SetUp() override;
  void OnDestroy() override;
  // Whether the overlay hides the whole window now: a map load's, its backdrop fully opaque.
  bool CoversWindow() const;
  static void RegisterFields(class ComponentType& type);

 private:
  // `load` numbers the load; only the latest one hides the overlay when it ends.
  Sequence IEFirstLoad(std::function<void()> finish, int load);
  Sequence IEMapLoad(std::vector<std::string> botNameList, std::function<void()> finish, int load);
  void SetFill(float value);
  float Fill() const;
  bool appOpenStillPossible = false;
  bool mapLoadShown = false;  // the overlay is up for a map load (not the start-up load)
  SequenceHandle mapLoadSequence = 0;
  int currentLoad = 0;
};
