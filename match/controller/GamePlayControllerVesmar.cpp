#include "match/controller/GamePlayControllerVesmar.h"

#include <algorithm>
#include <cmath>

#include "platform/component_registry.h"
#include "platform/render_components.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "runtime/audio/AudioClipField.h"

bool GamePlayControllerVesmar::CanUseSkill() const { return false; }
bool GamePlayControllerVesmar::CanReload() const { return false; }
void GamePlayControllerVesmar::LoadLevel(MapDataVesmar*, bool, bool) {}
void GamePlayControllerVesmar::SetCurrentMap(MapVesmar*) {}
void GamePlayControllerVesmar::ChooseHiderRole(WeaponDataVesmar*, GameModeNextBot) {}
void GamePlayControllerVesmar::ChooseSeekerRole(CharacterDataVesmar*, GameModeNextBot) {}
void GamePlayControllerVesmar::CreateGame(MapVesmar*, MapDataVesmar*, TeamNextBot, GameModeNextBot) {}
void GamePlayControllerVesmar::StartPlay() {}
void GamePlayControllerVesmar::FinishGame(TeamNextBot, bool) {}
void GamePlayControllerVesmar::WinGame() {}
void GamePlayControllerVesmar::LoseGame() {}
void GamePlayControllerVesmar::ShowLose() {}
void GamePlayControllerVesmar::Revive() {}
void GamePlayControllerVesmar::Respawn() {}
void GamePlayControllerVesmar::QuitGame(bool) {}
void GamePlayControllerVesmar::OpenGameplayPopup() {}
void GamePlayControllerVesmar::OnGameplayShowAds(const std::string&) {}
void GamePlayControllerVesmar::OnPause() {}
void GamePlayControllerVesmar::OnUnPause() {}
void GamePlayControllerVesmar::RunCamera() {}
void GamePlayControllerVesmar::ResetCamera() {}
void GamePlayControllerVesmar::StopCamera() {}
void GamePlayControllerVesmar::UpdateArrowTarget() {}
bool GamePlayControllerVesmar::CheckIfObjectIsInsideCam(Collider*) const { return false; }
void GamePlayControllerVesmar::PlayBGAudio() {}
void GamePlayControllerVesmar::PlayWinSFX() {}
void GamePlayControllerVesmar::PlayLoseSFX() {}
void GamePlayControllerVesmar::StopWinLoseSFX() {}
void GamePlayControllerVesmar::SetPlayerVisible(bool) {}
void GamePlayControllerVesmar::SetPlayerSpeed(bool) {}
void GamePlayControllerVesmar::AddPlayerBullet() {}
void GamePlayControllerVesmar::ResetPlayerBullet() {}
void GamePlayControllerVesmar::PlayerJump() {}
void GamePlayControllerVesmar::EndPlayerJump() {}
void GamePlayControllerVesmar::SoftVibrate() {}
void GamePlayControllerVesmar::OnUserTryBooster(BoosterTypeVesmar) {}
void GamePlayControllerVesmar::OnSpecialBooster() {}
void GamePlayControllerVesmar::OnUserTryWeapon(WeaponDataVesmar*) {}
void GamePlayControllerVesmar::OnPlayerEnterSpecialItem(float, std::function<void()>) {}
void GamePlayControllerVesmar::OnPlayerExitSpecialItem() {}
void GamePlayControllerVesmar::OnMissionProgress() {}
void GamePlayControllerVesmar::OnMapMissionProgress(MapMissionTypeVesmar) {}
Sequence GamePlayControllerVesmar::WaitSetSandboxMode() { co_return; }
void GamePlayControllerVesmar::OnSandboxTargetGround(const Vector3&) {}
void GamePlayControllerVesmar::OnSandboxTargetBot(BotVesmar*) {}
bool GamePlayControllerVesmar::SpawnSandboxBot() { return false; }
void GamePlayControllerVesmar::DeleteSandboxBot() {}
bool GamePlayControllerVesmar::StartPlaySandboxMode() { return false; }
void GamePlayControllerVesmar::OnSandboxModeChangeSeekerSpawn(CharacterDataVesmar*) {}
void GamePlayControllerVesmar::Start() {}
void GamePlayControllerVesmar::Update() {}
void GamePlayControllerVesmar::OnDestroy() { Singleton<GamePlayControllerVesmar>::OnDestroy(); }
void GamePlayControllerVesmar::LoadMap(MapDataVesmar*, bool) {}
Sequence GamePlayControllerVesmar::IELoadMap(MapDataVesmar*, bool, int) { co_return; }
void GamePlayControllerVesmar::CompleteLoad(MapDataVesmar*, bool, int) {}
Sequence GamePlayControllerVesmar::IEStartUp() { co_return; }
Sequence GamePlayControllerVesmar::IEGameplayTime() { co_return; }
Sequence GamePlayControllerVesmar::IEAfterAds() { co_return; }
Sequence GamePlayControllerVesmar::IEWin() { co_return; }
Sequence GamePlayControllerVesmar::IELose() { co_return; }
void GamePlayControllerVesmar::ScheduleGameplayPopup(bool) {}
void GamePlayControllerVesmar::CancelScheduled() {}
void GamePlayControllerVesmar::RecycleSandboxBot() {}
void GamePlayControllerVesmar::SetMiniMapShown(bool) {}

float GamePlayControllerVesmar::ArrowAngle(const Vector3& forward, const Vector3& toTarget) {
  float len = std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y + toTarget.z * toTarget.z);
  Vector3 d = len > 1e-5f ? toTarget / len : Vector3(0.0f);
  float fx = forward.x, fz = forward.z, dx = d.x, dz = d.z;
  float lengths = std::sqrt(fx * fx + fz * fz) * std::sqrt(dx * dx + dz * dz);
  if (lengths < 1e-15f) return 0;
  float cosine = std::clamp((fx * dx + fz * dz) / lengths, -1.0f, 1.0f);
  float angle = std::acos(cosine) * 57.29578f;
  return fx * dz - fz * dx >= 0 ? angle : -angle;
}

HIDEOUT_COMPONENT(GamePlayControllerVesmar) {
  Singleton<GamePlayControllerVesmar>::RegisterFields(type);
  type.Field("charactersController", &GamePlayControllerVesmar::charactersController);
  type.Field("miniMap", &GamePlayControllerVesmar::miniMap);
  AudioClipField(type, "bgAudios", &GamePlayControllerVesmar::bgAudios);
  type.Field("playGameQuestId", &GamePlayControllerVesmar::playGameQuestId);
  type.Field("cameraPoint", &GamePlayControllerVesmar::cameraPoint);
  type.Field("cameraPath", &GamePlayControllerVesmar::cameraPath);
  type.Field("cameraMoveTime", &GamePlayControllerVesmar::cameraMoveTime);
  AudioClipField(type, "winClip", &GamePlayControllerVesmar::winClip);
  AudioClipField(type, "loseClip", &GamePlayControllerVesmar::loseClip);
  type.Field("fpsCam", &GamePlayControllerVesmar::fpsCam);
}
