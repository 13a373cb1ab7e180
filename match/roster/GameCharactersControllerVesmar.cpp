/*
 * Creates the bots of both teams, tracks who is still in play and passes match events on to them.
 * The created lists hold the bots to recycle; the active lists can also hold the player and shrink
 * as characters leave, and an emptied one ends the match. CreateCharacters uses the start points
 * left by the map's SetPlayerPos and rebuilds both active lists, so AddPlayer has to come after
 * it. The nearest-opponent pass gives characters their targets, while the targeting callbacks try
 * to keep a minimum number of seekers on the player.
 */
#include "match/roster/GameCharactersControllerVesmar.h"

#include <algorithm>

#include "characters/bots/BotJobVesmar.h"
#include "characters/bots/BotVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/map/MapVesmar.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/DataAssets.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/common/PoolObjects.h"
#include "services/RemoteConfigManager.h"

namespace {
// Remote-configuration position: which seeker picture set is shown.
constexpr size_t REMOTE_MAIN_AVATAR = 6;

// A missing store counts as no tutorial.
bool IsTutorial() { return DataManagerVesmar::Ins() && DataManagerVesmar::Ins()->IsTutorial(); }
bool IsSandboxMap() {
  GamePlayControllerVesmar* c = GamePlayControllerVesmar::Ins();
  return c && c->CurGameplayMode() == GameplayModeNextbot::Sandbox;
}
float Chance(int32_t authored) { return static_cast<float>(authored); }

// Entry i of the result belongs to list[i], which the searches rely on to turn an index back into
// a character. The list must not hold null.
std::vector<Vector3> Positions(const std::vector<CharacterVesmar*>& list) {
  std::vector<Vector3> out;
  out.reserve(list.size());
  for (CharacterVesmar* c : list) out.push_back(c->transform->Position());
  return out;
}
}  // namespace

// Loads on first use and keeps the pointer. A null result is not remembered as a failure, so the
// next call tries again.
CharacterDataVesmar* GameCharactersControllerVesmar::ModelData() {
  if (!modelData && !modelDataPath.empty()) modelData = DataAssets::Load<CharacterDataVesmar>(modelDataPath);
  return modelData;
}

// ---------------------------------------------------------------------------------------------
// Creation

