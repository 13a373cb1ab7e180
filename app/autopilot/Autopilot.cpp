#include "app/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "characters/base/CharacterVesmar.h"
#include "characters/player/PlayerRotatorVesmar.h"
#include "characters/player/PlayerVesmar.h"
#include "characters/bots/BotVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/gui/GamePlayGUIVesmar.h"
#include "match/gui/SkillCallerVesmar.h"
#include "match/input/DesktopInputVesmar.h"
#include "match/input/DragControllerVesmar.h"
#include "match/input/NewJoystickControllerVesmar.h"
#include "match/map/CollectableWeaponVesmar.h"
#include "match/map/ItemsSpawnVesmar.h"
#include "match/map/MapMissionControllerVesmar.h"
#include "match/map/MapVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "platform/ads.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/select/NextBotGUIVesmar.h"
#include "screens/select/SelectTeamGUIVesmar.h"
#include "screens/select/SelectTeamItemControllerVesmar.h"
#include "screens/settings/SettingGUIVesmar.h"
#include "services/AdManager.h"

namespace {
// Both heights are added to a character's transform position: sight and pitch start at the eye and
// end at the body, 0.5 m lower on level ground.
constexpr float EYE_HEIGHT = 1.5f;
constexpr float BODY_HEIGHT = 1.0f;
constexpr float CORNER_REACHED = 0.8f;
constexpr float STUCK_WINDOW = 1.5f;
// Less than this covered in one STUCK_WINDOW counts as stuck, which is an average below 0.4 m/s.
constexpr float STUCK_DISTANCE = 0.6f;
constexpr float DETOUR_SECONDS = 1.2f;
// Stands in when the weapon is absent or its AttackRange is not positive.
constexpr float DEFAULT_GUN_RANGE = 25;
// Map geometry sits on the default and obstacle layers; characters and items do not block sight.
constexpr uint32_t SIGHT_MASK =
    LayerMaskOf(LayerConstantsVesmar::DEFAULT) | LayerMaskOf(LayerConstantsVesmar::OBSTACLE_LAYER);

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}
float FlatDistance(const Vector3& a, const Vector3& b) { return glm::length(Flat(a - b)); }
// Brings an angle into -180 to 180 by whole turns, so 270 becomes -90. YawTo passes the difference
// of two atan2 results, so one turn is enough there.
float WrapDegrees(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}
GamePlayControllerVesmar* Controller() { return GamePlayControllerVesmar::Ins(); }
}  // namespace

Autopilot::Autopilot(AutopilotSettings s) : settings(s) {}

Autopilot::~Autopilot() {
  // The subscribed lambda captures this, so it must be gone before the object is. The stored
  // pointer is compared with the current instance first, because the controller it came from may
  // no longer exist and must not be dereferenced then.
  if (killAllController && killAllController == GamePlayControllerVesmar::Ins())
    killAllController->OnKillAllSandboxMode.Remove(killAllSub);
}

float Autopilot::YawTo(const Vector3& forward, const Vector3& direction) {
  // With x as the first argument, angles run from +z toward +x: from (0,0,1) to (1,0,0) is 0 to
  // 90, giving +90. A zero vector reads as angle 0, the same as +z.
  float from = std::atan2(forward.x, forward.z);
  float to = std::atan2(direction.x, direction.z);
  return WrapDegrees(glm::degrees(to - from));
}

void Autopilot::Reset() {
  // Comes first because it needs the old fireHeld and jumpHeld to know which buttons to let go.
  Release();
  goal = Goal::None;
  target = nullptr;
  path.clear();
  corner = 0;
  // The far-off value makes the next NextCorner call plan afresh. The same value in windowStart
  // keeps the first stuck window of a match from counting as stuck. Video counts, pauses and the
  // sandbox subscription survive a Reset.
  plannedGoal = Vector3(1e9f);
  replanTimer = 0;
  reloadTimer = 0;
  windowStart = Vector3(1e9f);
  windowTimer = 0;
  detourTimer = 0;
  fleeTimer = 0;
  fleePoint = Vector3(1e9f);
  wasPlacing = false;
  placedThisWave = wavesCleared = 0;
  placeTimer = leaveTimer = leaveWaited = 0;
  matchSeconds = 0;
  scanned = false;
  pausedOnce = false;
  pauseWaited = 0;
}

