/*
 * Turns match events into text, fill amounts and shown or hidden groups, and passes button presses
 * back to the player and the match controller. SetUp wires both directions; Open then resets the
 * widgets and, when its first parameter is true, fills them for a new match from the parameters
 * after it. From there the event handlers keep the display current, while Update polls window
 * focus, Esc and dropped files. The skill rings act as timers too: their end callbacks switch
 * effects off and finish a reload. The game's time scale is shared state: the tutorial sets it to
 * 0, and CanPause reads it before a pause is allowed. OnDestroy runs the stored removers, because
 * the handlers hold a pointer to this screen.
 */
#include "match/gui/GamePlayGUIVesmar.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "characters/base/CharacterVesmar.h"
#include "characters/player/PlayerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/gui/BossHPBarVesmar.h"
#include "match/gui/GameStatusBarVesmar.h"
#include "match/gui/HintHandControllerVesmar.h"
#include "match/gui/StartGameCountDownVesmar.h"
#include "match/gui/TargetArrowControllerVesmar.h"
#include "match/gui/TutorialHoleControllerVesmar.h"
#include "match/gui/SkillCallerVesmar.h"
#include "match/input/DragControllerVesmar.h"
#include "match/input/NewJoystickControllerVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "match/map/MapVesmar.h"
#include "platform/app.h"
#include "platform/component_registry.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/minimap_view.h"
#include "platform/time.h"
#include "platform/window.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/audio/AudioManager.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/settings/SettingGUIVesmar.h"
#include "services/RemoteConfigManager.h"

