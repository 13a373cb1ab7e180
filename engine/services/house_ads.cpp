// The house ad network: loads take a latency and fill at a rate; a shown ad is a card of the
// game's own content drawn with the widget system (a template under resources/GUI/), and the
// banner is a strip of the same cards. Events are queued and raised from the frame hook, on the
// main thread, once each, in the order a mediation network raises them.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <deque>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/services/house_ad_views.h"
#include "platform/ads.h"
#include "platform/app.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace {
constexpr const char* NETWORK_NAME = "house";

// One card from the ad list. LoadAdList lets none through without a title and fills in a missing
// action, while an empty picture hides the image.
struct HouseAd {
  std::string id, picture, title, text, action;
};

// Replaces "{s}" by a whole number of seconds.
std::string WithSeconds(std::string pattern, float seconds) {
  // Rounds up, so 2.3 shows as 3 and 0 appears only when the time is over. The small offset
  // absorbs rounding noise: 3.00005 stays 3 instead of jumping to 4. The search resumes behind the
  // inserted number.
  const std::string n = std::to_string(std::max(0, static_cast<int>(std::ceil(seconds - 1e-4f))));
  for (size_t at = pattern.find("{s}"); at != std::string::npos; at = pattern.find("{s}", at + n.size()))
    pattern.replace(at, 3, n);
  return pattern;
}

void SetText(Text* text, const std::string& value) {
  if (text) text->SetText(value);
}
// Calls SetActive only on a change, since Refresh comes through here every frame an ad is up. Null
// is accepted because a template may leave widgets out.
void SetShown(GameObject* go, bool shown) {
  if (go && go->ActiveSelf() != shown) go->SetActive(shown);
}
// For components. A GameObject pointer still picks the plain overload above, which the compiler
// prefers over a template.
template <class C> void SetShown(C* c, bool shown) {
  if (c) SetShown(c->gameObject, shown);
}

AdRevenue Impression(AdFormat format, const std::string& placement, const std::string& adUnit) {
  AdRevenue r;
  r.format = format;
  r.network = NETWORK_NAME;
  r.placement = placement;
  r.adUnit = adUnit;
  r.value = 0;  // the game's own cards earn nothing
  return r;
}

class HouseAdNetwork;
// The networks the global hooks at the end of the namespace have to reach; the hooks themselves
// hold no pointer to one. As a function static the set exists on first use, whatever the order of
// static initialisation.
std::set<HouseAdNetwork*>& LiveNetworks() {
  static std::set<HouseAdNetwork*> live;
  return live;
}

// Full-screen formats each have a slot that goes Idle, Loading, Loaded and back to Idle when
// shown; the banner has its own state. Tick drives all timers with real time, because a shown ad
// sets the game's time scale to 0. Callbacks are not called directly from Load, Show or a button:
// they go through Raise and leave in Deliver at the end of Tick, so a caller is never re-entered
// from its own call.
class HouseAdNetwork final : public IAdNetwork {
 public:
  // The generator is seeded from the member, not from the moved parameter; this relies on
  // `settings` being declared before `rng`.
  explicit HouseAdNetwork(HouseAdSettings s) : settings(std::move(s)), rng(settings.seed) {
    LiveNetworks().insert(this);
  }
  // Leaves the set first so that the hooks no longer find this object. ForgetViews then gives the
  // time scale back if an ad was up, and drops undelivered events, which capture `this`.
  ~HouseAdNetwork() override {
    LiveNetworks().erase(this);
    ForgetViews();
  }

  // The answer comes through `ready` from a later Deliver, even when it is known at once. With a
  // key present, Tick finishes the start after latencySeconds.
  void Initialize(const std::string& sdkKey, std::function<void(bool)> ready) override {
    if (initialized) {
      Raise([ready] { if (ready) ready(true); });
      return;
    }
    if (sdkKey.empty()) {
      Raise([ready] { if (ready) ready(false); });
      return;
    }
    initPending = true;
    initTimer = settings.latencySeconds;
    onReady = std::move(ready);
  }
  bool IsInitialized() const override { return initialized; }
  void SetCallbacks(AdCallbacks c) override { callbacks = std::move(c); }