// Stick and look are zeroed on every call, while the fire and jump releases are raised just when
// the button is held.
void Autopilot::Release() {
  NewJoystickControllerVesmar::OnChangeInput(Vector2(0.0f));
  DragControllerVesmar::OnChangeInput(Vector2(0.0f));
  SetFire(false);
  if (jumpHeld) DesktopInputVesmar::OnJumpButton(false);
  jumpHeld = false;
}

void Autopilot::SetFire(bool down) {
  // Passes on changes alone, so Tick can call this every frame without repeating a press or
  // release.
  if (down == fireHeld) return;
  fireHeld = down;
  DragControllerVesmar::OnButtonPress(down);
}

bool Autopilot::HasLineOfSight(const Vector3& from, const Vector3& to) const {
  Vector3 d = to - from;
  float len = glm::length(d);
  if (len < 1e-3f) return true;
  return !Physics::RaycastAny(from, d / len, len, SIGHT_MASK);
}

CharacterVesmar* Autopilot::VisibleOpponent(const Vector3& eye, float range, bool needSight) const {
  // The nearest in range that is in sight, the first listed among equally near ones: tried
  // nearest first, so the sight ray is cast only up to the first one seen.
  struct Candidate {
    float distance;
    size_t index;
    Vector3 body;
  };
  thread_local std::vector<Candidate> candidates;
  candidates.clear();
  for (size_t i = 0; i < opponents.size(); ++i) {
    Vector3 body = opponents[i]->transform->Position() + Vector3(0, BODY_HEIGHT, 0);
    float d = glm::distance(eye, body);
    if (d < range) candidates.push_back({d, i, body});
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.index < b.index;
  });
  for (const Candidate& c : candidates)
    if (!needSight || HasLineOfSight(eye, c.body)) return opponents[c.index];
  return nullptr;
}

Vector3 Autopilot::NextCorner(const Vector3& pos, const Vector3& goalPoint) {
  // Counts down a fixed 1/60 s per call, independent of the frame's dt. With replanSeconds at 0.4
  // that is a new path about every 24 calls, or sooner when the goal shifts by more than 1.5 m.
  replanTimer -= 1.0f / 60;
  if (replanTimer <= 0 || glm::distance(goalPoint, plannedGoal) > 1.5f || corner >= path.size()) {
    replanTimer = settings.replanSeconds;
    plannedGoal = goalPoint;
    NavPath p = NavMesh::CalculatePath(pos, goalPoint);
    // Without a route the goal itself becomes the single corner, so the player walks straight at
    // it and stuck detection handles what is in the way.
    path = p.status == NavPathStatus::NotFound ? std::vector<Vector3>{goalPoint} : p.corners;
    corner = 0;
  }
  while (corner + 1 < path.size() && FlatDistance(pos, path[corner]) < CORNER_REACHED) ++corner;
  // The loop above stops on the last corner, so the player keeps heading there even when it is
  // near. An empty path falls back to the goal point.
  return corner < path.size() ? path[corner] : goalPoint;
}