void GameCharactersControllerVesmar::CreateCharacters(MapVesmar* map, MapDataVesmar* levelData, TeamNextBot playerTeam,
                                                      GameModeNextBot mode) {
  if (!map || !levelData) {
    Log::Error("[Roster] CreateCharacters without a map");
    return;
  }
  int hiders = 0, seekers = 0;
  float hiderDoor = 0, seekerDoor = 0;
  // The level's numbers are relative to the player. NumOfAlly 3 and NumOfEnemy 5 give 3 hiders and
  // 5 seekers to a Hider player, but 5 hiders and 3 seekers to a Seeker player.
  if (playerTeam == TeamNextBot::Hider) {
    hiders = levelData->NumOfAlly;
    seekers = levelData->NumOfEnemy;
    // The tutorial replaces only the counts; the door chances still come from the level.
    if (IsTutorial()) {
      hiders = 2;
      seekers = 4;
    }
    hiderDoor = Chance(levelData->AllyOpenDoorChance);
    seekerDoor = Chance(levelData->EnemyOpenDoorChance);
  } else {
    hiders = levelData->NumOfEnemy;
    seekers = levelData->NumOfAlly;
    hiderDoor = Chance(levelData->EnemyOpenDoorChance);
    seekerDoor = Chance(levelData->AllyOpenDoorChance);
  }
  // A map with a boss gives a Hider player's opponents one boss in place of an ordinary seeker,
  // on a spawn point of its own.
  std::vector<Transform*> seekerPoints = map->randomSeekerAvailablePositions;
  Transform* bossPoint = nullptr;
  // The check for at least one seeker keeps the decrement below from reaching a negative count.
  bool withBoss = levelData->BossData && seekerBossTemplate.IsSet() && playerTeam == TeamNextBot::Hider &&
                  !IsTutorial() && seekers > 0;
  if (withBoss) {
    // Null points go first so the draw cannot pick one. If nothing is left, bossPoint stays null
    // and the full number of ordinary seekers is kept.
    seekerPoints.erase(std::remove(seekerPoints.begin(), seekerPoints.end(), nullptr), seekerPoints.end());
    if (!seekerPoints.empty()) {
      int pick = Random::Range(0, static_cast<int>(seekerPoints.size()));
      bossPoint = seekerPoints[pick];
      seekerPoints.erase(seekerPoints.begin() + pick);
      --seekers;
    }
  }
  CreateCharacter(hiderTemplate, map->randomHiderAvailablePositions, createdHiderBots, hiders);
  // Uses the local copy, from which the boss point has been removed, so no ordinary seeker starts
  // there.
  CreateCharacter(seekerTemplate, seekerPoints, createdSeekerBots, seekers);
  bool isMainAvatar = RemoteConfigManager::ReadBool(REMOTE_MAIN_AVATAR, false);
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  // Runs before the boss joins the list, so the boss keeps its own record instead of a random
  // look.
  for (BotVesmar* bot : createdSeekerBots) {
    CharacterDataVesmar* look = store ? store->GetRandomSeekerCharacterData(mode) : nullptr;
    bot->SetData(look, Random::Value() < seekerDoor, isMainAvatar);
  }
  if (bossPoint) {
    // Ordinary seekers are numbered from 0, so after 4 of them the boss gets index 4.
    int index = static_cast<int>(createdSeekerBots.size());
    if (BotVesmar* boss = CreateCharacter(seekerBossTemplate, bossPoint->Position(), bossPoint->EulerAngles(), index)) {
      boss->SetData(levelData->BossData, true, isMainAvatar);
      createdSeekerBots.push_back(boss);
    }
  }
  for (BotVesmar* bot : createdHiderBots) bot->SetData(ModelData(), Random::Value() < hiderDoor, false);
  // assign replaces the old contents, including a player added earlier. The boss is already in the
  // created list by now and so counts as in play.
  activingHiders.assign(createdHiderBots.begin(), createdHiderBots.end());
  activingSeekers.assign(createdSeekerBots.begin(), createdSeekerBots.end());
  playerTargetingBots.clear();
}

void GameCharactersControllerVesmar::CreateCharacter(const Prefab& botTemplate,
                                                     const std::vector<Transform*>& availablePosition,
                                                     std::vector<BotVesmar*>& characters, int numOfCharacter) {
  // The previous bots go back first, so the pool has them available for the spawns below.
  for (BotVesmar* bot : characters) bot->Recyle();
  characters.clear();
  std::vector<Transform*> left;
  for (Transform* t : availablePosition)
    if (t) left.push_back(t);
  // Ends when the count or the points run out, so no two bots share a point: 6 bots asked on 4
  // usable points give 4.
  for (int i = 0; i < numOfCharacter && !left.empty(); ++i) {
    int pick = Random::Range(0, static_cast<int>(left.size()));
    Transform* point = left[pick];
    left.erase(left.begin() + pick);
    if (BotVesmar* bot = CreateCharacter(botTemplate, point->Position(), point->EulerAngles(), i))
      characters.push_back(bot);
  }
}

BotVesmar* GameCharactersControllerVesmar::CreateCharacter(const Prefab& botTemplate, const Vector3& position,
                                                           const Vector3& rotate, int botIndex) {
  PoolObjects* pool = PoolObjects::Ins();
  if (!pool) {
    Log::Error("[Roster] no object pool in the scene");
    return nullptr;
  }
  BotVesmar* bot = pool->SpawnObject<BotVesmar>(botTemplate, position, transform);
  if (!bot) {
    Log::Error("[Roster] template " + botTemplate.path + " has no BotVesmar");
    return nullptr;
  }
  bot->ResetAllState(position, rotate);
  // Written on each spawn because a pooled bot may carry the flag from earlier use. Outside the
  // tutorial it starts false, and RemoveCharacter sets it on the last one left.
  bot->IsLastCharacterInTeam = IsTutorial();
  bot->SetCreateIndex(botIndex);
  return bot;
}