namespace {
// Subscribes to a class-wide or controller event and remembers how to leave it.
template <class Event, class Fn> std::function<void()> Join(Event& event, Fn&& fn) {
  // The id from Add picks out this one handler, so leaving does not disturb other listeners. The
  // event is held by reference and must still exist when the returned closure runs.
  auto id = event.Add(std::forward<Fn>(fn));
  return [&event, id] { event.Remove(id); };
}
// Both overloads accept null, so a widget that a layout leaves out needs no check at the call.
void Show(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
// Switches the whole game object that carries the component, children included, not just the
// component.
void Show(Component* c, bool shown) {
  if (c) c->gameObject->SetActive(shown);
}
void SetText(Text* t, std::string value) {
  if (t) t->SetText(std::move(value));
}
}  // namespace

// Looked up anew on each call instead of being stored, so handlers that fire late get the current
// player, or null when there is no controller.
PlayerVesmar* GamePlayGUIVesmar::Player() {
  auto* gc = GamePlayControllerVesmar::Ins();
  return gc ? gc->player : nullptr;
}

// Each call adds another set of handlers, so it should run once between creation and OnDestroy; a
// second run would make one event do its work twice.
void GamePlayGUIVesmar::SetUp() {
  unsubscribe.push_back(Join(PlayerVesmar::OnSkillCollect, [this](BoosterTypeVesmar t) { OnPlayerCollectBooster(t); }));
  unsubscribe.push_back(Join(PlayerVesmar::OnBulletChange, [this](int32_t c, int32_t t) { OnBulletNumChange(c, t); }));
  unsubscribe.push_back(Join(PlayerVesmar::OnHPChange, [this](float c, float t) { OnHpChange(c, t); }));
  unsubscribe.push_back(Join(PlayerVesmar::OnReload, [this](float s) { OnPlayerReload(s); }));
  unsubscribe.push_back(Join(PlayerVesmar::StopReload, [this] { StopReload(); }));
  unsubscribe.push_back(Join(PlayerVesmar::OnWeaponChange, [this](TeamNextBot t, WeaponDataVesmar* w) { SetButtonDisplay(t, w); }));
  unsubscribe.push_back(Join(PlayerVesmar::TurnOnHint, [this](int32_t id) { TurnOnHintHand(id); }));
  unsubscribe.push_back(Join(PlayerVesmar::UpdateJumpButton, [this](float f) { UpdateJumpBar(f); }));
  // These events belong to a controller instance, unlike the class-wide player events above, so
  // they can be joined only when a controller already exists at this point.
  if (auto* gc = GamePlayControllerVesmar::Ins()) {
    unsubscribe.push_back(Join(gc->OnMissionAdd, [this](int c, int t) { UpdateMissionText(c, t); }));
    unsubscribe.push_back(Join(gc->UpdateGameplayTime, [this](int s) { UpdateGameplayTime(s); }));
    unsubscribe.push_back(Join(gc->OnKillAllSandboxMode, [this] { OnStartSandboxMode(); }));
    unsubscribe.push_back(Join(gc->TurnOnSandboxTutorial, [this](int step) { TurnOnTutorialSandboxMode(step); }));
    unsubscribe.push_back(Join(gc->UpdateTargetArrow, [this](const std::vector<CharacterVesmar*>& t, const std::vector<float>& a) {
      UpdateArrowTarget(t, a);
    }));
    // These two are single slots that are assigned, not lists that are added to: whatever was
    // there before is replaced. That is why they need their own remover below instead of Join.
    gc->OnRewardStartLoad = [this](float time, std::function<void()> done) { OnPlayerEnterSpecialItem(time, std::move(done)); };
    gc->OnRewardEndLoad = [this] { OnPlayerExitSpecialItem(); };
    // The pointer is compared with the current controller before it is used, so nothing is written
    // through it once another controller, or none, has taken its place. The comma puts both resets
    // under the one if.
    unsubscribe.push_back([gc] {
      if (GamePlayControllerVesmar::Ins() == gc) gc->OnRewardStartLoad = nullptr, gc->OnRewardEndLoad = nullptr;
    });
  }
  unsubscribe.push_back(Join(GameCharactersControllerVesmar::UpdateCharacterNum,
                             [this](CharacterVesmar* c, TeamNextBot t, int d) { OnRemoveCharacter(c, t, d); }));
  unsubscribe.push_back(Join(NewJoystickControllerVesmar::OnChangeInput, [this](Vector2 d) { TurnOffTutorial(d); }));
  unsubscribe.push_back(Join(DragControllerVesmar::OnChangeInput, [this](Vector2 d) { TurnOffTutorial(d); }));

  if (pauseButton) pauseButton->onClick.AddListener([this] { OnPauseButtonClick(); });
  if (jumpButton) {
    jumpButton->AddListener(PointerEventType::PointerDown, [this](PointerEventData&) { OnJump(); });
    jumpButton->AddListener(PointerEventType::PointerUp, [this](PointerEventData&) { EndClickJump(); });
  }
  auto* gc = GamePlayControllerVesmar::Ins();
  if (spawnButton) spawnButton->onClick.AddListener([this] {
      auto* c = GamePlayControllerVesmar::Ins();
      // A refused spawn ends here, so the tutorial advances only when a bot was really placed.
      if (!c || !c->SpawnSandboxBot()) return;
      // The first seeker placed: the tutorial moves on to the start button.
      if (DataManagerVesmar::Ins() && DataManagerVesmar::Ins()->SandboxTutorialStep() == 1) TurnOnTutorialSandboxMode(1);
    });
  if (deleteButton) deleteButton->onClick.AddListener([] {
      if (auto* c = GamePlayControllerVesmar::Ins()) c->DeleteSandboxBot();
    });
  if (startPlayButton) startPlayButton->onClick.AddListener([this] {
      auto* c = GamePlayControllerVesmar::Ins();
      // When the controller refuses to start, the placing controls stay up and the tutorial step
      // is left alone.
      if (!c || !c->StartPlaySandboxMode()) return;
      ShowPlacingControls(false);
      DataManagerVesmar* store = DataManagerVesmar::Ins();
      // Storing step 2 makes this block run once: the next start no longer finds step 1. The -1
      // matches no group index, so all the tutorial groups are hidden.
      if (store && store->SandboxTutorialStep() == 1) {
        store->SetSandboxTutorialStep(2);
        TurnOnTutorialSandboxMode(-1);
      }
    });
  if (changeSpawnButton) changeSpawnButton->onClick.AddListener([] {
      if (GUIController* screens = GUIController::Ins()) screens->ShowGUI(GUINamesVesmar::SandboxSelectPopup);
    });
  (void)gc;

  // The four skills: an effect of `seconds` switched on and off, locked for as long.
  auto skill = [](SkillCallerVesmar* caller, int seconds, const char* name, std::function<void(bool)> effect) {
    if (!caller) return;
    // The effect is copied into both callbacks, since they live on in the caller after this helper
    // has returned. CanUse asks for the controller at the time of use, so with no controller the
    // skill is refused.
    caller->SetUp(static_cast<float>(seconds), static_cast<float>(seconds), name)
        .OnUse([effect] { effect(true); })
        .OnEnd([effect] { effect(false); })
        .CanUse([] {
          auto* c = GamePlayControllerVesmar::Ins();
          return c && c->CanUseSkill();
        });
  };
  skill(scanSkillCaller, ConstantsVesmar::TIME_USE_SCAN_SKILL, "scan",
        [](bool on) { GamePlayControllerVesmar::TurnOnOffScan.Invoke(on); });
  // Extra bullets last until the next reload: the effect has no length, so its end never comes.
  skill(addBulletSkillCaller, ConstantsVesmar::TIME_USE_ADD_BULLET_SKILL, "add_bullet", [](bool on) {
    if (!on) {
      if (PlayerVesmar* p = Player()) p->ResetExtraBullet();
    } else if (auto* c = GamePlayControllerVesmar::Ins()) {
      c->AddPlayerBullet();
    }
  });
  skill(invisibleSkillCaller, ConstantsVesmar::TIME_USE_INVISIBLE_SKILL, "invisible", [](bool on) {
    // The flag is inverted: skill on means visible off, and the end of the ring makes the player
    // visible again.
    if (PlayerVesmar* p = Player()) p->SetVisible(!on);
  });
  skill(speedSkillCaller, ConstantsVesmar::TIME_USE_SPEED_SKILL, "speed", [](bool on) {
    if (PlayerVesmar* p = Player()) p->SetBoosterSpeed(on);
  });
  // Use starts the player's reload and the end of the ring completes it. The times given here are
  // only starting values: SetButtonDisplay replaces them with the weapon's ReloadTime, and
  // OnPlayerReload passes the time for each run.
  if (reloadSkillCaller)
    reloadSkillCaller->SetUp(1, 1, "reload")
        .OnUse([this] { OnUseReload(); })
        .OnEnd([this] { OnPlayerEndReload(); })
        .CanUse([] {
          auto* c = GamePlayControllerVesmar::Ins();
          return c && c->CanReload();
        });
}

void GamePlayGUIVesmar::OnDestroy() {
  // The stored closures must run before this object goes, or the class-wide events would go on
  // calling handlers with a dangling pointer. Clearing the list makes a repeated call harmless.
  for (auto& u : unsubscribe) u();
  unsubscribe.clear();
}

// Rings, arrows, hints and the clock text are reset on each opening; health, names, team counts
// and mission text change only for a new match.
void GamePlayGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  BaseGUI::Open(initParams, std::move(finish));
  // The flag and the visibility change together: GetNewTargetArrow goes by IsActive alone when it
  // looks for a free arrow, and UpdateArrowTarget skips arrows without it.
  for (TargetArrowControllerVesmar* a : targetArrows)
    if (a) a->IsActive = false, a->gameObject->SetActive(false);
  Show(jumpFill, RemoteConfigManager::ReadBool(8, true));
  if (bgAudioClip && AudioManager::Ins()) AudioManager::Ins()->ChangeBGMusic(bgAudioClip);
  for (SkillCallerVesmar* s : {scanSkillCaller, invisibleSkillCaller, speedSkillCaller, addBulletSkillCaller,
                               reloadSkillCaller, fakeReloadSkillCaller, adsSkillCaller})
    if (s) s->StopReload();
  Show(fakeReloadSkillCaller, false);
  Show(adsSkillCaller, false);
  Show(extraMissionText, false);
  SetText(gameplayTimeText, "0");
  for (GameObject* g : sandboxTutorialGroups) Show(g, false);