Autopilot::Plan Autopilot::PlanHider(PlayerVesmar& player, const Vector3& pos) {
  GamePlayControllerVesmar* controller = Controller();
  MapVesmar* map = controller ? controller->CurrentMap() : nullptr;
  WeaponDataVesmar* weapon = player.curWeaponData;
  bool melee = !weapon || weapon->IsMeele;
  float range = weapon && weapon->AttackRange > 0 ? weapon->AttackRange : DEFAULT_GUN_RANGE;
  Vector3 eye = pos + Vector3(0, EYE_HEIGHT, 0);

  CharacterVesmar* nearest = VisibleOpponent(eye, 1e9f, false);
  float nearestDistance = nearest ? FlatDistance(nearest->transform->Position(), pos) : 1e9f;
  target = melee ? (nearestDistance < 3.0f ? nearest : nullptr) : VisibleOpponent(eye, range, true);

  // Too close: back away, still facing and firing. The way out is the mesh point (of eight, 10 m
  // off) the seekers would need the longest walk to reach, kept for half a second.
  if (nearest && nearestDistance < settings.fleeDistance && !(melee && target)) {
    fleeTimer -= 1.0f / 60;
    if (fleeTimer <= 0 || glm::distance(fleePoint, pos) < 1.5f) {
      fleeTimer = 0.5f;
      float bestScore = -1e9f;
      for (int i = 0; i < 8; ++i) {
        float a = glm::radians(45.0f * static_cast<float>(i));
        Vector3 end = pos + Vector3(std::sin(a), 0, std::cos(a)) * 10.0f;
        NavRaycastHit hit = NavMesh::Raycast(pos, end);
        Vector3 point = hit.hit ? hit.point : end;
        if (glm::distance(point, pos) < 2.0f) continue;
        float score = 1e9f;
        for (CharacterVesmar* c : opponents) {
          if (glm::distance(c->transform->Position(), pos) > 25.0f) continue;
          NavPath p = NavMesh::CalculatePath(c->transform->Position(), point);
          float walk = p.status == NavPathStatus::NotFound ? 0.0f : p.Length();
          score = std::min(score, walk);
        }
        if (score > bestScore) bestScore = score, fleePoint = point;
      }
      if (bestScore <= -1e8f) fleePoint = pos + Flat(pos - nearest->transform->Position());
    }
    return {fleePoint, Goal::Flee};
  }
  // The objective decides a collect or place match: its points come first.
  if (map && controller->checkMission) {
    const MapMissionControllerVesmar* best = nullptr;
    float bestDistance = 1e9f;
    for (const MapMissionControllerVesmar* m : map->MissionObjects()) {
      if (!m || m->IsDone() || !m->gameObject->ActiveInHierarchy()) continue;
      float d = glm::distance(m->transform->Position(), pos);
      if (d < bestDistance) best = m, bestDistance = d;
    }
    if (best) return {best->transform->Position(), Goal::Objective};
  }
  // Bare hands or an empty gun: fetch a weapon.
  if (map && (melee || player.curBulletNum <= 0)) {
    const CollectableItemVesmar* best = nullptr;
    float bestDistance = 1e9f;
    for (const ItemsSpawnVesmar* point : map->weaponAvailablePositions) {
      if (!point || !point->item || !point->item->gameObject->ActiveInHierarchy()) continue;
      // A special weapon is given only through its try offer, which the autopilot declines: standing
      // on it after that gives nothing, and it stood there for the rest of the match.
      if (auto* weapon = dynamic_cast<const CollectableWeaponVesmar*>(point->item); weapon && weapon->isSpecial) continue;
      float d = glm::distance(point->item->transform->Position(), pos);
      if (d < bestDistance) best = point->item, bestDistance = d;
    }
    if (best) return {best->transform->Position(), Goal::Weapon};
  }
  if (target) {
    float d = FlatDistance(target->transform->Position(), pos);
    if (d <= range * settings.engageFraction) return {std::nullopt, Goal::Engage};
    return {target->transform->Position(), Goal::Engage};
  }
  if (nearest) return {nearest->transform->Position(), Goal::Hunt};
  return {std::nullopt, Goal::Wander};
}

// Takes the nearest opponent through walls as well, and makes it both the walking goal and the aim
// target.
Autopilot::Plan Autopilot::PlanSeeker(PlayerVesmar& /*player*/, const Vector3& pos) {
  CharacterVesmar* best = nullptr;
  float bestDistance = 1e9f;
  for (CharacterVesmar* c : opponents) {
    float d = glm::distance(c->transform->Position(), pos);
    if (d < bestDistance) best = c, bestDistance = d;
  }
  target = best;
  if (!best) return {std::nullopt, Goal::Wander};
  return {best->transform->Position(), Goal::Hunt};
}