// Adds a seeker beyond those made by CreateCharacters. It joins both the active and the created
// list, so the searches find it and RecycleAllObject returns it. When no bot can be spawned the
// result is null and no list or count changes.
BotVesmar* GameCharactersControllerVesmar::CreateSeekerBot(const Vector3& pos, const Vector3& rotate, int spawnId,
                                                           CharacterDataVesmar* data) {
  BotVesmar* bot = CreateCharacter(seekerTemplate, pos, rotate, spawnId);
  if (!bot) return nullptr;
  bot->SetData(data, true, RemoteConfigManager::ReadBool(REMOTE_MAIN_AVATAR, false));
  activingSeekers.push_back(bot);
  bot->ActiveCollider(true);
  createdSeekerBots.push_back(bot);
  UpdateCharacterNum(bot, TeamNextBot::Seeker, +1);
  return bot;
}

// Unlike CreateSeekerBot, this enters the bot in no list and no count, so the searches here do not
// see it and RecycleAllObject does not return it; that is left to the caller.
BotVesmar* GameCharactersControllerVesmar::CreateFakeSeekerBot(const Vector3& pos, const Vector3& rotate,
                                                               CharacterDataVesmar* data) {
  BotVesmar* bot = CreateCharacter(seekerTemplate, pos, rotate, FAKE_BOT_INDEX);
  if (bot) bot->SetData(data, true, RemoteConfigManager::ReadBool(REMOTE_MAIN_AVATAR, false));
  return bot;
}

void GameCharactersControllerVesmar::AddPlayer(CharacterVesmar* character) {
  if (!character) return;
  auto& list = ActiveList(character->CurrentTeam);
  if (std::find(list.begin(), list.end(), character) != list.end()) return;  // already in play
  // The size before insertion is the next free number: with 3 allied bots numbered 0 to 2, the
  // player gets 3.
  character->SetCreateIndex(static_cast<int32_t>(list.size()));
  list.push_back(character);
}

void GameCharactersControllerVesmar::CallAllCharacterToPlay() {
  for (BotVesmar* bot : createdHiderBots) bot->StartPlay();
  for (BotVesmar* bot : createdSeekerBots) bot->StartPlay();
}

void GameCharactersControllerVesmar::SetAllCharacterOverride() {
  // Reaches the seeker bots only; hiders and a player on the seeker team are not in this list.
  for (BotVesmar* bot : createdSeekerBots) bot->isOverrideTargetPlayer = true;
}

// ---------------------------------------------------------------------------------------------
// Distances

void GameCharactersControllerVesmar::CheckAndSetNearestOpponent() {
  // Each result is an index into the other team, and an empty team has no valid index to give.
  if (activingSeekers.empty() || activingHiders.empty()) return;
  float now = static_cast<float>(Time::GameTime());
  // Limits how often the search runs: after a pass at 10 s with a delay of 0.5 s, calls before
  // 10.5 s return here.
  if (now < lastTimeChangeCharacterNearestTaget + timeDelayChangeCharacterNearestTaget) return;
  lastTimeChangeCharacterNearestTaget = now;
  std::vector<Vector3> seekerPos = Positions(activingSeekers);
  std::vector<Vector3> hiderPos = Positions(activingHiders);
  std::vector<int32_t> nearest;
  // nearest[i] is used below as the position of seeker i's hider in the list, so the characters
  // must keep the order in which their positions were taken.
  NearestIndices(distanceSearch, seekerPos, hiderPos, nearest);
  // Copies: a character may change the lists from inside SetNearestOpponent.
  std::vector<CharacterVesmar*> seekers = activingSeekers, hiders = activingHiders;
  for (size_t i = 0; i < seekers.size(); ++i) seekers[i]->SetNearestOpponent(hiders[nearest[i]]);
  // Uses the positions taken at the start, even if the first loop made characters leave, so the
  // indices still fit the copies.
  NearestIndices(distanceSearch, hiderPos, seekerPos, nearest);
  for (size_t i = 0; i < hiders.size(); ++i) hiders[i]->SetNearestOpponent(seekers[nearest[i]]);
}