  // Parameters are read by position, so the caller's order has to match indexes 0 to 9 here. With
  // index 0 absent or false the rest are not read, and the screen reopens with the values it had.
  const bool newMatch = GetGUIParam<bool>(initParams, 0, false);
  if (newMatch) {
    const auto hiders = GetGUIParam<std::vector<CharacterVesmar*>>(initParams, 1, {});
    const auto seekers = GetGUIParam<std::vector<CharacterVesmar*>>(initParams, 2, {});
    const TeamNextBot team = GetGUIParam<TeamNextBot>(initParams, 3, TeamNextBot::Hider);
    WeaponDataVesmar* weapon = GetGUIParam<WeaponDataVesmar*>(initParams, 4, nullptr);
    const int32_t totalHealth = GetGUIParam<int32_t>(initParams, 5, 100);
    const auto mode = GetGUIParam<GameplayModeNextbot>(initParams, 6, GameplayModeNextbot::Normal);
    const auto missionType = GetGUIParam<MissionTypeVesmar>(initParams, 7, MissionTypeVesmar::KillAll);
    const int32_t need = GetGUIParam<int32_t>(initParams, 8, 0);
    const auto names = GetGUIParam<std::vector<std::string>>(initParams, 9, {});

    // Hidden first for every mode; a sandbox match brings the group back a few lines down through
    // ShowPlacingControls.
    Show(sandboxModeGroup, false);
    if (bossHPBar) bossHPBar->ResetBar();
    if (DataManagerVesmar::Ins() && DataManagerVesmar::Ins()->IsTutorial()) StartTutorial();
    // Has to come before the mission block below: SetButtonDisplay writes the default text into
    // missionText, which would wipe out the objective set there.
    SetButtonDisplay(team, weapon);
    if (mode == GameplayModeNextbot::Sandbox) ShowPlacingControls(true);
    // Only a Hider with something to place or collect gets the counter. With need at 5 it starts
    // as "0/5", and UpdateMissionText then rewrites it in the same form.
    if (team == TeamNextBot::Hider && missionType != MissionTypeVesmar::KillAll) {
      SetText(missionText, missionType == MissionTypeVesmar::PlaceObject ? "Place All Object" : "Collect All Item");
      Show(extraMissionText, true);
      SetText(extraMissionText, "0/" + std::to_string(need));
    }
    // Passing the total as both values gives a full bar: 100 of 100 shows "100" with a fill of 1.
    OnHpChange(static_cast<float>(totalHealth), static_cast<float>(totalHealth));
    if (statusBar) statusBar->SetUp(hiders, seekers);
    // Label i takes name i. With 3 names and 4 labels the last label is hidden; names beyond the
    // labels are not shown. The colour is set back because OnRemoveCharacter may have tinted the
    // label in an earlier match.
    for (size_t i = 0; i < botNameText.size(); ++i) {
      Text* label = botNameText[i];
      if (!label) continue;
      const bool used = i < names.size();
      label->gameObject->SetActive(used);
      if (used) {
        label->SetText(names[i]);
        label->SetColor(aliveColor);
      }
    }
  }
  Show(timerText, false);
  for (HintHandControllerVesmar* h : hintHands) Show(h, false);
  PrepareMinimap();
}