bool Autopilot::WatchAd() {
  std::optional<ShownAdState> ad = AdNetwork().ShownAd();
  if (!ad) {
    adReleased = false;
    return false;
  }
  // Controls are let go once per ad; the flag is cleared when no ad is up, ready for the next one.
  if (!adReleased) {
    Release();
    adReleased = true;
  }
  // A rewarded ad is kept open until its reward is earned, even if it could be closed sooner.
  if (!ad->closable || (ad->format == AdFormat::Rewarded && !ad->rewardEarned)) return true;
  GameObject* view = GetWorld().Find("HouseAd");
  Transform* close = view ? view->transform->Find("Card/CloseButton") : nullptr;
  if (Button* b = close ? close->gameObject->GetComponent<Button>() : nullptr) b->Press();
  return true;
}

// The member pointer selects the counter in videos that both limits this skill and records its
// use. Skills without useAds skip the video checks and are not counted.
bool Autopilot::PressSkill(SkillCallerVesmar* skill, int VideoUses::*purpose) {
  if (!skill || skill->IsReloading || !skill->gameObject->ActiveInHierarchy() || !skill->mainButton ||
      !skill->mainButton->IsInteractable())
    return false;
  // A player sees whether a video is ready and does not press in vain, and watches only so many.
  if (skill->useAds && (!AdManager::Ins() || !AdManager::Ins()->IsRewardVideoAvailable() ||
                        videos.*purpose >= settings.videosPerSkill))
    return false;
  skill->mainButton->Press();
  if (!skill->useAds) return true;
  // A press that brought up no ad is neither counted nor reported as success, so the scan skill is
  // tried again on a later frame.
  if (!AdNetwork().ShownAd()) return false;
  CountVideo(purpose);
  return true;
}

void Autopilot::UseSkills(PlayerVesmar& player, const Vector3& pos, bool hider) {
  GUIController* gui = GUIController::Ins();
  auto* hud = gui ? dynamic_cast<GamePlayGUIVesmar*>(gui->GetGUI(GUINamesVesmar::GamePlay)) : nullptr;
  if (!hud || !hud->gameObject->ActiveInHierarchy()) return;
  // Stays at 1e9 when there are no opponents, so the speed skill is not used for fleeing from
  // nobody.
  float nearest = 1e9f;
  for (CharacterVesmar* c : opponents) nearest = std::min(nearest, FlatDistance(c->transform->Position(), pos));
  // A look at where everyone is, once the match has settled.
  if (!scanned && matchSeconds > 4) scanned = PressSkill(hud->scanSkillCaller, &VideoUses::scan);
  if (hider) {
    const int maxHP = player.CurrentData() ? player.CurrentData()->HP : 100;
    if (goal == Goal::Flee && nearest < settings.fleeDistance) PressSkill(hud->speedSkillCaller, &VideoUses::speed);
    // Hidden while it looks for a weapon at the start (hidden when hurt and cornered, it all but
    // never lost: 99 % of 100 House matches).
    if (goal == Goal::Weapon && matchSeconds > 8) PressSkill(hud->invisibleSkillCaller, &VideoUses::hide);
    (void)maxHP;
    const bool gun = player.curWeaponData && !player.curWeaponData->IsMeele;
    // Needs the goal and target of this frame's plan, which is why Tick calls this after planning.
    if (gun && goal == Goal::Engage && player.curBulletNum <= 2 && player.CanReload)
      PressSkill(hud->addBulletSkillCaller, &VideoUses::ammo);
  } else if (target && FlatDistance(target->transform->Position(), pos) > 15) {
    PressSkill(hud->speedSkillCaller, &VideoUses::speed);
  }
}

bool Autopilot::AnswerPopups() {
  GUIController* screens = GUIController::Ins();
  if (!screens) return false;
  // The in-match offers stop the match while they are open; a player declines them (the ads
  // issue's videos aside) with their skip buttons, which may take a moment to grow in.
  struct Popup {
    const char* screen;
    const char* skip;
  };
  static const Popup popups[] = {
      {GUINamesVesmar::GameplayBoosterPackagePopup, "Content/Panel/SkipButton"},
      {GUINamesVesmar::GameplayTryPopup, "Content/Panel/SkipParent/SkipButton"},
  };
  for (const Popup& p : popups) {
    BaseGUI* gui = screens->GetGUI(p.screen);
    if (!gui || !gui->isOpenning) continue;
    Release();
    Transform* skip = gui->transform->Find(p.skip);
    Button* button = skip ? skip->gameObject->GetComponent<Button>() : nullptr;
    // The press waits until the button has reached full size and the popup has stopped animating.
    // Until then the frame is still taken, so play does not go on behind the popup.
    if (button && !gui->isAnimating && skip->LocalScale().x >= 0.999f) button->Press();
    return true;
  }
  return false;
}

