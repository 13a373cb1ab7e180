/*
 * Plays a series of matches without a person and reports them as JSON lines, one per match and a
 * summary at the end. Run waits for the game's data and home screen, then hands a map position per
 * match to PlayOne, which starts from home, waits for play, lets it run to an end or a time bound,
 * and goes home again. Waiting passes through WaitFor and Frames to Step, which ticks the
 * autopilot and then the game, so conditions are polled between frames on one thread. Match
 * results collect in records, and wall time collects in times.
 */
#include "app/autopilot/HeadlessMatchRunner.h"
#include "app/autopilot/MatchStart.h"
#include "app/autopilot/ScreenPilot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <utility>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "characters/player/PlayerVesmar.h"
#include "characters/weapons/CharacterAttackerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "platform/ads.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/time.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/BaseGUI.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "services/AdManager.h"
#include "screens/home/HomeGUIVesmar.h"
#include "screens/result/LoseGUIVesmar.h"

namespace {
// Shared by the match line and the summary line, so both carry the same ad keys that
// RecordFromJson reads back.
nlohmann::ordered_json AdsJson(int interstitials, int rewarded, int appOpen) {
  nlohmann::ordered_json j;
  j["interstitial"] = interstitials;
  j["rewarded"] = rewarded;
  j["app_open"] = appOpen;
  return j;
}
// The videos a match line counts, by purpose, with their names in the line.
constexpr std::pair<const char*, int VideoUses::*> VIDEO_KINDS[] = {
    {"scan", &VideoUses::scan}, {"speed", &VideoUses::speed},   {"hide", &VideoUses::hide},
    {"ammo", &VideoUses::ammo}, {"revive", &VideoUses::revive}, {"x2", &VideoUses::x2}};
// The keys come from VIDEO_KINDS, which Summarise and RecordFromJson also walk: a purpose added to
// that table is written, summed and read back without further edits here.
nlohmann::ordered_json VideosJson(const VideoUses& v) {
  nlohmann::ordered_json j;
  for (const auto& [name, count] : VIDEO_KINDS) j[name] = v.*count;
  return j;
}
DataManagerVesmar* Store() { return DataManagerVesmar::Ins(); }
GamePlayControllerVesmar* Controller() { return GamePlayControllerVesmar::Ins(); }
// Null while the store does not exist yet, so a caller that can run that early has to check it.
ListMapDataVesmar* Maps() { return Store() ? Store()->GetListMapData() : nullptr; }
}  // namespace

// The stepFrame callback advances the game by one frame. Step calls it without a check, and an
// empty std::function throws when called.
HeadlessMatchRunner::HeadlessMatchRunner(HeadlessRunSettings s, std::function<void()> stepFrame)
    : settings(std::move(s)), step(std::move(stepFrame)) {}

// The autopilot ticks before the game steps, so the input it raises is there for the same frame.
// Whether a match is playing is read before both, so the frame that starts or ends play is charged
// to the phase it began in.
void HeadlessMatchRunner::Step() {
  const bool playing = Controller() && Controller()->IsPlaying();
  const auto start = std::chrono::steady_clock::now();
  autopilot.Tick(settings.frameSeconds);
  step();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  (playing ? times.matchWallSeconds : times.otherWallSeconds) += wall;
  ++(playing ? times.matchFrames : times.otherFrames);
}

// Seconds are counted in frames, not on the wall clock: at 0.25 seconds per frame, Frames(1.0)
// makes four steps however long they take. The frame length must be above zero, or t never
// advances.
void HeadlessMatchRunner::Frames(double seconds) {
  for (double t = 0; t < seconds && !Application::QuitRequested(); t += settings.frameSeconds) Step();
}

// Tests the condition before each step and once more when the time is used up, so a wait of 0
// seconds is a single test with no frame stepped. The condition may run many times, so one with
// side effects has to bear repeating. A false result can mean a quit request as well as a timeout.
bool HeadlessMatchRunner::WaitFor(const std::function<bool()>& condition, double seconds) {
  for (double t = 0; t < seconds; t += settings.frameSeconds) {
    if (condition()) return true;
    if (Application::QuitRequested()) return false;  // Ctrl-C or a signal: the run ends
    Step();
  }
  return condition();
}