// Runs at the end of each Open and returns early when the view is missing or the map is switched
// off.
void GamePlayGUIVesmar::PrepareMinimap() {
  if (!minimapView) return;
  const bool shown = Minimap::Visible();
  minimapView->gameObject->SetActive(shown);
  if (!shown) return;
  if (PlayerVesmar* p = Player()) minimapView->follow = p->transform;
  // The map's own picture when it has one, else one baked from its drawn geometry once per map
  // scene.
  static int bakedScene = -1;
  // Kept only to be compared with the current picture, never read through. Both statics are shared
  // by all instances of this screen, so a new screen on the same map scene can reuse the baked
  // picture.
  static const Bitmap* baked = nullptr;
  auto* gc = GamePlayControllerVesmar::Ins();
  MapVesmar* map = gc ? gc->CurrentMap() : nullptr;
  if (!map) return;
  const int scene = map->gameObject->SceneIndex();
  const MapDataVesmar* data = gc->CurrentMapData();
  if (data && data->MinimapImage) {
    // An authored picture is set again only when a different one is in place, which also spares
    // measuring the scene's drawn area.
    if (Minimap::MapPicture() != data->MinimapImage) Minimap::SetMapPicture(data->MinimapImage, SceneDrawnArea(scene));
    return;
  }
  // The scene number alone is not enough: another map's authored picture may have replaced the
  // baked one since, and then it has to be baked again. The last test keeps a null picture from
  // matching a null baked pointer, so a bake that gave nothing is tried again on the next opening.
  if (scene == bakedScene && Minimap::MapPicture().get() == baked && baked) return;
  const Bounds area = SceneDrawnArea(scene, 4);
  ImagePtr picture = BakeMinimapPicture(area, 512, scene);
  Minimap::SetMapPicture(picture, area);
  bakedScene = scene;
  baked = picture.get();
}

void GamePlayGUIVesmar::Close(std::function<void()> finish) {
  BaseGUI::Close(std::move(finish));
  // The other rings are not touched here; Open stops them along with these three.
  for (SkillCallerVesmar* s : {scanSkillCaller, invisibleSkillCaller, speedSkillCaller})
    if (s) s->StopReload();
}

// Called by Open and again on each weapon change. A Hider without a weapon counts as not melee, so
// the bullet widgets are shown but keep their old text and times.
void GamePlayGUIVesmar::SetButtonDisplay(TeamNextBot team, WeaponDataVesmar* weapon) {
  if (team == TeamNextBot::Hider) {
    const bool melee = weapon && weapon->IsMeele;
    Show(hunterExtraGroup, true);
    Show(bulletGroup, !melee);
    Show(addBulletSkillCaller, !melee);
    if (weapon) {
      // Both rings get the same length, because OnPlayerReload runs them side by side.
      if (reloadSkillCaller) reloadSkillCaller->ChangeReloadTime(weapon->ReloadTime);
      if (fakeReloadSkillCaller) fakeReloadSkillCaller->ChangeReloadTime(weapon->ReloadTime);
      // A fresh weapon is shown full: a BulletNum of 30 reads "30/30".
      SetText(bulletText, std::to_string(weapon->BulletNum) + "/" + std::to_string(weapon->BulletNum));
    }
  } else {
    Show(bulletGroup, false);
    Show(hunterExtraGroup, false);
    Show(addBulletSkillCaller, false);
  }
  SetText(missionText, "Defeat all to win");
}