bool Autopilot::AnswerScreens(float dt) {
  GUIController* screens = GUIController::Ins();
  if (!screens) return false;
  // A sandbox run that has won its fights leaves through the pause screen's HOME instead.
  const bool leaving = wavesCleared >= settings.sandboxWaves;
  // While leaving a sandbox the pause screen is passed over here, because resuming would undo the
  // exit that TickSandbox is working on.
  if (auto* pause = screens->GetGUI<SettingGUIVesmar>(GUINamesVesmar::Setting); pause && pause->IsPause() && !leaving) {
    Release();
    pauseWaited += dt;
    if (pauseWaited >= settings.pauseSeconds && pause->returnButton && !pause->isAnimating) {
      pause->returnButton->Press();
      ++pauses;
    }
    return true;
  }
  if (auto* team = screens->GetGUI<SelectTeamGUIVesmar>(GUINamesVesmar::SelectTeam); team && team->isOpenning) {
    Release();
    const TeamNextBot wanted = settings.seekerRole ? TeamNextBot::Seeker : TeamNextBot::Hider;
    // A person sees whether a video is ready and does not press in vain.
    const bool videoReady = !AdManager::Ins() || AdManager::Ins()->IsRewardVideoAvailable();
    if (team->isAnimating || team->VideoPending() || !videoReady) return true;
    for (SelectTeamItemControllerVesmar* card : team->items)
      if (card && card->team == wanted && card->button) {
        card->button->Press();
        break;
      }
    return true;
  }
  if (auto* offer = screens->GetGUI<NextBotGUIVesmar>(GUINamesVesmar::NextBot); offer && offer->isOpenning) {
    if (offer->noThanksButton && offer->noThanksButtonParent && offer->noThanksButtonParent->LocalScale().x >= 0.999f)
      offer->noThanksButton->Press();
    return true;
  }
  return false;
}

bool Autopilot::MaybePause() {
  if (pausedOnce || settings.pauseAtSeconds <= 0 || matchSeconds < settings.pauseAtSeconds) return false;
  GUIController* screens = GUIController::Ins();
  auto* hud = screens ? screens->GetGUI<GamePlayGUIVesmar>(GUINamesVesmar::GamePlay) : nullptr;
  if (!hud || !hud->pauseButton || !hud->CanPause()) return false;
  // Set just once the HUD is able to pause; earlier attempts return false and are repeated on the
  // next frame.
  pausedOnce = true;
  pauseWaited = 0;
  // Nothing must stay held across the pause, since Tick sends no play input while the pause screen
  // takes its frames.
  Release();
  hud->pauseButton->Press();
  return true;
}