// Positions count from 1. A map asked for by position is returned whatever its mode or lock, or
// not at all when out of range. With none asked for, the unlocked Normal maps are listed: if only
// entries 0 and 2 of Datas qualify, the result is 1 and 3.
std::vector<int> HeadlessMatchRunner::MapPositions() const {
  std::vector<int> positions;
  ListMapDataVesmar* maps = Maps();
  if (!maps) return positions;
  if (settings.mapPosition > 0) {
    if (static_cast<size_t>(settings.mapPosition) <= maps->Datas.size()) positions.push_back(settings.mapPosition);
    return positions;
  }
  for (size_t i = 0; i < maps->Datas.size(); ++i)
    if (maps->Datas[i] && maps->Datas[i]->PlayMode == GameplayModeNextbot::Normal && Store()->IsUnlockMap(maps->Datas[i]))
      positions.push_back(static_cast<int>(i) + 1);
  return positions;
}

// Returns 0 when the run finishes without an error match or is asked to quit during start-up, 1
// when the game or a match fails to start, and 2 for a map position beyond the list, with the
// message left in badOption.
int HeadlessMatchRunner::Run(std::ostream& out) {
  const auto runStart = std::chrono::steady_clock::now();
  if (!WaitFor([] { return Store() && Store()->IsDataLoaded && Controller(); }, 120)) {
    if (Application::QuitRequested()) return 0;  // asked to quit while starting
    Log::Error("[Headless] the game did not finish loading its data");
    return 1;
  }
  if (!WaitFor([] { return ScreenPilot::OpenScreen(GUINamesVesmar::Home) != nullptr; }, 60)) {
    if (Application::QuitRequested()) return 0;
    Log::Error("[Headless] the home screen never opened");
    return 1;
  }
  Frames(1.0);  // the start-up load of the background map settles
  times.startWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
  // Start-up frames went through Step as well. They are cleared here so the speed figures cover
  // only what follows, while start-up keeps its own wall time.
  times.matchFrames = times.otherFrames = 0;
  times.matchWallSeconds = times.otherWallSeconds = 0;
  const size_t mapCount = Maps() ? Maps()->Datas.size() : 0;
  // The range can only be checked now, because the number of maps is unknown until the data has
  // loaded.
  if (settings.mapPosition > 0 && static_cast<size_t>(settings.mapPosition) > mapCount) {
    badOption = "--map: " + std::to_string(settings.mapPosition) + " is out of range (1 to " +
                std::to_string(mapCount) + ")";
    return 2;
  }
  if (MapPositions().empty()) {
    Log::Error("[Headless] no playable map at position " + std::to_string(settings.mapPosition));
    return 1;
  }
  MatchSummary start;
  // Read before the first match and copied into the summary later, since Summarise builds a fresh
  // one from the records alone.
  start.coinsStart = Store()->Coin();
  for (int i = 0; i < settings.matches; ++i) {
    // The unlocked maps are counted again before each match: a map unlocked on the way joins in.
    std::vector<int> positions = MapPositions();
    if (positions.empty()) break;
    if (Application::QuitRequested()) break;
    // The starting offset lets a run begin part-way through the rotation. With positions 1, 4 and
    // 5 and firstMatch 2, the first match has index 2 and plays position 5, the next has index 3,
    // which wraps to 0, and plays position 1.
    const size_t index = static_cast<size_t>(settings.firstMatch) + static_cast<size_t>(i);
    MatchRecord record = PlayOne(positions[index % positions.size()]);
    if (Application::QuitRequested()) break;  // a match cut short by a signal is no result
    records.push_back(record);
    // Flushing after each line lets a reader follow the run match by match. The record is stored
    // before the write, so a failed write still leaves it counted in the summary.
    if (!(out << ToJson(record) << '\n' << std::flush)) break;  // nobody reads the lines any more
  }
  MatchSummary summary = Summarise(records);
  summary.coinsStart = start.coinsStart;
  summary.coinsEnd = Store()->Coin();
  if (ListMapDataVesmar* maps = Maps())
    for (MapDataVesmar* map : maps->Datas)
      if (map && Store()->IsUnlockMap(map)) summary.mapsUnlocked.push_back(map->ID);
  out << ToJson(summary) << '\n' << std::flush;
  return summary.errors > 0 ? 1 : 0;  // a match that never started is a failure, not a result
}