// The text is rounded while the bar keeps the fraction: 49.6 of 100 shows "50" with a fill of
// 0.496. A total of 0 empties the bar instead of dividing by zero.
void GamePlayGUIVesmar::OnHpChange(float cur, float total) {
  SetText(hpText, std::to_string(static_cast<int>(std::lround(cur))));
  if (hpBarFill) hpBarFill->SetFillAmount(total > 0 ? cur / total : 0);
}
void GamePlayGUIVesmar::OnBulletNumChange(int32_t cur, int32_t total) {
  SetText(bulletText, std::to_string(cur) + "/" + std::to_string(total));
  // The cast avoids integer division, so 15 of 30 fills 0.5 and not 0. The count may exceed the
  // total: 40 of 30 reads "40/30" while the fill stops at 1.
  if (bulletBarFill) bulletBarFill->SetFillAmount(total > 0 ? std::min(1.0f, static_cast<float>(cur) / total) : 0);
}
void GamePlayGUIVesmar::UpdateMissionText(int cur, int total) {
  SetText(extraMissionText, std::to_string(cur) + "/" + std::to_string(total));
}
void GamePlayGUIVesmar::UpdateGameplayTime(int seconds) { SetText(gameplayTimeText, std::to_string(seconds) + "s"); }
void GamePlayGUIVesmar::UpdateJumpBar(float fill) {
  if (jumpFill) jumpFill->SetFillAmount(fill);
}
void GamePlayGUIVesmar::OnRemoveCharacter(CharacterVesmar* character, TeamNextBot team, int /*delta*/) {
  if (team != TeamNextBot::Hider || !character) return;
  // The creation index selects the label, so it must follow the order of the names given to Open.
  // An index outside the labels is ignored.
  const int index = character->CreateIndex();
  if (index >= 0 && static_cast<size_t>(index) < botNameText.size() && botNameText[index])
    botNameText[index]->SetColor(dieColor);
}
void GamePlayGUIVesmar::TurnOnHintHand(int32_t id) {
  // An id without a hand is ignored. Within this class a hand that was turned on stays until the
  // next Open hides it.
  if (id < 0 || static_cast<size_t>(id) >= hintHands.size() || !hintHands[id]) return;
  if (!hintHands[id]->gameObject->ActiveSelf()) hintHands[id]->gameObject->SetActive(true);
}

// Only the end of a booster is arranged here: the matching skill's ring is run and its callback
// takes the effect off again. Other types, and a skill without a caller, do nothing.
void GamePlayGUIVesmar::OnPlayerCollectBooster(BoosterTypeVesmar type) {
  if (type == BoosterTypeVesmar::Speed && speedSkillCaller)
    speedSkillCaller->Reload(60, [] {
      if (PlayerVesmar* p = Player()) p->SetBoosterSpeed(false);
    });
  else if (type == BoosterTypeVesmar::Invisible && invisibleSkillCaller)
    invisibleSkillCaller->Reload(60, [] {
      if (PlayerVesmar* p = Player()) p->SetVisible(true);
    });
}

// Two rings run for the same time, but only the real one reports Reloaded to the player; the fake
// one just hides itself at its end. Giving both that call would complete the reload twice.
void GamePlayGUIVesmar::OnPlayerReload(float time) {
  Show(fakeReloadSkillCaller, true);
  if (reloadSkillCaller) reloadSkillCaller->Reload(time, [] {
      if (PlayerVesmar* p = Player()) p->Reloaded();
    });
  if (fakeReloadSkillCaller) fakeReloadSkillCaller->Reload(time, [this] { Show(fakeReloadSkillCaller, false); });
}
void GamePlayGUIVesmar::StopReload() {
  if (reloadSkillCaller) reloadSkillCaller->StopReload();
  if (fakeReloadSkillCaller) fakeReloadSkillCaller->StopReload();
  // Hidden directly, not left to the end callback that OnPlayerReload gave to the ring.
  Show(fakeReloadSkillCaller, false);
}
void GamePlayGUIVesmar::OnUseReload() {
  if (PlayerVesmar* p = Player()) p->Reload();
}
void GamePlayGUIVesmar::OnPlayerEndReload() {
  if (PlayerVesmar* p = Player()) p->Reloaded();
}