void Autopilot::Tick(float dt) {
  // Each of these returns true when it has used up the frame, and the order matters: an ad comes
  // before a popup, and a popup before the other screens.
  if (WatchAd()) return;
  if (AnswerPopups()) return;
  if (AnswerScreens(dt)) return;
  GamePlayControllerVesmar* controller = Controller();
  PlayerVesmar* player = controller ? controller->CurrentPlayer() : nullptr;
  GameCharactersControllerVesmar* roster = controller ? controller->CharactersController() : nullptr;
  if (!player || !roster || !controller->IsPlaying() || !player->IsAlive() || !player->isActiving) {
    // Goal None marks that the controls were already let go, so the release is not repeated on
    // each idle frame.
    if (fireHeld || goal != Goal::None) Release();
    goal = Goal::None;
    target = nullptr;
    // A thumb resting on the stick while play is about to start (it also dismisses a
    // first-match overlay that waits for a touch).
    if (controller && controller->IsPlaying() && player && player->IsAlive())
      NewJoystickControllerVesmar::OnChangeInput(Vector2(0.0f));
    return;
  }
  // A jump lasts from the frame that found the player stuck to the next frame of play, which makes
  // it a short tap.
  if (jumpHeld) {
    DesktopInputVesmar::OnJumpButton(false);
    jumpHeld = false;
  }
  Vector3 pos = player->transform->Position();
  // Returns before matchSeconds grows, so time spent placing seekers counts neither toward the
  // pause nor toward the skill delays.
  if (player->IsPlacingSeekers()) {
    TickSandbox(*player, pos, dt);
    return;
  }
  wasPlacing = false;
  bool hider = player->CurrentTeam == TeamNextBot::Hider;
  // Rebuilt every frame from the living, visible characters of the other side, so planners do not
  // meet someone who has since died or hidden.
  opponents.clear();
  for (CharacterVesmar* c : hider ? roster->ActivingSeekers() : roster->ActivingHiders())
    if (c && c != player && c->IsAlive() && c->IsVisible) opponents.push_back(c);

  Plan plan = hider ? PlanHider(*player, pos) : PlanSeeker(*player, pos);
  goal = plan.goal;
  matchSeconds += dt;
  if (MaybePause()) return;
  UseSkills(*player, pos, hider);

  // Stuck against something: jump and take a short sideways detour.
  windowTimer += dt;
  if (windowTimer >= STUCK_WINDOW) {
    // Standing still on purpose, or within 1.5 m of the goal, is not being stuck.
    bool wanted = plan.point.has_value() && FlatDistance(*plan.point, pos) > 1.5f;
    if (wanted && FlatDistance(windowStart, pos) < STUCK_DISTANCE) {
      ++detourCount;
      detourTimer = DETOUR_SECONDS;
      Vector3 r = Random::OnUnitSphere();
      // A random direction that points almost straight up or down has no usable flat part, and
      // normalizing it would divide by nearly zero; +x is taken instead.
      detour = glm::length(Flat(r)) > 1e-3f ? glm::normalize(Flat(r)) : Vector3(1, 0, 0);
      DesktopInputVesmar::OnJumpButton(true);
      jumpHeld = true;
    }
    windowStart = pos;
    windowTimer = 0;
  }

  Vector3 move(0.0f);
  // A running detour overrides the planned walk, while target and aim carry on as before.
  if (detourTimer > 0) {
    detourTimer -= dt;
    move = detour;
  } else if (plan.point && FlatDistance(*plan.point, pos) > 0.4f) {
    Vector3 next = NextCorner(pos, *plan.point);
    move = Flat(next - pos);
    if (glm::length(move) > 1e-3f) move = glm::normalize(move);
  } else if (goal == Goal::Engage) {
    // Side-step while shooting so the seekers' cones sweep less.
    float phase = static_cast<float>(detourCount % 2 ? 1 : -1);
    Vector3 toTarget = target ? Flat(target->transform->Position() - pos) : Vector3(0, 0, 1);
    // Turns the line to the target by a quarter: a target toward +z gives +x, which a phase of -1
    // makes -x.
    if (glm::length(toTarget) > 1e-3f) move = glm::normalize(Vector3(toTarget.z, 0, -toTarget.x)) * phase * 0.7f;
  }

  // Declared outside the block below because aimPoint refers to it until Steer has run.
  Vector3 aim(0.0f);
  const Vector3* aimPoint = nullptr;
  if (target) {
    aim = target->transform->Position() + Vector3(0, BODY_HEIGHT, 0);
    aimPoint = &aim;
  }
  Steer(*player, pos, move, aimPoint, dt);

  // Fire once the view is on the target; reload an empty magazine.
  bool fire = false;
  if (target) {
    PlayerRotatorVesmar* rotator = player->Rotator();
    Vector3 forward = rotator ? rotator->GetHorizontalVector() : player->transform->Forward();
    float yawError = std::fabs(YawTo(forward, aim - pos));
    float distance = FlatDistance(target->transform->Position(), pos);
    // Judged on yaw alone; height plays no part in the decision. A Seeker must also be within
    // striking distance.
    fire = yawError < settings.aimToleranceDegrees;
    if (!hider) fire = fire && distance < settings.seekerStrikeDistance;
  }
  if (hider && player->curBulletNum <= 0 && player->curWeaponData && !player->curWeaponData->IsMeele) {
    fire = false;
    // Spaces reload requests half a second apart while the magazine stays empty.
    reloadTimer -= dt;
    // After the last shot's animation, as a person would: a reload cut into an attack is lost.
    if (player->CanReload && !player->isAttacking && reloadTimer <= 0) {
      DesktopInputVesmar::OnReloadButton();
      reloadTimer = 0.5f;
    }
  }
  SetFire(fire);
}