// Logs one line on the state of play and changes nothing. It is called from the wait condition in
// PlayOne, about once per second of game time.
void HeadlessMatchRunner::Trace(GamePlayControllerVesmar* controller, double seconds) const {
  PlayerVesmar* player = controller->CurrentPlayer();
  GameCharactersControllerVesmar* roster = controller->CharactersController();
  if (!player || !roster) return;
  // Indexed by the value of Autopilot::Goal, so the names must keep that enum's order: Flee is 3
  // and reads "flee". A goal added there needs its name here, or the lookup runs past the end.
  static const char* goals[] = {"none", "objective", "weapon", "flee", "engage", "hunt", "wander", "place", "leave"};
  Vector3 p = player->transform->Position();
  int seekerHP = 0, hiderHP = 0;
  float nearest = 1e9f;  // the nearest opponent, as the crow flies
  const bool hider = player->CurrentTeam == TeamNextBot::Hider;
  for (CharacterVesmar* c : roster->ActivingSeekers()) {
    seekerHP += c->curHP;
    if (hider) nearest = std::min(nearest, glm::distance(c->transform->Position(), p));
  }
  for (CharacterVesmar* c : roster->ActivingHiders()) {
    hiderHP += c->curHP;
    if (!hider && c != player) nearest = std::min(nearest, glm::distance(c->transform->Position(), p));
  }
  char state[128];
  // In gun, -1 means the player has no attacker, while 0 and 1 give its isActiving flag. In near,
  // -1.0 means no opponent was found, as the starting 1e9 was never lowered.
  std::snprintf(state, sizeof state, " atk=%d lock=%d act=%d gun=%d reload=%d near=%.1f", player->isAttacking ? 1 : 0,
                player->isLockedAttack ? 1 : 0, player->isActiving ? 1 : 0,
                player->attacker ? (player->attacker->isActiving ? 1 : 0) : -1, player->CanReload ? 1 : 0,
                nearest < 1e8f ? nearest : -1.0f);
  char line[420];
  std::snprintf(line, sizeof line,
                "[Autopilot] t=%.0f goal=%s fire=%d hp=%d ammo=%d pos=(%.1f,%.1f,%.1f) seekers=%zu (hp %d) hiders=%zu (hp %d)",
                seconds, goals[static_cast<int>(autopilot.CurrentGoal())], autopilot.Firing() ? 1 : 0, player->curHP,
                player->curBulletNum, p.x, p.y, p.z, roster->ActivingSeekers().size(), seekerHP,
                roster->ActivingHiders().size(), hiderHP);
  Log::Info(std::string(line) + state);
}

