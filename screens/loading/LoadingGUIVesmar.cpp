/*
 * Runs the loading overlay as two coroutines, one for start-up and one for entering a map, which
 * share the bar tween, the fill image and the list of fading images. Both make the images opaque,
 * run the bar from empty, wait for their conditions, fade out and deactivate main. Start-up waits
 * on the remote configuration, a possible app-open ad and the stored game data; a map load shows
 * the joining names and holds until TurnOff is set. Each load takes a new currentLoad number and
 * hides the overlay only while that number is still the latest.
 */
#include "screens/loading/LoadingGUIVesmar.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render_components.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progression/store/DataManagerVesmar.h"
#include "services/AdManager.h"
#include "services/LogEventManager.h"
#include "services/RemoteConfigManager.h"

HIDEOUT_COMPONENT(LoadingGUIVesmar) { LoadingGUIVesmar::RegisterFields(type); }

void LoadingGUIVesmar::RegisterFields(ComponentType& type) {
  Singleton<LoadingGUIVesmar>::RegisterFields(type);
  type.Field("main", &LoadingGUIVesmar::main);
  type.Field("loadingProgress", &LoadingGUIVesmar::loadingProgress);
  type.Field("backdrop", &LoadingGUIVesmar::backdrop);
  type.Field("images", &LoadingGUIVesmar::images);
  type.Field("timeLoad", &LoadingGUIVesmar::timeLoad);
  type.Field("mapTimeLoad", &LoadingGUIVesmar::mapTimeLoad);
  type.Field("timeFade", &LoadingGUIVesmar::timeFade);
  type.Field("playerName", &LoadingGUIVesmar::playerName);
  type.Field("userName", &LoadingGUIVesmar::userName);
  type.Field("botNameColor", &LoadingGUIVesmar::botNameColor);
  type.Field("maxStartWait", &LoadingGUIVesmar::maxStartWait);
}

namespace {
constexpr int kRemoteLoadSecondsEntry = 2;

// Waits until `condition` holds or `limit` seconds of real time have passed; tells which.
struct BoundedWait {
  // Taken in unscaled time, so a paused or slowed game does not stretch the limit.
  double start = Time::UnscaledTime();
  float limit;
  bool timedOut = false;
  // The condition is tested before the clock, so a result that arrives on the very check where the
  // limit runs out does not count as a timeout. A limit of 0 gives up at the first failed check; a
  // negative limit waits for the condition however long it takes.
  bool Done(bool condition) {
    if (condition) return true;
    if (limit >= 0 && Time::UnscaledTime() - start >= limit) {
      timedOut = true;
      return true;
    }
    return false;
  }
};
}  // namespace

void LoadingGUIVesmar::SetUp() {
  // The bar is a fill by definition, whatever its template says.
  if (loadingProgress) {
    loadingProgress->type = ImageType::Filled;
    if (loadingProgress->fillMethod != FillMethod::Horizontal && loadingProgress->fillMethod != FillMethod::Vertical)
      loadingProgress->fillMethod = FillMethod::Horizontal;
  }
  // When main is this component's own object it stays active, since deactivating it would switch
  // off the component along with the visuals.
  if (main && main != gameObject) main->SetActive(false);
  SceneRenderer::SetWorldCoveredCheck([this] { return CoversWindow(); });
}

void LoadingGUIVesmar::OnDestroy() {
  // The registered check captures this, so it has to go before the object does. Only the current
  // instance clears it; a duplicate being destroyed leaves the live one's check in place.
  if (Ins() == this) SceneRenderer::SetWorldCoveredCheck({});
  Singleton<LoadingGUIVesmar>::OnDestroy();
}

bool LoadingGUIVesmar::CoversWindow() const {
  // The start-up load is left drawing the home scene: its first frames compile what it draws.
  return mapLoadShown && main && main->ActiveInHierarchy() && backdrop && backdrop->IsActiveAndEnabled() &&
         backdrop->GetColor().a >= 1.0f;
}

// Accepts a whole positive number with spaces around it: " 12 " gives 12. Empty text, "7.5"
// (parsing stops at the point), "0", "-3" and a number too large for int all give the fallback.
float LoadingGUIVesmar::ParseLoadSeconds(const std::string& text, float fallback) {
  int seconds = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  auto [end, ec] = std::from_chars(first, last, seconds);
  if (ec != std::errc() || end != last || seconds <= 0) return fallback;
  return static_cast<float>(seconds);
}