void Autopilot::TickSandbox(PlayerVesmar& player, const Vector3& pos, float dt) {
  GamePlayControllerVesmar* controller = Controller();
  GUIController* screens = GUIController::Ins();
  auto* hud = screens ? screens->GetGUI<GamePlayGUIVesmar>(GUINamesVesmar::GamePlay) : nullptr;
  if (!controller || !hud) return;
  SetFire(false);
  // Subscribes once per controller, since a second subscription to the same one would count each
  // won fight twice.
  if (killAllController != controller) {  // counts the won fights of this controller
    if (killAllController == GamePlayControllerVesmar::Ins() && killAllController)
      killAllController->OnKillAllSandboxMode.Remove(killAllSub);
    killAllController = controller;
    killAllSub = controller->OnKillAllSandboxMode.Add([this] { ++wavesCleared; });
  }
  if (!wasPlacing) {  // a new placing phase: the first of the match, or after a won fight
    wasPlacing = true;
    placedThisWave = 0;
    placeTimer = 0.5f;  // let the view settle after the fight
  }
  // A tutorial page may stand over the controls; a tap on it goes on as a player's would.
  if (Time::TimeScale() <= 0.0f) NewJoystickControllerVesmar::OnChangeInput(Vector2(0.0f));

  if (wavesCleared >= settings.sandboxWaves) {
    goal = Goal::Leave;
    NewJoystickControllerVesmar::OnChangeInput(Vector2(0.0f));
    DragControllerVesmar::OnChangeInput(Vector2(0.0f));
    // Allows one press a second. The first, at once, normally opens the pause screen and the next
    // one finds its HOME button, while leaveWaited runs toward the four-second fallback.
    leaveTimer -= dt;
    leaveWaited += dt;
    if (leaveWaited > 4.0f && controller->IsPlaying()) {  // a pause screen without a working HOME
      Log::Warning("[Autopilot] the pause screen did not leave the sandbox; quitting the match");
      controller->QuitGame(false);
      if (screens) screens->ShowGUI(GUINamesVesmar::Home);
      return;
    }
    if (leaveTimer > 0) return;
    leaveTimer = 1.0f;
    // The pause screen's HOME, as a player leaves; its own button when the screen has one.
    BaseGUI* pause = screens->GetGUI(GUINamesVesmar::Setting);
    Transform* home = pause && pause->isOpenning ? pause->transform->Find("Content/Panel/HomeButton") : nullptr;
    Button* homeButton = home ? home->gameObject->GetComponent<Button>() : nullptr;
    if (homeButton && homeButton->interactable && home->gameObject->ActiveInHierarchy()) homeButton->Press();
    else if (hud->pauseButton) hud->pauseButton->Press();
    return;
  }

  goal = Goal::Place;
  NewJoystickControllerVesmar::OnChangeInput(Vector2(0.0f));
  // The n-th seeker of the wave stands 12 m off, a quarter turn further round each time.
  PlayerRotatorVesmar* rotator = player.Rotator();
  Transform* yawNode = rotator && rotator->horizontalRotator ? rotator->horizontalRotator : player.transform;
  // Angles are measured in the world, not from the player's view. The first wave aims at 0 and 90
  // degrees, the second at 45 and 135, so successive waves do not stand in the same places.
  const float angle = glm::radians(90.0f * static_cast<float>(placedThisWave) + 45.0f * static_cast<float>(wavesCleared));
  const Vector3 aim = pos + Vector3(std::sin(angle), 0, std::cos(angle)) * 12.0f;
  Steer(player, pos, Vector3(0.0f), &aim, dt);
  placeTimer -= dt;
  if (placeTimer > 0) return;
  // The spawn button waits for the view to come within 3 degrees and for the preview bot to be
  // active, so the seeker is placed in the intended direction.
  const bool facing = std::fabs(YawTo(Flat(yawNode->Forward()), aim - pos)) < 3.0f;
  BotVesmar* preview = controller->curSpawnBot;
  const bool shown = preview && preview->gameObject->ActiveSelf();
  if (placedThisWave < settings.sandboxSeekersPerWave) {
    if (facing && shown && hud->spawnButton) {
      hud->spawnButton->Press();
      ++placedThisWave;
      placeTimer = 0.3f;
    }
    return;
  }
  // The player heals between fights; the next one starts at full health.
  if (player.curHP < player.TotalHealth()) return;
  if (hud->startPlayButton) hud->startPlayButton->Press();
  goal = Goal::None;
}

