#pragma once
// Plays the player's role in headless runs through the input events a person's touches and keys
// raise (joystick direction, look drag, fire button, jump, reload), never by moving the player
// directly. As a Hider it picks up a gun, clears the match objective and shoots the seekers it can
// see while keeping them at a distance; as a Seeker it runs down the nearest Hider.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math.h"

class CharacterVesmar;
class PlayerVesmar;
class SkillCallerVesmar;

// Rewarded videos the autopilot asked for, by what they were for.
struct VideoUses {
  int scan = 0, speed = 0, hide = 0, ammo = 0, revive = 0, x2 = 0;
  int Total() const { return scan + speed + hide + ammo + revive + x2; }
};

// How boldly the autopilot plays; the balancing runs keep the defaults.
struct AutopilotSettings {
  float fleeDistance = 9;          // a Hider backs away from seekers nearer than this (m)
  float engageFraction = 0.75f;    // a Hider closes in to this share of its weapon's reach
  float aimToleranceDegrees = 4;   // fires once the view is this close to the target
  float seekerStrikeDistance = 3;  // a Seeker presses fire this close to its prey (m)
  float turnGain = 8;              // degrees per second of turn per degree off target
  float maxTurnRate = 540;         // degrees per second
  float replanSeconds = 0.4f;      // how often the walked path is planned again
  int videosPerSkill = 1;          // skill videos watched per skill and match, as a player would
  int sandboxSeekersPerWave = 2;   // seekers placed before each sandbox fight
  int sandboxWaves = 3;            // sandbox fights won before leaving through the pause screen
  bool seekerRole = false;         // on the team screen, a Seeker card (else a Hider card)
  float pauseAtSeconds = 8;        // of play: the pause button once per match (<= 0: never)
  float pauseSeconds = 1;          // real seconds on the pause screen before RESUME
};

class Autopilot {
 public:
  explicit Autopilot(AutopilotSettings settings = {});
  ~Autopilot();
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  // Forgets the last match (paths, held buttons, stuck detection).
  void Reset();
  // One frame, before the world steps: reads the match and raises this frame's input events.
  void Tick(float dt);
  // Lets go of every control (zero stick and look, fire and jump released).
  void Release();

  // A full-screen ad is up: the autopilot watches it as a person would (a rewarded video to its
  // end) and presses its close button. True while an ad is up (the game gets no input then).
  bool WatchAd();
  // The videos asked for since the last ResetVideoUses.
  const VideoUses& Videos() const { return videos; }
  void ResetVideoUses() { videos = {}; }
  void CountVideo(int VideoUses::*purpose) { ++(videos.*purpose); }

  // What it is doing now (for tests and the developer overlay).
  enum class Goal { None, Objective, Weapon, Flee, Engage, Hunt, Wander, Place, Leave };
  Goal CurrentGoal() const { return goal; }
  const CharacterVesmar* CurrentTarget() const { return target; }
  bool Firing() const { return fireHeld; }
  // Sandbox fights won in this match.
  int SandboxWavesCleared() const { return wavesCleared; }
  // Times the autopilot paused a match and resumed it.
  int Pauses() const { return pauses; }
  void SetSeekerRole(bool seeker) { settings.seekerRole = seeker; }

  // Signed yaw in degrees that turns `forward` onto `direction` (both read on x and z): positive
  // turns toward +x, the way a positive look drag turns the player.
  static float YawTo(const Vector3& forward, const Vector3& direction);

 private:
  struct Plan {
    std::optional<Vector3> point;
    Goal goal = Goal::None;
  };
  Plan PlanHider(PlayerVesmar& player, const Vector3& pos);
  Plan PlanSeeker(PlayerVesmar& player, const Vector3& pos);
  CharacterVesmar* VisibleOpponent(const Vector3& eye, float range, bool needSight) const;
  Vector3 NextCorner(const Vector3& pos, const Vector3& goalPoint);
  void Steer(PlayerVesmar& player, const Vector3& pos, const Vector3& moveDirection, const Vector3* aimPoint,
             float dt);
  void SetFire(bool down);
  // An in-match popup is open: it is answered (declined) and this frame does nothing else.
  bool AnswerPopups();
  // The screens around a match: the team screen (a card of the wanted team once a video is
  // ready), the bonus-match offer (declined) and the pause screen (RESUME after a while).
  bool AnswerScreens(float dt);
  // Presses the pause button once per match, after settings.pauseAtSeconds of play.
  bool MaybePause();
  // Sandbox placing phase: aims round the player, places seekers and starts the fight, or leaves
  // through the pause screen once enough fights are won.
  void TickSandbox(PlayerVesmar& player, const Vector3& pos, float dt);
  bool HasLineOfSight(const Vector3& from, const Vector3& to) const;
  // Presses the match's skill buttons when a player would take their video.
  void UseSkills(PlayerVesmar& player, const Vector3& pos, bool hider);
  bool PressSkill(SkillCallerVesmar* skill, int VideoUses::*purpose);

  AutopilotSettings settings;
  Goal goal = Goal::None;
  CharacterVesmar* target = nullptr;
  std::vector<Vector3> path;
  size_t corner = 0;
  Vector3 plannedGoal{1e9f};
  float replanTimer = 0;
  bool fireHeld = false;
  bool jumpHeld = false;
  float reloadTimer = 0;
  // Stuck detection: where the player was when the window began, and the detour it takes.
  Vector3 windowStart{1e9f};
  float windowTimer = 0;
  float detourTimer = 0;
  Vector3 detour{0.0f};
  uint32_t detourCount = 0;
  std::vector<CharacterVesmar*> opponents;
  Vector3 fleePoint{1e9f};
  float fleeTimer = 0;
  // Sandbox.
  bool wasPlacing = false;
  int placedThisWave = 0;
  int wavesCleared = 0;
  float placeTimer = 0;
  float leaveTimer = 0;
  float leaveWaited = 0;
  class GamePlayControllerVesmar* killAllController = nullptr;
  uint64_t killAllSub = 0;
  VideoUses videos;
  float matchSeconds = 0;  // of play since the last Reset
  bool pausedOnce = false;
  float pauseWaited = 0;
  int pauses = 0;
  bool scanned = false;
  bool adReleased = false;
};