void GamePlayGUIVesmar::OnPlayerEnterSpecialItem(float time, std::function<void()> onComplete) {
  // Without the ring there is nothing to wait for, so the completion runs at once and is not lost.
  // The check before each call matters because calling an empty std::function throws.
  if (!adsSkillCaller) {
    if (onComplete) onComplete();
    return;
  }
  Show(adsSkillCaller, true);
  // The callback is moved into the closure because it has to outlast this call. It runs before the
  // ring is hidden.
  adsSkillCaller->Reload(time, [this, onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
    Show(adsSkillCaller, false);
  });
}
void GamePlayGUIVesmar::OnPlayerExitSpecialItem() {
  if (!adsSkillCaller) return;
  adsSkillCaller->StopReload();
  Show(adsSkillCaller, false);
}

void GamePlayGUIVesmar::OnPauseButtonClick() {
  if (startGameCountDown && startGameCountDown->IsRunning) return;
  // The pause button comes here without passing CanPause, so the countdown and an already open
  // settings screen have to be ruled out here as well.
  if (BaseGUI* pause = GUIController::Ins() ? GUIController::Ins()->GetGUI(GUINamesVesmar::Setting) : nullptr;
      pause && pause->isOpenning)
    return;
  auto* gc = GamePlayControllerVesmar::Ins();
  if (!GUIController::Ins()) return;
  GUIController::Ins()->ShowGUI(GUINamesVesmar::Setting, {GUIParam(1), GUIParam(gc ? gc->CurrentMapData() : nullptr)});
}

void GamePlayGUIVesmar::StartTutorial() {
  // One second of real time into the first match the game freezes on the controls' page.
  Tweens::DelayedCall(1.0f, [this] {
    // The screen may have closed during the wait. Freezing the game then would leave it at time
    // scale 0 behind a screen that is no longer open.
    if (!isOpenning) return;
    Show(tutorialGroup, true);
    Show(tutorialHunterGroup, true);
    // Must go with the freeze: TurnOffTutorial does nothing without this flag, so time would stay
    // at 0. The frozen time scale also makes CanPause false while the page is up.
    tutorialShown = true;
    Time::SetTimeScale(0);
  }).SetUpdate(true).SetTarget(this);
}

void GamePlayGUIVesmar::TurnOffTutorial(Vector2 /*delta*/) {
  // Joystick and drag both call this on input throughout the match. Without this test, each such
  // input would set the time scale to 1 and undo a pause made elsewhere.
  if (!tutorialShown) return;
  tutorialShown = false;
  Show(tutorialGroup, false);
  Time::SetTimeScale(1);
}

// Works in two passes. Arrows in use are first matched to targets by id and freed when their
// target is gone; targets still without an arrow then take a free or new one. The order lets a
// freed arrow be reused in the same call, and lets GetNewTargetArrow grow targetArrows only after
// the loop over it has ended.
void GamePlayGUIVesmar::UpdateArrowTarget(const std::vector<CharacterVesmar*>& targets, const std::vector<float>& angles) {
  std::vector<bool> served(targets.size(), false);
  // The first target with each id.
  std::unordered_map<int32_t, size_t> byId;
  byId.reserve(targets.size());
  for (size_t i = 0; i < targets.size(); ++i)
    if (targets[i]) byId.emplace(targets[i]->GetID(), i);
  for (TargetArrowControllerVesmar* arrow : targetArrows) {
    if (!arrow || !arrow->IsActive) continue;
    const auto it = byId.find(arrow->targetId);
    // The size of the list stands for "not found", as no valid index can equal it.
    const size_t found = it == byId.end() ? targets.size() : it->second;
    if (found == targets.size()) {
      arrow->IsActive = false;
      arrow->gameObject->SetActive(false);
      continue;
    }
    // The two lists are matched by index, and a missing angle counts as 0: for ids 7 and 9 with
    // the single angle 30, the arrow on 7 gets 30 and the one on 9 gets 0.
    arrow->UpdateTargetAngle(found < angles.size() ? angles[found] : 0);
    served[found] = true;
  }
  for (size_t i = 0; i < targets.size(); ++i) {
    if (served[i] || !targets[i]) continue;
    TargetArrowControllerVesmar* arrow = GetNewTargetArrow();
    // No free arrow and none could be made, so the remaining targets would fare no better.
    if (!arrow) return;
    arrow->UpdateTargetAngle(i < angles.size() ? angles[i] : 0);
    // A reused arrow still carries its former target's id. Without this line the next call would
    // look up the wrong target.
    arrow->targetId = targets[i]->GetID();
  }
}