void Autopilot::Steer(PlayerVesmar& player, const Vector3& pos, const Vector3& moveDirection,
                      const Vector3* aimPoint, float dt) {
  PlayerRotatorVesmar* rotator = player.Rotator();
  Transform* yawNode = rotator && rotator->horizontalRotator ? rotator->horizontalRotator : player.transform;
  // Flattened and normalized again, so looking up or down does not shorten the walking axes.
  Vector3 forward = Flat(yawNode->Forward());
  Vector3 right = Flat(yawNode->Right());
  if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
  if (glm::length(right) > 1e-4f) right = glm::normalize(right);

  // The stick is read against the view: project the wanted direction onto it.
  Vector2 stick(0.0f);
  if (glm::length(moveDirection) > 1e-3f) {
    // If forward is +x and right is -z, a wish to go toward +z gives (-1, 0), full left.
    // Normalizing makes the stick either zero or fully pushed, whatever the length of
    // moveDirection.
    stick = Vector2(glm::dot(moveDirection, right), glm::dot(moveDirection, forward));
    if (glm::length(stick) > 1e-3f) stick = glm::normalize(stick);
  }
  NewJoystickControllerVesmar::OnChangeInput(stick);

  // Look at the target, else where the walk goes.
  Vector3 lookAt = aimPoint ? *aimPoint - pos : moveDirection;
  // Degrees per second that one unit of look input yields, used to turn a wanted rate into input.
  // The fallback of 10 prevents a division by zero.
  float perInput = rotator ? rotator->rotationSpeed * rotator->sensitivity : 10.0f;
  if (perInput <= 1e-3f) perInput = 10.0f;
  Vector2 look(0.0f);
  if (glm::length(Flat(lookAt)) > 1e-3f) {
    float yaw = YawTo(forward, lookAt);
    // With a gain of 8, 10 degrees off asks for 80 degrees per second; 90 degrees off would ask
    // for 720 and is held to 540. The limit below matters for frames longer than 1/8 s, where the
    // gain alone would turn past the target.
    float rate = std::clamp(yaw * settings.turnGain, -settings.maxTurnRate, settings.maxTurnRate);
    // Do not overshoot within one frame.
    if (dt > 0 && std::fabs(rate * dt) > std::fabs(yaw)) rate = yaw / dt;
    look.x = rate / perInput;
  }
  if (rotator) {
    float wantedPitch = 0;
    if (aimPoint) {
      Vector3 eye = pos + Vector3(0, EYE_HEIGHT, 0);
      float flat = glm::length(Flat(*aimPoint - eye));
      // Positive pitch looks down: a body 0.5 m below the eye and 5 m away gives about +5.7
      // degrees. The 0.1 m floor keeps the angle defined for a target straight above or below.
      wantedPitch = -glm::degrees(std::atan2(aimPoint->y - eye.y, std::max(flat, 0.1f)));
    }
    // Without an aim point the wanted pitch is 0, so the view levels out while walking.
    float error = wantedPitch - rotator->targetVerticalRotate;
    float rate = std::clamp(error * settings.turnGain, -settings.maxTurnRate, settings.maxTurnRate);
    if (dt > 0 && std::fabs(rate * dt) > std::fabs(error)) rate = error / dt;
    // The look input has the opposite sign to the pitch change it asks for.
    look.y = -rate / perInput;
  }
  DragControllerVesmar::OnChangeInput(look);
}