float LoadingGUIVesmar::MaxJoinWait(size_t names, float mapTimeLoad) {
  // Keeps the divisor below above zero and gives 0 when nobody joins.
  if (names == 0 || mapTimeLoad <= 0.1f) return 0;
  return static_cast<float>(names) / (mapTimeLoad - 0.1f);
}

void LoadingGUIVesmar::SetFill(float value) {
  if (loadingProgress) loadingProgress->SetFillAmount(value);
}

// Without a bar image this reads 0 and SetFill does nothing, yet the tweens still run, so the
// loads keep their timing.
float LoadingGUIVesmar::Fill() const { return loadingProgress ? loadingProgress->fillAmount : 0.0f; }

// Changes alpha only; the objects themselves stay active.
void LoadingGUIVesmar::ActiveAll(bool isActive) {
  for (Graphic* g : images) {
    if (!g) continue;
    Tweens::Kill(static_cast<const void*>(g));  // a fade still running would undo this
    g->SetAlpha(isActive ? 1.0f : 0.0f);
  }
}

void LoadingGUIVesmar::FadeAll() {
  for (Graphic* g : images) {
    if (!g) continue;
    Tweens::Kill(static_cast<const void*>(g));
    // Starts from the current alpha, so a half-faded image does not jump. The target set here is
    // what lets Kill find this fade when a new load begins.
    Tweens::To([g] { return g->GetColor().a; }, [g](float a) { g->SetAlpha(a); }, 0.0f, timeFade)
        .SetUpdate(true)
        .SetTarget(g);
  }
  TurnOff = false;
}

void LoadingGUIVesmar::FirstLoad(std::function<void()> finish) {
  LogEventManager::Send("OpenUI_loadingGUI");
  mapLoadShown = false;
  if (main) main->SetActive(true);
  if (userName) userName->gameObject->SetActive(false);
  StartSequence(IEFirstLoad(std::move(finish), ++currentLoad));
}

void LoadingGUIVesmar::MapLoad(std::vector<std::string> botNameList, std::function<void()> finish) {
  LogEventManager::Send("OpenUI_loadingGUI");
  mapLoadShown = true;
  // Cleared before the sequence starts, so a request left from an earlier load cannot end this one
  // early.
  TurnOff = false;
  if (userName) userName->gameObject->SetActive(true);
  for (Text* slot : playerName)
    if (slot) slot->gameObject->SetActive(false);
  if (main) main->SetActive(true);
  if (botNameList.size() > playerName.size())
    Log::Error("[LoadingGUI] " + std::to_string(botNameList.size()) + " joining names but only " +
               std::to_string(playerName.size()) + " name slots (playerName); the rest are not shown");
  // A new map load replaces one still running (its finish and hiding would cut this one short).
  StopSequence(mapLoadSequence);
  mapLoadSequence = StartSequence(IEMapLoad(std::move(botNameList), std::move(finish), ++currentLoad));
}

