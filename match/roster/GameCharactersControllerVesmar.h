#pragma once
// The roster of a match: creates both teams' bots at random spawn points, keeps who is still in
// play, hands out nearest opponents, keeps three seekers on the player and detects a wiped-out
// team.
#include <functional>
#include <string>
#include <vector>

#include "match/input/ActionEvent.h"
#include "match/vocabulary/Vocabulary.h"
#include "platform/math.h"
#include "platform/scene.h"

class CharacterVesmar;
class BotVesmar;
class MapVesmar;
class MapDataVesmar;
class CharacterDataVesmar;

class GameCharactersControllerVesmar : public Component {
 public:
  // ---- Authored ----
  Prefab hiderTemplate;
  Prefab seekerTemplate;
  Prefab seekerBossTemplate;  // held for content; no operation spawns it
  float timeDelayChangeCharacterNearestTaget = 0.5f;
  CharacterDataVesmar* modelData = nullptr;  // look of every hider bot; authored as its asset path
  std::string modelDataPath;

  // ---- Run-time ----
  float lastTimeChangeCharacterNearestTaget = -1e9f;
  std::vector<BotVesmar*> createdSeekerBots, createdHiderBots;
  std::vector<CharacterVesmar*> activingSeekers, activingHiders;
  std::vector<BotVesmar*> playerTargetingBots;

  // (character, team, delta): +1 when a sandbox seeker is placed, -1 when a character leaves play.
  static inline ActionEvent<CharacterVesmar*, TeamNextBot, int> UpdateCharacterNum;

  const std::vector<CharacterVesmar*>& ActivingSeekers() const { return activingSeekers; }
  const std::vector<CharacterVesmar*>& ActivingHiders() const { return activingHiders; }
  std::vector<CharacterVesmar*>& ActiveList(TeamNextBot team) {
    return team == TeamNextBot::Seeker ? activingSeekers : activingHiders;
  }

  // Creates both teams' bots for a match.
  void CreateCharacters(MapVesmar* map, MapDataVesmar* levelData, TeamNextBot playerTeam, GameModeNextBot mode);
  // Fills one created list at random distinct spawn points.
  void CreateCharacter(const Prefab& botTemplate, const std::vector<Transform*>& availablePosition,
                       std::vector<BotVesmar*>& characters, int numOfCharacter);
  // Spawns and resets one bot under the roster.
  BotVesmar* CreateCharacter(const Prefab& botTemplate, const Vector3& position, const Vector3& rotate, int botIndex);
  // A sandbox seeker that joins play.
  BotVesmar* CreateSeekerBot(const Vector3& pos, const Vector3& rotate, int spawnId, CharacterDataVesmar* data);
  // A sandbox placement preview; joins no list.
  BotVesmar* CreateFakeSeekerBot(const Vector3& pos, const Vector3& rotate, CharacterDataVesmar* data);
  // The player joins its team's active list.
  void AddPlayer(CharacterVesmar* character);
  void CallAllCharacterToPlay();
  void SetAllCharacterOverride();
  // Throttled nearest-opponent refresh.
  void CheckAndSetNearestOpponent();
  // Opponents strictly within ARROW_TARGET_RANGE of the player, in list order.
  std::vector<CharacterVesmar*> GetNearPlayerOpponent(TeamNextBot playerTeam, Transform* playerTrans);
  void OnTargetPlayer(BotVesmar* character);
  void OnStopTargetPlayer(BotVesmar* character);
  // Takes a character out of play; an emptied team ends the match.
  void RemoveCharacter(CharacterVesmar* character, TeamNextBot team);
  void FinishGame(TeamNextBot winTeam);
  void Revive();
  void RecycleAllObject();
  void OnKillAllSandboxMode();
  void OnPause();
  void OnUnPause();
  void WaitUnPause();

  // How the distance searches run. Every form gives the same answers.
  enum class DistanceSearch {
    JobPerCharacter,  // one job per character on the worker pool, each waited for at once
    BatchedJob,       // one job whose indices are the characters, waited for at once
    MainThread,       // a plain loop on the calling thread
    BySize,           // the main-thread loop for small searches, the batched job for large ones
  };
  void SetDistanceSearch(DistanceSearch search) { distanceSearch = search; }

  // Nearest-index of every `from` point among `to` (ties keep the earliest).
  static void NearestIndices(DistanceSearch search, const std::vector<Vector3>& from, const std::vector<Vector3>& to,
                             std::vector<int32_t>& out);
  // Distance checks (from x to) below which BySize stays on the calling thread: waking workers
  // costs more than this many checks (bench_match measures where the batched job starts to win).
  static constexpr size_t INLINE_SEARCH_CHECKS = 262144;

  static constexpr int MIN_SEEKERS_ON_PLAYER = 3;
  static constexpr int FAKE_BOT_INDEX = 99;
  // Seekers resume this long (game seconds) after the match is unpaused.
  static constexpr float UNPAUSE_DELAY = 2.0f;

 private:
  void KeepSeekersOnPlayer(int n);
  CharacterDataVesmar* ModelData();
  DistanceSearch distanceSearch = DistanceSearch::BySize;
};