  void Load(AdFormat format, const std::string& adUnit) override {
    if (format == AdFormat::Banner) return;  // the banner loads when it is created
    Slot& slot = Slots(format);
    // A slot that is loading or loaded ignores a further request: no second timer and no extra
    // callback.
    if (slot.state != SlotState::Idle) return;
    slot.adUnit = adUnit;
    if (!initialized) {
      Raise([this, format] { if (callbacks.onLoadFailed) callbacks.onLoadFailed(format, AD_ERROR_NOT_INITIALISED, "the network is not initialised"); });
      return;
    }
    slot.state = SlotState::Loading;
    slot.timer = settings.latencySeconds;
  }
  bool IsLoaded(AdFormat format) const override {
    return format == AdFormat::Banner ? banner.loaded : Slots(format).state == SlotState::Loaded;
  }

  // Returns true when the ad is on screen. Each refusal returns false and also queues
  // onShowFailed, so a caller that reacts to both handles the same failure twice.
  bool Show(AdFormat format, const std::string& placement) override {
    auto fail = [this, format](std::string error) {
      Raise([this, format, error] { if (callbacks.onShowFailed) callbacks.onShowFailed(format, error); });
      return false;
    };
    if (format == AdFormat::Banner) return fail("the banner is shown with ShowBanner");
    Slot& slot = Slots(format);
    if (slot.state != SlotState::Loaded) return fail("no ad loaded");
    // Tested before the slot is touched: the loaded ad stays available for a later Show.
    if (shown) return fail("another ad is showing");
    // From here the load is used up, even if drawing fails below; the next Show of this format
    // needs a new Load.
    slot.state = SlotState::Idle;
    const HouseAd* ad = NextAd();
    // An empty ad list, a template that cannot be instantiated and one without a HouseAdView all
    // end as a null view and share the error path.
    GameObject* root = ad ? GetWorld().Instantiate(Prefab{settings.viewTemplate}) : nullptr;
    HouseAdView* view = root ? root->GetComponent<HouseAdView>() : nullptr;
    if (!view) {
      if (root) GetWorld().Destroy(root);
      Log::Error("[HouseAds] the ad could not be drawn from " + settings.viewTemplate + " and " + settings.adList);
      return fail("the ad could not be drawn");
    }
    // The card has to outlive a scene change, as `shown` keeps raw pointers to it.
    GetWorld().DontDestroyOnLoad(root);
    root->SetActive(true);
    shown = Showing{format, placement, slot.adUnit, root, view};
    // The scale must be read before it is zeroed. If the game was already paused, 0 is saved and
    // it stays paused after the ad.
    savedTimeScale = Time::TimeScale();
    Time::SetTimeScale(0);
    Application::SetPointerCaptured(false);
    Fill(*view, *ad, format);
    // Needs `shown` to be set, since Refresh and ShownAd read from it; it puts the first countdown
    // on the card before the next Tick.
    Refresh();
    AdRevenue revenue = Impression(format, placement, slot.adUnit);
    Raise([this, format] { if (callbacks.onShown) callbacks.onShown(format); });
    Raise([this, revenue] { if (callbacks.onRevenue) callbacks.onRevenue(revenue); });
    return true;
  }

  void CreateBanner(const std::string& adUnit, BannerPlacement placement, float width, const Color& background) override {
    if (banner.created) return;
    banner.created = true;
    banner.adUnit = adUnit;
    banner.placement = placement;
    banner.width = width;
    banner.background = background;
    if (!initialized) {
      Raise([this] { if (callbacks.onLoadFailed) callbacks.onLoadFailed(AdFormat::Banner, AD_ERROR_NOT_INITIALISED, "the network is not initialised"); });
      return;
    }
    banner.loading = true;
    banner.timer = settings.latencySeconds;
  }
  // The wish is remembered even before the banner has loaded; Tick calls UpdateBanner again once
  // the load succeeds.
  void ShowBanner(bool show) override {
    banner.wanted = show;
    UpdateBanner();
  }
  bool BannerVisible() const override { return banner.root && banner.root->ActiveSelf(); }