// Returns an arrow already marked as in use, or null; the caller has to set its angle and
// targetId. Hidden arrows are reused before a new one is made from the template.
TargetArrowControllerVesmar* GamePlayGUIVesmar::GetNewTargetArrow() {
  for (TargetArrowControllerVesmar* a : targetArrows)
    if (a && !a->IsActive) {
      a->IsActive = true;
      a->gameObject->SetActive(true);
      return a;
    }
  if (!arrowTemplate.IsSet()) return nullptr;
  GameObject* go = GetWorld().Instantiate(arrowTemplate, arrowParent ? arrowParent : transform);
  auto* arrow = go ? go->GetComponent<TargetArrowControllerVesmar>() : nullptr;
  if (!arrow) return nullptr;
  if (arrow->targetArrow) arrow->targetArrow->gameObject->SetActive(false);
  arrow->IsActive = true;
  // Once listed, the new arrow is updated, freed and reused like the authored ones. This class
  // never removes entries, so the list grows to the largest number in use at once.
  targetArrows.push_back(arrow);
  return arrow;
}

void GamePlayGUIVesmar::OnJump() {
  if (PlayerVesmar* p = Player()) p->Jump();
}
void GamePlayGUIVesmar::EndClickJump() {
  if (PlayerVesmar* p = Player()) p->EndClickJump();
}
void GamePlayGUIVesmar::OnUseGetWeapon() {
  if (PlayerVesmar* p = Player()) p->EquipRandomWeapon(false);
}
void GamePlayGUIVesmar::TurnOnScan() { GamePlayControllerVesmar::TurnOnOffScan.Invoke(true); }
void GamePlayGUIVesmar::TurnOffScan() { GamePlayControllerVesmar::TurnOnOffScan.Invoke(false); }
void GamePlayGUIVesmar::TurnOnInvisible() {
  if (PlayerVesmar* p = Player()) p->SetVisible(false);
}
void GamePlayGUIVesmar::TurnOffInvisible() {
  if (PlayerVesmar* p = Player()) p->SetVisible(true);
}
// The tutorial's freeze counts as holding the game still, so Esc or a lost focus does not open the
// pause screen over it.
bool GamePlayGUIVesmar::CanPause() const {
  GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins();
  // Not over a popup or an advertisement that already holds the game still.
  return isOpenning && controller && controller->IsPlaying() && Time::TimeScale() > 0 &&
         !(startGameCountDown && startGameCountDown->IsRunning);
}

void GamePlayGUIVesmar::PauseFromOutside() {
  if (CanPause()) OnPauseButtonClick();
}

void GamePlayGUIVesmar::OnApplicationPause(bool paused) {
  // Coming back to the app does not resume the match; the player does that from the pause screen.
  if (paused) PauseFromOutside();
}

void GamePlayGUIVesmar::CheckPauseKeys() {
  IWindow* window = Application::Window();
  // With no window the focus counts as held, so such a run is never paused for losing it.
  const bool focused = !window || window->HasFocus();
  const bool lostFocus = hadFocus && !focused;
  // Stored before any return, so the loss is seen on one frame only: focus of yes, no, no pauses
  // on the second frame and not again on the third.
  hadFocus = focused;
  if (lostFocus) return PauseFromOutside();
  if (!FrameInput().KeyPressed(Key::Escape)) return;
  GUIController* screens = GUIController::Ins();
  auto* pause = screens ? screens->GetGUI<SettingGUIVesmar>(GUINamesVesmar::Setting) : nullptr;
  // An open pause screen is tried first, since PauseFromOutside can only open one, not close it.
  if (pause && pause->IsPause()) pause->OnClickBackButton();  // Esc again resumes
  else PauseFromOutside();
}

void GamePlayGUIVesmar::Update() {
  CheckPauseKeys();
  const std::vector<std::string>& dropped = FrameInput().droppedFiles;
  // The group is visible only while bots are being placed, so files dropped during a fight are
  // ignored.
  if (dropped.empty() || !sandboxModeGroup || !sandboxModeGroup->ActiveInHierarchy()) return;
  // When several files are dropped together, only the last one is passed on.
  if (GUIController* screens = GUIController::Ins())
    screens->ShowGUI(GUINamesVesmar::SandboxSelectPopup, {GUIParam(dropped.back())});
}