// Expects a position from MapPositions, counted from 1 and inside the list, and a controller that
// exists. Every outcome, a failed start included, passes through the same clean-up and trip home,
// so the next match can start from there.
MatchRecord HeadlessMatchRunner::PlayOne(int mapPosition) {
  GamePlayControllerVesmar* controller = Controller();
  MapDataVesmar* map = Maps()->Datas[static_cast<size_t>(mapPosition) - 1];
  bool seeker = settings.team == "seeker";
  MatchRecord record;
  record.map = map ? map->ID : std::string();
  record.mapPosition = mapPosition;
  // A sandbox map has no Seeker role: the player is its Hider whatever was asked.
  if (map && map->PlayMode == GameplayModeNextbot::Sandbox) seeker = false;
  record.team = seeker ? "seeker" : "hider";
  // The result that stands if nothing below replaces it, which is the case when play passes its
  // time bound.
  record.result = "stalemate";
  const int coinsBefore = Store() ? Store()->Coin() : 0;
  // The ad counters are running totals, so this copy is subtracted at the end: 5 rewarded videos
  // before and 7 after give 2 for the match.
  const AdsLogData adsBefore = AdManager::Ins() ? AdManager::Ins()->LogData : AdsLogData{};
  autopilot.Reset();
  autopilot.ResetVideoUses();
  const int pausesBefore = autopilot.Pauses();
  Time::SetTimeScale(1);

  TeamNextBot playerTeam = seeker ? TeamNextBot::Seeker : TeamNextBot::Hider;
  // The callback holds a reference to the local record, so it must be removed before this method
  // returns. Only decreases count. A loss on the other team is a kill whoever caused it, because
  // the character is not looked at.
  auto sub = GameCharactersControllerVesmar::UpdateCharacterNum.Add(
      [&record, playerTeam](CharacterVesmar*, TeamNextBot team, int delta) {
        if (delta >= 0) return;
        if (team == playerTeam) ++record.alliesLost;
        else ++record.kills;
      });

  // A Seeker is chosen as a player does: the map loads into the team screen, where the autopilot
  // picks a Seeker card and watches its video.
  autopilot.SetSeekerRole(seeker);
  // Set before StartFromHome, because the load it starts is what leads to the team screen or past
  // it.
  controller->chooseRoleOnLoad = seeker;
  // Either the team screen or a finished Hider set-up counts as ready, since a match may come up
  // without the team screen. If StartFromHome fails, the wait is skipped.
  bool ready = StartFromHome(map) && WaitFor([controller] { return TeamScreenOpen() || HiderSetUpDone(*controller); },
                       settings.setupSecondsLimit);
  if (ready && seeker && !TeamScreenOpen()) {
    TakeSeekerRole(*controller);  // the first match of a save is the Hider tutorial: no team screen
  } else if (ready && seeker && !WaitFor([] { return !TeamScreenOpen(); }, TEAM_SCREEN_SECONDS)) {
    Log::Warning("[Headless] no video for a Seeker card (ads off?); taking the Seeker role as the card gives it");
    TakeSeekerRole(*controller);
  }
  if (ready) {
    // The role reveal closes itself and starts play; without that screen the runner starts it.
    GUIController* gui = GUIController::Ins();
    bool reveal = gui && gui->GetGUI(GUINamesVesmar::ShowRole);
    // Without the reveal screen the wait is 0 seconds, a single test, and StartPlay follows at
    // once. With the screen up, play is never forced: if it has not begun after 5 seconds, the
    // match is an error.
    ready = WaitFor([controller] { return controller->IsPlaying(); }, reveal ? 5.0 : 0.0);
    if (!ready && !reveal) {
      controller->StartPlay();
      ready = controller->IsPlaying();
    }
  }
  if (!ready) {
    Log::Error("[Headless] match on map " + record.map + " never started");
    record.result = "error";
  } else {
    // The bound is on game time of play over the whole match (a revive resumes it); real frames
    // are bounded as well, in case play stands frozen.
    const double limit = settings.matchSecondsLimit;
    bool trace = std::getenv("HIDEOUT_TRACE_AUTOPILOT") != nullptr;
    double played = 0;
    bool ended = false;
    // Each pass is one stretch of play, and only a revive leads to another. The passes share one
    // limit through played, so a revive does not grant a fresh time allowance.
    for (;;) {
      const double segmentStart = Time::GameTime();
      double nextTrace = segmentStart;
      // Adds the current stretch to the earlier ones, leaving out the time between them. With 40
      // seconds played before a death and play resumed at game time 55, game time 65 gives 50
      // seconds played.
      auto playedNow = [&] { return played + Time::GameTime() - segmentStart; };
      // The wait itself is bounded in frame time at three times what is left of the limit: with a
      // limit of 300 and 40 played, 780 seconds of frames. That ends the match even if game time
      // stops advancing.
      ended = WaitFor(
          [&] {
            if (trace && Time::GameTime() >= nextTrace) {
              nextTrace += 1;
              Trace(controller, playedNow());
            }
            ScreenPilot::SkipMatchOffers();
            return !controller->IsPlaying() || playedNow() > limit;
          },
          (limit - played) * 3);
      played = playedNow();
      // The wait also succeeds when the limit is passed during play, so the match counts as ended
      // only if play has really stopped.
      ended = ended && !controller->IsPlaying();
      // A lost match is revived by its video once, as a player would; play then goes on.
      if (!ended || controller->isWin || !Revived()) break;
    }
    record.seconds = played;
    if (PlayerVesmar* player = controller->CurrentPlayer()) record.hpLeft = player->curHP;
    // Tested before win or loss, and the health left tells leaving from dying: with three fights
    // won, 40 HP left gives "left", while 0 HP falls through to the isWin flag.
    if (ended && autopilot.SandboxWavesCleared() > 0 && record.hpLeft > 0) {
      record.result = "left";  // a sandbox run the player left after winning fights
    } else if (ended) {
      record.result = controller->isWin ? "win" : "loss";
    } else {
      Log::Warning("[Headless] match on map " + record.map + " passed the time bound; ended as a stalemate");
    }
  }
  GameCharactersControllerVesmar::UpdateCharacterNum.Remove(sub);
  autopilot.Release();
  // Only a win or loss has a result screen to wait for. The other results go home directly or are
  // taken there.
  GoHome(record.result == "win" || record.result == "loss");
  // Coins, ads and videos are read after GoHome, because the result screen can still pay out and
  // play its x2 video. The subtraction is done in 64 bits so it cannot overflow before it is
  // narrowed.
  if (Store()) record.coins = static_cast<int>(int64_t{Store()->Coin()} - coinsBefore);
  if (AdManager* ads = AdManager::Ins()) {
    record.interstitials = ads->LogData.InterstitialShowNum - adsBefore.InterstitialShowNum;
    record.rewardedVideos = ads->LogData.RewardShowNum - adsBefore.RewardShowNum;
    record.appOpenAds = ads->LogData.AOAShowNum - adsBefore.AOAShowNum;
  }
  record.videos = autopilot.Videos();
  record.pauses = autopilot.Pauses() - pausesBefore;
  return record;
}