Sequence LoadingGUIVesmar::IEFirstLoad(std::function<void()> finish, int load) {
  loadingTween.Kill();
  ActiveAll(true);
  SetFill(0);
  loadingTween = Tweens::To([this] { return Fill(); }, [this](float v) { SetFill(v); }, 0.2f, 1.0f);
  co_await WaitUntil([this] { return !loadingTween.IsActive(); });

  // A fetch that never ends must not keep the game from showing: wait a bounded time.
  {
    // Lives in the coroutine's frame, so the reference captured below stays valid while the
    // sequence is suspended.
    BoundedWait wait{Time::UnscaledTime(), maxStartWait};
    co_await WaitUntil([&wait] {
      RemoteConfigManager* remote = RemoteConfigManager::Ins();
      return wait.Done(remote && remote->IsFetchComplete());
    });
    if (wait.timedOut)
      Log::Warning("[LoadingGUI] the remote configuration fetch did not complete; going on with stored values");
  }

  if (RemoteConfigManager* remote = RemoteConfigManager::Ins())
    if (auto text = remote->GetString(kRemoteLoadSecondsEntry)) timeLoad = ParseLoadSeconds(*text, timeLoad);

  appOpenStillPossible = true;
  // Shared by the tween callbacks and this coroutine, whose own copy keeps the flag alive for the
  // raw pointer used in the wait.
  auto barEnded = std::make_shared<bool>(false);
  // Continues from the 0.2 reached above, so timeLoad covers only the remaining 0.8 of the bar.
  loadingTween = Tweens::To([this] { return Fill(); }, [this](float v) { SetFill(v); }, 1.0f, timeLoad)
                     .SetUpdate(true)
                     .SetEase(Ease::InOutSine);
  // A handle to this load's own bar: loadingTween may be pointing at a later load's tween by the
  // time it is checked.
  Tween bar = loadingTween;
  loadingTween
      .OnUpdate([barEnded, bar]() mutable {
        AdManager* ads = AdManager::Ins();
        // Once the app-open ad has been shown there is nothing left to wait for, so the bar is cut
        // short.
        if (ads && ads->ShowedFirstOpen()) {
          *barEnded = true;
          bar.Kill();
        }
      })
      .OnComplete([this, barEnded] {
        if (AdManager* ads = AdManager::Ins()) {
          // Must be read before the call below sets it to true; afterwards the two cases look the
          // same, and the wait for the ad would start even when none is due.
          if (!ads->ShowFirstOpen()) appOpenStillPossible = false;
          // An app-open ad that loads from now on is not shown over the game.
          ads->SetShowFirstOpen(true);
        }
        *barEnded = true;
      });
  // A bar killed by a later load ends the wait too.
  co_await WaitUntil([ended = barEnded.get(), bar] { return *ended || !bar.IsActive(); });

  if (AdManager* ads = AdManager::Ins(); ads && ads->ShowFirstOpen() && appOpenStillPossible)
    co_await WaitUntil([] { return !AdManager::Ins() || AdManager::Ins()->ShowedFirstOpen(); });

  {
    BoundedWait wait{Time::UnscaledTime(), maxStartWait};
    co_await WaitUntil([&wait] {
      DataManagerVesmar* data = DataManagerVesmar::Ins();
      return wait.Done(data && data->IsDataLoaded);
    });
    if (wait.timedOut) Log::Warning("[LoadingGUI] the game data did not finish loading; going on with what is stored");
  }

  FadeAll();
  if (AdManager* ads = AdManager::Ins()) ads->ShowBanner();
  if (finish) finish();
  // finish has already run, so the game behind is revealed by the fade. If this load is number 1
  // and finish starts a map load numbered 2, the check after the wait fails and main stays active.
  co_await WaitForSecondsRealtime(timeFade);
  // A map load started during the fade (Play pressed at once) keeps the overlay up.
  if (main && load == currentLoad) main->SetActive(false);
}

Sequence LoadingGUIVesmar::IEMapLoad(std::vector<std::string> botNameList, std::function<void()> finish, int load) {
  loadingTween.Kill();
  ActiveAll(true);
  SetFill(0);
  loadingTween = Tweens::To([this] { return Fill(); }, [this](float v) { SetFill(v); }, 1.0f, mapTimeLoad)
                     .SetUpdate(true)
                     .SetEase(Ease::InOutSine);

  const float maxWaitTime = MaxJoinWait(botNameList.size(), mapTimeLoad);
  // Indices of the colours not used yet. With three colours the pool is {0, 1, 2}; pick 1 takes
  // colour 1 and leaves {0, 2}, so the next pick 1 takes colour 2. Names therefore get different
  // entries until the pool is empty, and later slots keep the colour they had.
  std::vector<int> colorPool(botNameColor.size());
  for (size_t i = 0; i < colorPool.size(); ++i) colorPool[i] = static_cast<int>(i);

  for (size_t i = 0; i < botNameList.size(); ++i) {
    if (i < playerName.size() && playerName[i]) {
      Text* slot = playerName[i];
      slot->gameObject->SetActive(true);
      slot->SetText(botNameList[i] + JOINED_SUFFIX);
      if (!colorPool.empty()) {
        int pick = Random::Range(0, static_cast<int>(colorPool.size()));
        slot->SetColor(botNameColor[colorPool[pick]]);
        colorPool.erase(colorPool.begin() + pick);
      }
    }
    // Names without a slot spend their wait too. The min keeps the lower bound from passing the
    // upper one when maxWaitTime is under 0.02.
    co_await WaitForSeconds(Random::Range(std::min(0.02f, maxWaitTime), maxWaitTime));
  }

  co_await WaitUntil([this] { return !loadingTween.IsActive(); });
  // A full bar is not enough: the overlay stays up until TurnOff is set, however long that takes.
  co_await WaitUntil([this] { return TurnOff; });
  FadeAll();
  co_await WaitForSecondsRealtime(timeFade);
  // Unlike start-up, finish runs after the fade. It comes before the number check, so a load it
  // starts keeps main active.
  if (finish) finish();
  if (main && load == currentLoad) main->SetActive(false);
}
