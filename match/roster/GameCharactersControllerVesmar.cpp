#include "match/roster/GameCharactersControllerVesmar.h"

#include "characters/bots/BotJobVesmar.h"
#include "platform/component_registry.h"
#include "platform/jobs.h"

void GameCharactersControllerVesmar::CreateCharacters(MapVesmar*, MapDataVesmar*, TeamNextBot, GameModeNextBot) {}
void GameCharactersControllerVesmar::CreateCharacter(const Prefab&, const std::vector<Transform*>&, std::vector<BotVesmar*>&, int) {}
BotVesmar* GameCharactersControllerVesmar::CreateCharacter(const Prefab&, const Vector3&, const Vector3&, int) { return nullptr; }
BotVesmar* GameCharactersControllerVesmar::CreateSeekerBot(const Vector3&, const Vector3&, int, CharacterDataVesmar*) { return nullptr; }
BotVesmar* GameCharactersControllerVesmar::CreateFakeSeekerBot(const Vector3&, const Vector3&, CharacterDataVesmar*) { return nullptr; }
void GameCharactersControllerVesmar::AddPlayer(CharacterVesmar*) {}
void GameCharactersControllerVesmar::CallAllCharacterToPlay() {}
void GameCharactersControllerVesmar::SetAllCharacterOverride() {}
void GameCharactersControllerVesmar::CheckAndSetNearestOpponent() {}
std::vector<CharacterVesmar*> GameCharactersControllerVesmar::GetNearPlayerOpponent(TeamNextBot, Transform*) { return {}; }
void GameCharactersControllerVesmar::OnTargetPlayer(BotVesmar*) {}
void GameCharactersControllerVesmar::OnStopTargetPlayer(BotVesmar*) {}
void GameCharactersControllerVesmar::RemoveCharacter(CharacterVesmar*, TeamNextBot) {}
void GameCharactersControllerVesmar::FinishGame(TeamNextBot) {}
void GameCharactersControllerVesmar::Revive() {}
void GameCharactersControllerVesmar::RecycleAllObject() {}
void GameCharactersControllerVesmar::OnKillAllSandboxMode() {}
void GameCharactersControllerVesmar::OnPause() {}
void GameCharactersControllerVesmar::OnUnPause() {}
void GameCharactersControllerVesmar::WaitUnPause() {}
void GameCharactersControllerVesmar::KeepSeekersOnPlayer(int) {}
void GameCharactersControllerVesmar::NearestIndices(bool useJobs, const std::vector<Vector3>& from,
                                                    const std::vector<Vector3>& to, std::vector<int32_t>& out) {
  out.assign(from.size(), 0);
  for (size_t i = 0; i < from.size(); ++i) {
    BotJobVesmar job;
    job.enemyPos = to;
    job.output = std::span<int32_t>(&out[i], 1);
    job.curPos = from[i];
    if (useJobs) job.Run();
    else job.Execute();
  }
}

HIDEOUT_COMPONENT(GameCharactersControllerVesmar) {
  type.Field("hiderTemplate", &GameCharactersControllerVesmar::hiderTemplate);
  type.Field("seekerTemplate", &GameCharactersControllerVesmar::seekerTemplate);
  type.Field("seekerBossTemplate", &GameCharactersControllerVesmar::seekerBossTemplate);
  type.Field("timeDelayChangeCharacterNearestTaget", &GameCharactersControllerVesmar::timeDelayChangeCharacterNearestTaget);
  type.Field("modelDataId", &GameCharactersControllerVesmar::modelDataId);
}