  std::optional<ShownAdState> ShownAd() const override {
    if (!shown) return std::nullopt;
    ShownAdState s;
    s.format = shown->format;
    s.placement = shown->placement;
    s.rewardEarned = shown->earned;
    s.confirmingClose = shown->confirming;
    // With a 30 s video and 12.4 s elapsed this gives 17.6; it stops at 0 when the ad stays open
    // longer.
    s.secondsLeft = static_cast<float>(std::max(0.0, Length(shown->format) - shown->elapsed));
    // A rewarded ad can be closed at any time, though PressClose asks first while the reward is
    // open. Other formats must run out their delay. While the question is up, neither counts as
    // closable.
    s.closable = !shown->confirming && (shown->format == AdFormat::Rewarded || s.secondsLeft <= 0);
    return s;
  }
  bool IsTablet() const override {
    Vector2 size = Application::ScreenSize();
    float longSide = std::max(size.x, size.y), shortSide = std::max(1.0f, std::min(size.x, size.y));
    // Judged by shape alone: 1024x768 gives 1.33 and counts as a tablet, 1920x1080 gives 1.78 and
    // does not. The lower bound of 1 on the short side avoids a division by zero.
    return longSide / shortSide < 1.5f;
  }
  std::string CountryCode() const override { return {}; }