// True means a match load was asked for, not that it finished; PlayOne waits for that. A locked
// map is still played, through the home screen's own play handler.
bool HeadlessMatchRunner::StartFromHome(MapDataVesmar* map) {
  if (!WaitFor([] { return ScreenPilot::OpenScreen(GUINamesVesmar::Home) != nullptr; }, 30)) {
    Log::Error("[Headless] the home screen is not up to start a match");
    return false;
  }
  if (!ScreenPilot::PlayFromHome(map)) {
    Log::Error("[Headless] the home screen shows no button for map " + map->ID);
    return false;
  }
  // Exactly one frame, so the press can take effect before the home screen is looked for again.
  Frames(settings.frameSeconds);
  auto* home = dynamic_cast<HomeGUIVesmar*>(ScreenPilot::OpenScreen(GUINamesVesmar::Home));
  if (!home) return true;  // Play closed the home screen: the match is loading
  // A locked map asked for by position, its video not watched: played as if it had been, so a
  // balancing run reaches every map.
  Log::Info("[Headless] map " + map->ID + " is locked and no video was watched; played as a try");
  home->OnPlayButtonClick();
  return true;
}

// Answers the lose screen and reports whether play goes on. On false, PlayOne treats the match as
// over and GoHome deals with whatever screen is left.
bool HeadlessMatchRunner::Revived() {
  GamePlayControllerVesmar* controller = Controller();
  if (!controller || controller->reviveTime > 0) return false;  // one revive per match
  // The lose screen opens a few seconds after the death; its offer runs a few seconds more.
  using R = ScreenPilot::ResultPress;
  bool asked = false;
  // A true result only means there is nothing more to wait for: play resumed, home opened, the
  // offer ended or no video could be had. That is why IsPlaying is asked again at the end.
  const bool resumed = WaitFor(
      [&] {
        if (controller->IsPlaying()) return true;
        if (ScreenPilot::OpenScreen(GUINamesVesmar::Home)) return true;  // left by another way
        auto* lose = dynamic_cast<LoseGUIVesmar*>(ScreenPilot::OpenScreen(GUINamesVesmar::Lose));
        if (!lose) return false;
        if (lose->isGiveUp) return true;  // the offer is over: home is the way on
        if (asked) return false;                        // its video played and was not watched
        if (!ScreenPilot::VideoReady()) return true;   // nothing to watch: "No, thanks" follows
        if (ScreenPilot::PressResult(true) != R::ReviveVideo) return true;
        asked = true;
        // Counted when the video is asked for, whether or not it then revives the player.
        autopilot.CountVideo(&VideoUses::revive);
        return false;  // the video plays; its end revives
      },
      GamePlayControllerVesmar::RESULT_DELAY + 30);
  return resumed && controller->IsPlaying();
}