// Bound to the controller's OnKillAllSandboxMode event, so a cleared sandbox goes back to placing.
void GamePlayGUIVesmar::OnStartSandboxMode() { ShowPlacingControls(true); }
// One flag drives both sets in opposite directions, so placing and fight controls are not shown
// together by this call.
void GamePlayGUIVesmar::ShowPlacingControls(bool placing) {
  Show(sandboxModeGroup, placing);
  for (GameObject* g : fightControls) Show(g, !placing);
}
void GamePlayGUIVesmar::TurnOnTutorialSandboxMode(int step) {
  // Shows the group whose index equals the step and hides the rest: step 1 of three groups shows
  // the second. A step outside the list, such as -1, hides them all.
  for (size_t i = 0; i < sandboxTutorialGroups.size(); ++i) Show(sandboxTutorialGroups[i], static_cast<int>(i) == step);
}

// Links field names to members for authored layouts. A new authored member needs a line here too,
// or it keeps its default from the header; run-time state such as tutorialShown and hadFocus is
// left out.
HIDEOUT_COMPONENT(GamePlayGUIVesmar) {
  BaseGUI::RegisterFields(type);
  type.Field("scanSkillCaller", &GamePlayGUIVesmar::scanSkillCaller)
      .Field("invisibleSkillCaller", &GamePlayGUIVesmar::invisibleSkillCaller)
      .Field("speedSkillCaller", &GamePlayGUIVesmar::speedSkillCaller)
      .Field("addBulletSkillCaller", &GamePlayGUIVesmar::addBulletSkillCaller)
      .Field("reloadSkillCaller", &GamePlayGUIVesmar::reloadSkillCaller)
      .Field("fakeReloadSkillCaller", &GamePlayGUIVesmar::fakeReloadSkillCaller)
      .Field("adsSkillCaller", &GamePlayGUIVesmar::adsSkillCaller)
      .Field("jumpButton", &GamePlayGUIVesmar::jumpButton)
      .Field("jumpFill", &GamePlayGUIVesmar::jumpFill)
      .Field("pauseButton", &GamePlayGUIVesmar::pauseButton)
      .Field("hunterExtraGroup", &GamePlayGUIVesmar::hunterExtraGroup)
      .Field("bulletGroup", &GamePlayGUIVesmar::bulletGroup)
      .Field("bulletText", &GamePlayGUIVesmar::bulletText)
      .Field("bulletBarFill", &GamePlayGUIVesmar::bulletBarFill)
      .Field("hpText", &GamePlayGUIVesmar::hpText)
      .Field("hpBarFill", &GamePlayGUIVesmar::hpBarFill)
      .Field("gameplayTimeText", &GamePlayGUIVesmar::gameplayTimeText)
      .Field("timerText", &GamePlayGUIVesmar::timerText)
      .Field("missionText", &GamePlayGUIVesmar::missionText)
      .Field("extraMissionText", &GamePlayGUIVesmar::extraMissionText)
      .Field("statusBar", &GamePlayGUIVesmar::statusBar)
      .Field("botNameText", &GamePlayGUIVesmar::botNameText)
      .Field("aliveColor", &GamePlayGUIVesmar::aliveColor)
      .Field("dieColor", &GamePlayGUIVesmar::dieColor)
      .Field("targetArrows", &GamePlayGUIVesmar::targetArrows)
      .Field("arrowParent", &GamePlayGUIVesmar::arrowParent)
      .Field("arrowTemplate", &GamePlayGUIVesmar::arrowTemplate)
      .Field("hintHands", &GamePlayGUIVesmar::hintHands)
      .Field("tutorialGroup", &GamePlayGUIVesmar::tutorialGroup)
      .Field("tutorialHunterGroup", &GamePlayGUIVesmar::tutorialHunterGroup)
      .Field("sandboxModeGroup", &GamePlayGUIVesmar::sandboxModeGroup)
      .Field("spawnButton", &GamePlayGUIVesmar::spawnButton)
      .Field("changeSpawnButton", &GamePlayGUIVesmar::changeSpawnButton)
      .Field("deleteButton", &GamePlayGUIVesmar::deleteButton)
      .Field("startPlayButton", &GamePlayGUIVesmar::startPlayButton)
      .Field("sandboxTutorialGroups", &GamePlayGUIVesmar::sandboxTutorialGroups)
      .Field("fightControls", &GamePlayGUIVesmar::fightControls)
      .Field("startGameCountDown", &GamePlayGUIVesmar::startGameCountDown)
      .Field("minimapView", &GamePlayGUIVesmar::minimapView)
      .Field("bossHPBar", &GamePlayGUIVesmar::bossHPBar);
}