  // One frame of `dt` real seconds.
  void Tick(double dt) {
    // The timer runs only while the start is pending, as && stops before the subtraction
    // otherwise. The ad list is loaded before `ready` is queued, so a handler that goes on to load
    // and show finds the cards in place.
    if (initPending && (initTimer -= dt) <= 0) {
      initPending = false;
      initialized = true;
      LoadAdList();
      auto ready = std::move(onReady);
      onReady = nullptr;
      Raise([ready] { if (ready) ready(true); });
    }
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
      Slot& slot = Slots(f);
      // The subtraction is reached only for a slot in Loading, so idle and loaded slots keep their
      // timers untouched.
      if (slot.state != SlotState::Loading || (slot.timer -= dt) > 0) continue;
      if (Fills()) {
        slot.state = SlotState::Loaded;
        Raise([this, f, unit = slot.adUnit] { if (callbacks.onLoaded) callbacks.onLoaded(f, unit); });
      } else {
        slot.state = SlotState::Idle;
        RaiseNoFill(f);
      }
    }
    if (banner.loading && (banner.timer -= dt) <= 0) {
      banner.loading = false;
      if (Fills()) {
        banner.loaded = true;
        Raise([this, unit = banner.adUnit] { if (callbacks.onLoaded) callbacks.onLoaded(AdFormat::Banner, unit); });
        UpdateBanner();
      } else {
        RaiseNoFill(AdFormat::Banner);
        banner.loading = true;  // a banner keeps refreshing
        // Ten times the latency, but at least 10 s: a latency of 0 or 0.5 waits 10 s, a latency of
        // 2 waits 20 s.
        banner.timer = std::max(1.0, settings.latencySeconds) * 10;
      }
    }
    if (shown && Time::TimeScale() != 0) {
      // Someone set the scale under the ad (a timer on real time): theirs once the ad is gone.
      savedTimeScale = Time::TimeScale();
      Time::SetTimeScale(0);
    }
    // The clock stands still while the player is asked whether to leave, so the reward cannot be
    // earned behind the question. The earned flag makes onRewarded go out once per ad.
    if (shown && !shown->confirming) {
      shown->elapsed += dt;
      if (shown->format == AdFormat::Rewarded && !shown->earned && shown->elapsed >= settings.videoSeconds) {
        shown->earned = true;
        Raise([this] { if (callbacks.onRewarded) callbacks.onRewarded(); });
      }
    }
    if (shown) Refresh();
    // Last, so that handlers see this frame's finished state and events raised above go out in the
    // same frame.
    Deliver();
  }

  // The world is going away: its objects are gone, so is the ad on screen.
  void ForgetViews() {
    if (shown) RestoreTime();
    shown.reset();
    queue.clear();
    banner.root = nullptr;
    banner.view = nullptr;
  }
  // An object is being destroyed; when it is the ad on screen, the ad ends as closed.
  void ObjectDestroyed(GameObject* go) {
    if (banner.root == go) banner.root = nullptr, banner.view = nullptr;
    if (shown && shown->root == go) {
      // Cleared before Close so that it does not destroy an object already on its way out. Close
      // still restores the time scale and queues onHidden.
      shown->root = nullptr;
      shown->view = nullptr;
      Close();
    }
  }

 private:
  enum class SlotState { Idle, Loading, Loaded };
  struct Slot {
    SlotState state = SlotState::Idle;
    double timer = 0;
    std::string adUnit;
  };
  // The ad on screen. `elapsed` counts real seconds without the time spent on the leave question;
  // the view belongs to `root` and goes with it.
  struct Showing {
    AdFormat format;
    std::string placement, adUnit;
    GameObject* root = nullptr;
    HouseAdView* view = nullptr;
    double elapsed = 0;
    bool earned = false;
    bool confirming = false;
  };
  // `wanted` is the caller's wish, `loaded` says a card may be drawn, and `root` is set once the
  // strip is built. `impression` marks the current showing as already reported.
  struct Banner {
    bool created = false, loading = false, loaded = false, wanted = false, impression = false;
    double timer = 0;
    std::string adUnit;
    BannerPlacement placement = BannerPlacement::BottomCenter;
    float width = 350;
    Color background{1, 1, 1, 0};
    GameObject* root = nullptr;
    HouseBannerView* view = nullptr;
  };

  // The format's numeric value picks the slot, clamped to the last one. Load, Show and IsLoaded
  // turn the banner away before they get here.
  Slot& Slots(AdFormat f) { return slots[std::min(static_cast<size_t>(f), slots.size() - 1)]; }
  const Slot& Slots(AdFormat f) const { return slots[std::min(static_cast<size_t>(f), slots.size() - 1)]; }
  double Length(AdFormat f) const { return f == AdFormat::Rewarded ? settings.videoSeconds : settings.skipDelaySeconds; }

  bool Fills() {
    if (settings.disabled) return false;
    // One draw per load, from the network's own seeded source (the game's stays untouched).
    std::uniform_real_distribution<double> draw(0.0, 100.0);
    // The draw lies in [0, 100), so 100 percent always fills and 0 never does. With ads disabled
    // no number is drawn, which leaves the sequence where it was.
    return draw(rng) < settings.fillPercent;
  }
  void RaiseNoFill(AdFormat f) {
    const std::string error = settings.disabled ? "ads are switched off" : "no fill";
    const int code = settings.disabled ? AD_ERROR_DISABLED : AD_ERROR_NO_FILL;
    Raise([this, f, code, error] { if (callbacks.onLoadFailed) callbacks.onLoadFailed(f, code, error); });
  }

  void Raise(std::function<void()> event) { queue.push_back(std::move(event)); }
  void Deliver() {
    // Events raised by handlers go out in the same pass, after those already waiting.
    while (!queue.empty()) {
      // Taken out of the queue before the call, because a handler may push new events while it
      // runs.
      auto event = std::move(queue.front());
      queue.pop_front();
      event();
    }
  }

  void LoadAdList() {
    ads.clear();
    JsonPtr list = Resources::LoadJson(settings.adList);
    // A missing list, a root that is no object or an absent "ads" all become null and end in the
    // one error below, leaving `ads` empty.
    const Json* items = list && list->is_object() && list->contains("ads") ? &(*list)["ads"] : nullptr;
    if (!items || !items->is_array()) {
      Log::Error("[HouseAds] " + settings.adList + ": expected an object with a list \"ads\"");
      return;
    }
    for (size_t i = 0; i < items->size(); ++i) {
      const Json& j = (*items)[i];
      // A missing key or a value that is not a string reads as empty, so one bad field does not
      // discard the card.
      auto text = [&j](const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
      };
      HouseAd ad{text("id"), text("picture"), text("title"), text("text"), text("action")};
      if (ad.title.empty()) {
        Log::Error("[HouseAds] " + settings.adList + ": ads[" + std::to_string(i) + "] has no title; skipped");
        continue;
      }
      if (ad.action.empty()) ad.action = "PLAY";
      ads.push_back(std::move(ad));
    }
  }
  // The cards take turns, whatever the format.
  const HouseAd* NextAd() {
    if (ads.empty()) return nullptr;
    // With three cards the indices run 0, 1, 2, 0. The banner draws from the same counter. The
    // pointer is valid until LoadAdList fills the vector again.
    return &ads[turn++ % ads.size()];
  }

  // Runs once per card, as it adds the button listeners; what changes over time belongs in
  // Refresh.
  void Fill(HouseAdView& v, const HouseAd& ad, AdFormat f) {
    SetText(v.kindText, f == AdFormat::Rewarded ? v.kindRewarded : f == AdFormat::AppOpen ? v.kindAppOpen : v.kindInterstitial);
    SetText(v.titleText, ad.title);
    SetText(v.bodyText, ad.text);
    SetText(v.actionLabel, ad.action);
    if (v.picture) {
      SpritePtr sprite = ad.picture.empty() ? nullptr : LoadSprite(ad.picture);
      v.picture->SetSprite(sprite);
      // Without a sprite the image is hidden instead of being left as an empty box.
      SetShown(v.picture, sprite != nullptr);
    }
    SetShown(v.progressGroup, f == AdFormat::Rewarded);
    SetShown(v.confirmGroup, false);
    if (v.closeButton) v.closeButton->onClick.AddListener([this] { PressClose(); });
    if (v.actionButton) v.actionButton->onClick.AddListener([this] { PressAction(); });
    if (v.keepButton) v.keepButton->onClick.AddListener([this] { SetConfirming(false); });
    if (v.leaveButton) v.leaveButton->onClick.AddListener([this] { Close(); });
  }

  void Refresh() {
    if (!shown || !shown->view) return;
    HouseAdView& v = *shown->view;
    const std::optional<ShownAdState> s = ShownAd();
    if (shown->format == AdFormat::Rewarded) {
      SetText(v.statusText, shown->earned ? v.statusEarned : WithSeconds(v.statusReward, s->secondsLeft));
      // 12 s of a 30 s video fill 0.4 of the bar. The lower bound keeps a zero length, possible
      // when the settings do not come from the parser, from dividing by zero.
      if (v.progressFill) v.progressFill->SetFillAmount(static_cast<float>(std::min(1.0, shown->elapsed / std::max(1e-3, settings.videoSeconds))));
      SetText(v.closeLabel, "\xC3\x97");  // ×
    } else {
      SetText(v.statusText, s->closable ? std::string() : WithSeconds(v.statusSkip, s->secondsLeft));
      // The close label doubles as the countdown: bare seconds until the ad may be closed, then
      // the cross.
      SetText(v.closeLabel, s->closable ? std::string("\xC3\x97") : WithSeconds("{s}", s->secondsLeft));
    }
    if (v.closeButton) v.closeButton->SetInteractable(s->closable || shown->confirming);
    SetShown(v.confirmGroup, shown->confirming);
  }

  // Leaving a rewarded ad before the reward opens the question, and its leave button calls Close
  // directly. Other formats ignore the press until the skip delay is over, even if the button was
  // somehow still active.
  void PressClose() {
    if (!shown) return;
    if (shown->format == AdFormat::Rewarded) {
      if (!shown->earned) SetConfirming(true);
      else Close();
    } else if (shown->elapsed >= settings.skipDelaySeconds) {
      Close();
    }
  }
  // Only reports the click; the ad stays up and its clock goes on.
  void PressAction() {
    if (!shown) return;
    const AdFormat f = shown->format;
    Raise([this, f] { if (callbacks.onClicked) callbacks.onClicked(f); });
  }
  void SetConfirming(bool on) {
    // Ignored once the reward is earned: there is nothing left to lose, and PressClose closes at
    // once.
    if (!shown || shown->format != AdFormat::Rewarded || shown->earned) return;
    shown->confirming = on;
    Refresh();
  }

  void RestoreTime() {
    // A scale someone else set meanwhile is theirs to keep.
    if (Time::TimeScale() == 0) Time::SetTimeScale(savedTimeScale);
  }
  // The common end for the buttons and for a destroyed card. onRewarded is queued by Tick when it
  // is earned, so it reaches the game before onHidden.
  void Close() {
    if (!shown) return;
    const AdFormat f = shown->format;
    GameObject* root = shown->root;
    // Reset before Destroy, so that ObjectDestroyed finds no shown ad and cannot enter Close a
    // second time. The format and root were copied out for this reason.
    shown.reset();
    if (root) GetWorld().Destroy(root);
    RestoreTime();
    Raise([this, f] { if (callbacks.onHidden) callbacks.onHidden(f); });
  }

  // Brings the strip in line with `wanted` and may be called at any time. The strip is built on
  // first need and afterwards only switched on and off.
  void UpdateBanner() {
    if (!banner.loaded) return;
    if (banner.wanted && !banner.root) BuildBanner();
    if (banner.root) SetShown(banner.root, banner.wanted);
    if (banner.wanted && banner.root && !banner.impression) {
      // Repeated ShowBanner(true) calls report one impression; hiding clears the flag, so show,
      // hide, show reports two.
      banner.impression = true;
      AdRevenue revenue = Impression(AdFormat::Banner, "banner", banner.adUnit);
      Raise([this, revenue] { if (callbacks.onRevenue) callbacks.onRevenue(revenue); });
    }
    if (!banner.wanted) banner.impression = false;  // the next showing is a new impression
  }
  void BuildBanner() {
    const HouseAd* ad = NextAd();
    GameObject* root = ad ? GetWorld().Instantiate(Prefab{settings.bannerTemplate}) : nullptr;
    HouseBannerView* view = root ? root->GetComponent<HouseBannerView>() : nullptr;
    if (!view) {
      if (root) GetWorld().Destroy(root);
      Log::Error("[HouseAds] the banner could not be drawn from " + settings.bannerTemplate);
      // With `loaded` cleared, UpdateBanner returns early, so later ShowBanner calls do not repeat
      // the failed build and its log line.
      banner.loaded = false;
      return;
    }
    GetWorld().DontDestroyOnLoad(root);
    banner.root = root;
    banner.view = view;
    if (RectTransform* strip = view->strip) {
      const int p = static_cast<int>(banner.placement);
      // Turns the placement's number into an anchor: 0, 4, 6 give x 0 and 2, 5, 8 give x 1, the
      // others 0.5; up to 2 gives y 1, from 6 on y 0, between them 0.5. So 5 becomes (1, 0.5) and
      // 7 becomes (0.5, 0). Reordering the enum would move banners.
      const Vector2 anchor(p == 0 || p == 4 || p == 6 ? 0.0f : p == 2 || p == 5 || p == 8 ? 1.0f : 0.5f,
                           p <= 2 ? 1.0f : p >= 6 ? 0.0f : 0.5f);
      strip->SetAnchors(anchor, anchor);
      // The pivot equals the anchor, so with a zero offset the strip sits flush against its edge
      // or corner.
      strip->SetPivot(anchor, false);
      strip->SetAnchoredPosition(Vector2(0));
      strip->SetWidth(banner.width);
    }
    if (view->background) view->background->SetColor(banner.background);
    SetText(view->titleText, ad->title);
    SetText(view->bodyText, ad->text);
    SetText(view->actionLabel, ad->action);
    if (view->icon) {
      SpritePtr sprite = ad->picture.empty() ? nullptr : LoadSprite(ad->picture);
      view->icon->SetSprite(sprite);
      SetShown(view->icon, sprite != nullptr);
    }
    if (view->button) view->button->onClick.AddListener([this] {
        Raise([this] { if (callbacks.onClicked) callbacks.onClicked(AdFormat::Banner); });
      });
  }

  HouseAdSettings settings;
  std::mt19937_64 rng;
  AdCallbacks callbacks;
  std::deque<std::function<void()>> queue;
  bool initialized = false, initPending = false;
  double initTimer = 0;
  std::function<void(bool)> onReady;
  std::array<Slot, 3> slots;
  size_t turn = 0;
  std::vector<HouseAd> ads;
  // Holds a value exactly while a full-screen ad is up; at most one can be, whatever its format.
  std::optional<Showing> shown;
  float savedTimeScale = 1;
  Banner banner;
};