// Tries the gentlest way first: home already up, then the buttons of the result screen, and last a
// forced exit that hides the match screens and quits the game directly. The forced way also serves
// stalemates and matches that never started.
void HeadlessMatchRunner::GoHome(bool resultScreen) {
  // As a person would: wait for the result screen, press what leads home, wait for home.
  auto homeUp = [] { return ScreenPilot::OpenScreen(GUINamesVesmar::Home) != nullptr; };
  if (WaitFor(homeUp, 1.0)) {  // the player left the match by a screen of its own (the pause screen)
    Frames(1.0);
    return;
  }
  if (resultScreen) {
    const double limit = GamePlayControllerVesmar::RESULT_DELAY + 30;
    // The x2 video is asked for once; when it is not watched the plain collect follows.
    bool takeVideo = true;
    // Runs once per frame from the wait below. Once the video has been asked for, or none is to be
    // had, takeVideo stays false and later presses go for the plain collect.
    auto press = [&] {
      switch (ScreenPilot::PressResult(takeVideo)) {
        case ScreenPilot::ResultPress::X2Video:
          autopilot.CountVideo(&VideoUses::x2);
          takeVideo = false;
          break;
        case ScreenPilot::ResultPress::NoVideo: takeVideo = false; break;
        default: break;
      }
    };
    // The comma expression presses and then yields false, so the wait goes on until home is up.
    // Home is tested first, so nothing is pressed once it has opened.
    if (WaitFor([&] { return homeUp() || (press(), false); }, limit)) {
      Frames(1.0);  // the background map settles
      return;
    }
    Log::Error("[Headless] the result screen did not lead home");
  }
  GamePlayControllerVesmar* controller = Controller();
  if (GUIController* gui = GUIController::Ins()) {
    gui->HideGUI(GUINamesVesmar::GamePlay);
    gui->HideGUI(GUINamesVesmar::Win);
    gui->HideGUI(GUINamesVesmar::Lose);
  }
  // Play may be cut off here with a changed time scale, which would carry over into the home
  // screen and the next wait.
  Time::SetTimeScale(1);
  if (controller) controller->QuitGame(false);
  if (GUIController* gui = GUIController::Ins()) gui->ShowGUI(GUINamesVesmar::Home);
  WaitFor(homeUp, 5);
  Frames(1.0);
}

// Fills in only what the records hold; Run adds the coins and unlocked maps. A result that matches
// none of the names counts as a stalemate. The mean covers all records, errors included: 30, 60
// and an error of 0 seconds give 30. No records give 0.
MatchSummary HeadlessMatchRunner::Summarise(const std::vector<MatchRecord>& records) {
  MatchSummary s;
  double total = 0;
  for (const MatchRecord& r : records) {
    ++s.matches;
    if (r.result == "win") ++s.wins;
    else if (r.result == "loss") ++s.losses;
    else if (r.result == "error") ++s.errors;
    else if (r.result == "left") ++s.left;
    else ++s.stalemates;
    total += r.seconds;
    s.longestSeconds = std::max(s.longestSeconds, r.seconds);
    s.interstitials += r.interstitials;
    s.rewardedVideos += r.rewardedVideos;
    s.appOpenAds += r.appOpenAds;
    for (const auto& [name, count] : VIDEO_KINDS) s.videos.*count += r.videos.*count;
  }
  s.meanSeconds = s.matches ? total / s.matches : 0;
  return s;
}

// The ordered JSON type keeps the keys in the order written here. RecordFromJson reads the same
// names, so a renamed key must change in both. Seconds keep two decimals: 12.3456 becomes 12.35.
std::string HeadlessMatchRunner::ToJson(const MatchRecord& r) {
  nlohmann::ordered_json j;
  j["map"] = r.map;
  j["map_position"] = r.mapPosition;
  j["team"] = r.team;
  j["result"] = r.result;
  j["seconds"] = std::round(r.seconds * 100) / 100;
  j["kills"] = r.kills;
  j["allies_lost"] = r.alliesLost;
  j["hp_left"] = r.hpLeft;
  j["coins"] = r.coins;
  j["ads"] = AdsJson(r.interstitials, r.rewardedVideos, r.appOpenAds);
  j["videos"] = VideosJson(r.videos);
  j["pauses"] = r.pauses;
  return j.dump();
}