std::vector<CharacterVesmar*> GameCharactersControllerVesmar::GetNearPlayerOpponent(TeamNextBot playerTeam,
                                                                                     Transform* playerTrans) {
  const auto& opponents = playerTeam == TeamNextBot::Hider ? activingSeekers : activingHiders;
  std::vector<CharacterVesmar*> out;
  if (!playerTrans || opponents.empty()) return out;
  std::vector<Vector3> pos = Positions(opponents);
  // Slot i stands for opponents[i]; only a 1 written by the job puts that opponent in the result.
  std::vector<int32_t> flags(pos.size(), 0);
  ArrowTargetJobVesmar job;
  job.enemyPos = pos;
  job.output = flags;
  job.curPos = playerTrans->Position();
  job.checkRange = ConstantsVesmar::ARROW_TARGET_RANGE;
  // With BySize, a count equal to INLINE_SEARCH_CHECKS already goes through Run; only smaller ones
  // execute directly.
  const bool inline_ = distanceSearch == DistanceSearch::MainThread ||
                      (distanceSearch == DistanceSearch::BySize && pos.size() < INLINE_SEARCH_CHECKS);
  if (inline_) job.Execute();
  else job.Run();
  for (size_t i = 0; i < opponents.size(); ++i)
    if (flags[i] == 1) out.push_back(opponents[i]);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Seekers on the player

void GameCharactersControllerVesmar::KeepSeekersOnPlayer(int n) {
  // n is the number of seekers already on the player. Bots not targeting the player are marked in
  // creation order until the minimum is reached or the list ends; with a minimum of 3 and n = 1,
  // two are marked. A bot marked earlier that has not reacted yet counts again, so repeated calls
  // pick the same bots rather than more and more.
  for (BotVesmar* bot : createdSeekerBots) {
    if (n >= MIN_SEEKERS_ON_PLAYER) return;
    if (!bot->IsTargetingPlayer()) {
      bot->isOverrideTargetPlayer = true;
      ++n;
    }
  }
}

void GameCharactersControllerVesmar::OnTargetPlayer(BotVesmar* character) {
  if (IsSandboxMap() || !character) return;
  // Each report adds one entry and OnStopTargetPlayer removes one, so starts and stops must come
  // in pairs for the count to hold.
  playerTargetingBots.push_back(character);
  int n = static_cast<int>(playerTargetingBots.size());
  if (n > MIN_SEEKERS_ON_PLAYER) {
    int excess = n - MIN_SEEKERS_ON_PLAYER;
    // Only bots sent by the override are released; those that chose the player themselves keep
    // their target. With 5 on the player, a minimum of 3 and one overridden bot, just that one is
    // released.
    for (BotVesmar* bot : playerTargetingBots) {
      if (excess == 0) break;
      if (bot->isOverrideTargetPlayer) {
        bot->isOverrideTargetPlayer = false;
        --excess;
      }
    }
  } else if (n < MIN_SEEKERS_ON_PLAYER) {
    KeepSeekersOnPlayer(n);
  }
}

void GameCharactersControllerVesmar::OnStopTargetPlayer(BotVesmar* character) {
  if (IsSandboxMap()) return;
  auto it = std::find(playerTargetingBots.begin(), playerTargetingBots.end(), character);
  // A bot that is not listed removes nothing, but the minimum is still checked and may mark
  // further seekers.
  if (it != playerTargetingBots.end()) playerTargetingBots.erase(it);
  int n = static_cast<int>(playerTargetingBots.size());
  if (n <= MIN_SEEKERS_ON_PLAYER - 1) KeepSeekersOnPlayer(n);
}

// ---------------------------------------------------------------------------------------------
// Leaving play, the end, commands

void GameCharactersControllerVesmar::RemoveCharacter(CharacterVesmar* character, TeamNextBot team) {
  if (!character) return;
  auto& list = ActiveList(team);
  int32_t id = character->GetID();
  auto it = std::find_if(list.begin(), list.end(), [id](CharacterVesmar* c) { return c->GetID() == id; });
  // Stops a repeated removal, which would otherwise lower the count again and could finish the
  // match a second time.
  if (it == list.end()) return;
  CharacterVesmar* leaving = *it;
  UpdateCharacterNum(leaving, team, -1);
  list.erase(it);
  // Only the step down to exactly one sets the flag, on whoever remains, player or bot.
  if (list.size() == 1) list.front()->IsLastCharacterInTeam = true;
  GamePlayControllerVesmar* match = GamePlayControllerVesmar::Ins();
  // Reported before the finish below, so a kill mission can count the last seeker before the match
  // ends.
  if (team == TeamNextBot::Seeker && match) match->OnMapMissionProgress(MapMissionTypeVesmar::Kill);
  // The emptied team loses: when the last hider leaves, the seekers win.
  if (list.empty() && match)
    match->FinishGame(team == TeamNextBot::Seeker ? TeamNextBot::Hider : TeamNextBot::Seeker, true);
}

void GameCharactersControllerVesmar::FinishGame(TeamNextBot winTeam) {
  TeamNextBot loseTeam = winTeam == TeamNextBot::Seeker ? TeamNextBot::Hider : TeamNextBot::Seeker;
  // Copies, so a change to the active lists from inside Win or Lose cannot upset the loops.
  std::vector<CharacterVesmar*> winners = ActiveList(winTeam), losers = ActiveList(loseTeam);
  for (CharacterVesmar* c : winners) c->Win();
  for (CharacterVesmar* c : losers) c->Lose();
}

void GameCharactersControllerVesmar::Revive() {
  // Copied for the same reason as in FinishGame.
  std::vector<CharacterVesmar*> hiders = activingHiders, seekers = activingSeekers;
  for (CharacterVesmar* c : hiders) c->Revive();
  for (CharacterVesmar* c : seekers) c->Revive();
}

void GameCharactersControllerVesmar::RecycleAllObject() {
  std::vector<BotVesmar*> bots = createdHiderBots;
  // Emptied before the bots are recycled, so code reached from Recyle no longer finds them in the
  // member list.
  createdHiderBots.clear();
  for (BotVesmar* bot : bots) bot->Recyle();
  bots = createdSeekerBots;
  createdSeekerBots.clear();
  for (BotVesmar* bot : bots) bot->Recyle();
  // A player in these lists is only forgotten, not recycled; the loops above handle bots alone.
  activingHiders.clear();
  activingSeekers.clear();
}

void GameCharactersControllerVesmar::OnKillAllSandboxMode() {
  // Drops the pointers only: no bot is recycled here, and the active lists stay as they are.
  createdHiderBots.clear();
  createdSeekerBots.clear();
}

void GameCharactersControllerVesmar::OnPause() {
  // Hiders get no pause call from here, and the delayed resume below matches that.
  for (CharacterVesmar* c : activingSeekers) c->OnPause();
}

void GameCharactersControllerVesmar::OnUnPause() {
  Invoke([this] { WaitUnPause(); }, UNPAUSE_DELAY);
}

void GameCharactersControllerVesmar::WaitUnPause() {
  // The list is read when the delay ends, so a seeker that left meanwhile gets no call, while one
  // added meanwhile does.
  for (CharacterVesmar* c : activingSeekers) c->OnUnPause();
}

HIDEOUT_COMPONENT(GameCharactersControllerVesmar) {
  type.Field("hiderTemplate", &GameCharactersControllerVesmar::hiderTemplate);
  type.Field("seekerTemplate", &GameCharactersControllerVesmar::seekerTemplate);
  type.Field("seekerBossTemplate", &GameCharactersControllerVesmar::seekerBossTemplate);
  type.Field("timeDelayChangeCharacterNearestTaget", &GameCharactersControllerVesmar::timeDelayChangeCharacterNearestTaget);
  // The authored field named modelData fills the path, not the pointer; ModelData() loads the
  // record from it when first needed.
  type.Field("modelData", &GameCharactersControllerVesmar::modelDataPath);
}