// The initialiser registers the hooks once, at program start; the constant itself carries no
// information.
const bool hooked = [] {
  AddGlobalFrameHook(World::Phase::AfterUpdate, [] {
    // A handler run by Tick may create or destroy networks, so the loop walks a copy and checks
    // that each one is still alive.
    auto live = LiveNetworks();
    for (HouseAdNetwork* n : live)
      if (LiveNetworks().count(n)) n->Tick(Time::UnscaledDeltaTime());
  });
  AddWorldResetHook([] {
    for (HouseAdNetwork* n : LiveNetworks()) n->ForgetViews();
  });
  AddObjectDestroyedHook([](GameObject* go) {
    for (HouseAdNetwork* n : LiveNetworks()) n->ObjectDestroyed(go);
  });
  return true;
}();
}  // namespace

// Keys left out keep their defaults. The first problem found fills `error` and returns nothing, so
// settings are never half applied.
std::optional<HouseAdSettings> ParseHouseAdSettings(const std::string& text, std::string& error) {
  // With exceptions switched off, broken JSON comes back as a discarded value.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "expected a JSON object";
    return std::nullopt;
  }
  HouseAdSettings s;
  // One row per number: a member pointer lets the same loop check and store each field. Both
  // limits are allowed values.
  struct Range {
    const char* key;
    double HouseAdSettings::*field;
    double min, max;
    const char* unit;
  };
  for (const Range& r : {Range{"latencySeconds", &HouseAdSettings::latencySeconds, 0, 60, " s"},
                         Range{"fillPercent", &HouseAdSettings::fillPercent, 0, 100, " %"},
                         Range{"skipDelaySeconds", &HouseAdSettings::skipDelaySeconds, 0, 60, " s"},
                         Range{"videoSeconds", &HouseAdSettings::videoSeconds, 0.5, 120, " s"}}) {
    auto it = j.find(r.key);
    if (it == j.end()) continue;
    if (!it->is_number()) {
      error = std::string(r.key) + " must be a number";
      return std::nullopt;
    }
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < r.min || v > r.max) {
      char buf[160];
      // For example "fillPercent is 120, out of range (0 to 100 %)".
      std::snprintf(buf, sizeof buf, "%s is %g, out of range (%g to %g%s)", r.key, v, r.min, r.max, r.unit);
      error = buf;
      return std::nullopt;
    }
    s.*r.field = v;
  }
  for (auto [key, field] : {std::pair{"viewTemplate", &HouseAdSettings::viewTemplate},
                            std::pair{"bannerTemplate", &HouseAdSettings::bannerTemplate},
                            std::pair{"adList", &HouseAdSettings::adList}}) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    if (!it->is_string() || it->get<std::string>().empty()) {
      error = std::string(key) + " must be a resource path";
      return std::nullopt;
    }
    s.*field = it->get<std::string>();
  }
  // Catches misspelt keys, which would otherwise silently leave a default in place. A new setting
  // must be added to this set as well as to its table above. The seed and the disabled switch are
  // not in it, so only code can set them.
  for (auto it = j.begin(); it != j.end(); ++it) {
    static const std::set<std::string> known = {"latencySeconds", "fillPercent", "skipDelaySeconds", "videoSeconds",
                                                "viewTemplate", "bannerTemplate", "adList"};
    if (!known.count(it.key())) {
      error = "unknown setting " + it.key();
      return std::nullopt;
    }
  }
  return s;
}