std::optional<MatchRecord> HeadlessMatchRunner::RecordFromJson(const std::string& line) {
  // With exceptions switched off, text that is not JSON gives a discarded value, which fails the
  // object test below.
  nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  // A string result is what marks a match line. The summary line has no such key, so it is turned
  // away here too.
  if (!j.is_object() || !j.contains("result") || !j["result"].is_string()) return std::nullopt;
  try {
    MatchRecord r;
    // A missing key takes the default given, so lines with fewer fields still load. A key of the
    // wrong type throws and the whole line is dropped.
    r.map = j.value("map", "");
    r.mapPosition = j.value("map_position", 0);
    r.team = j.value("team", "");
    r.result = j.value("result", "");
    r.seconds = j.value("seconds", 0.0);
    r.kills = j.value("kills", 0);
    r.alliesLost = j.value("allies_lost", 0);
    r.hpLeft = j.value("hp_left", 0);
    r.coins = j.value("coins", 0);
    // A line without ads gets an empty object, and so zeros below. If ads is present but not an
    // object, the next read throws and ends in the catch.
    const nlohmann::json ads = j.value("ads", nlohmann::json::object());
    r.interstitials = ads.value("interstitial", 0);
    r.rewardedVideos = ads.value("rewarded", 0);
    r.appOpenAds = ads.value("app_open", 0);
    const nlohmann::json v = j.value("videos", nlohmann::json::object());
    for (const auto& [name, count] : VIDEO_KINDS) r.videos.*count = v.value(name, 0);
    r.pauses = j.value("pauses", 0);
    return r;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;  // a field of the wrong type
  }
}

std::string HeadlessMatchRunner::ToJson(const MatchSummary& s) {
  nlohmann::ordered_json j;
  j["summary"] = true;
  j["matches"] = s.matches;
  j["wins"] = s.wins;
  j["losses"] = s.losses;
  j["stalemates"] = s.stalemates;
  j["errors"] = s.errors;
  j["left"] = s.left;
  j["mean_seconds"] = std::round(s.meanSeconds * 100) / 100;
  j["longest_seconds"] = std::round(s.longestSeconds * 100) / 100;
  j["ads"] = AdsJson(s.interstitials, s.rewardedVideos, s.appOpenAds);
  j["videos"] = VideosJson(s.videos);
  j["coins_start"] = s.coinsStart;
  j["coins_end"] = s.coinsEnd;
  j["maps_unlocked"] = s.mapsUnlocked;
  return j.dump();
}

std::string HeadlessMatchRunner::ToJson(const RunTimes& t, float frameSeconds) {
  // Simulated seconds divided by wall seconds, to one decimal: 600 frames of 0.05 seconds in 2
  // wall seconds are 30 / 2, or 15 times real time. No wall time gives 0 instead of a division by
  // zero.
  auto multiple = [frameSeconds](long frames, double wall) {
    return wall > 0 ? std::round(frames * double{frameSeconds} / wall * 10) / 10 : 0.0;
  };
  auto rounded = [](double s) { return std::round(s * 1000) / 1000; };
  nlohmann::ordered_json j;
  j["start_wall_seconds"] = rounded(t.startWallSeconds);
  j["match_frames"] = t.matchFrames;
  j["match_wall_seconds"] = rounded(t.matchWallSeconds);
  j["other_frames"] = t.otherFrames;
  j["other_wall_seconds"] = rounded(t.otherWallSeconds);
  j["match_x_real_time"] = multiple(t.matchFrames, t.matchWallSeconds);
  j["other_x_real_time"] = multiple(t.otherFrames, t.otherWallSeconds);
  // Worked out from the summed frames and times, not as the mean of the two figures above, so the
  // longer phase weighs more.
  j["x_real_time"] = multiple(t.matchFrames + t.otherFrames, t.matchWallSeconds + t.otherWallSeconds);
  return j.dump();
}