std::unique_ptr<IAdNetwork> CreateHouseAdNetwork(HouseAdSettings settings) {
  return std::make_unique<HouseAdNetwork>(std::move(settings));
}

// The quoted names are separate from the C++ members: renaming a member leaves its string as it
// is, and a new widget pointer needs its own line here.
HIDEOUT_COMPONENT(HouseAdView) {
  type.Field("kindText", &HouseAdView::kindText)
      .Field("picture", &HouseAdView::picture)
      .Field("titleText", &HouseAdView::titleText)
      .Field("bodyText", &HouseAdView::bodyText)
      .Field("actionButton", &HouseAdView::actionButton)
      .Field("actionLabel", &HouseAdView::actionLabel)
      .Field("progressGroup", &HouseAdView::progressGroup)
      .Field("progressFill", &HouseAdView::progressFill)
      .Field("statusText", &HouseAdView::statusText)
      .Field("closeButton", &HouseAdView::closeButton)
      .Field("closeLabel", &HouseAdView::closeLabel)
      .Field("confirmGroup", &HouseAdView::confirmGroup)
      .Field("keepButton", &HouseAdView::keepButton)
      .Field("leaveButton", &HouseAdView::leaveButton)
      .Field("kindInterstitial", &HouseAdView::kindInterstitial)
      .Field("kindRewarded", &HouseAdView::kindRewarded)
      .Field("kindAppOpen", &HouseAdView::kindAppOpen)
      .Field("statusReward", &HouseAdView::statusReward)
      .Field("statusEarned", &HouseAdView::statusEarned)
      .Field("statusSkip", &HouseAdView::statusSkip);
}

HIDEOUT_COMPONENT(HouseBannerView) {
  type.Field("strip", &HouseBannerView::strip)
      .Field("background", &HouseBannerView::background)
      .Field("icon", &HouseBannerView::icon)
      .Field("titleText", &HouseBannerView::titleText)
      .Field("bodyText", &HouseBannerView::bodyText)
      .Field("actionLabel", &HouseBannerView::actionLabel)
      .Field("button", &HouseBannerView::button);
}
