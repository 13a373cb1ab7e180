#pragma once
// The ad mediation network as the game's ad manager sees it: initialise with a key; interstitial,
// rewarded and app-open formats (load, loaded, show, their events); a banner; revenue per
// impression. Every event is raised on the main thread, once, in this order for one show:
// shown, revenue, [clicked...], [rewarded], hidden (or show failed instead of all of them).
//
// Two implementations: the offline network (nothing ever loads) and the house network, which
// shows the game's own cards full-screen and in a banner strip (engine/services/house_ads.cpp).
// While a full-screen ad is up the game's time scale is 0 and the game's input goes to the ad.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/math.h"

enum class AdFormat { Interstitial = 0, Rewarded = 1, AppOpen = 2, Banner = 3 };
// The format's short name as revenue records carry it ("INTER", "REWARDED", "APPOPEN", "BANNER").
const char* AdFormatName(AdFormat format);

// Where the banner sits (the numbers of the game's ad rules).
enum class BannerPlacement {
  TopLeft = 0, TopCenter = 1, TopRight = 2, Centered = 3, CenterLeft = 4, CenterRight = 5,
  BottomLeft = 6, BottomCenter = 7, BottomRight = 8
};

// What one shown ad earned (reported to analytics and attribution).
struct AdRevenue {
  AdFormat format = AdFormat::Interstitial;
  std::string network;    // the network that served it
  std::string placement;  // the game's placement ("win", "use_skill", ...)
  std::string adUnit;
  double value = 0;       // in `currency`
  std::string currency = "USD";
  std::string precision = "exact";
  std::string source;     // attribution: the attribution SDK's name of the mediation platform
};

struct AdCallbacks {
  std::function<void(AdFormat, const std::string& adUnit)> onLoaded;
  std::function<void(AdFormat, int code, const std::string& error)> onLoadFailed;
  std::function<void(AdFormat)> onShown;
  std::function<void(AdFormat)> onClicked;
  std::function<void(AdFormat)> onHidden;
  std::function<void(AdFormat, const std::string& error)> onShowFailed;
  std::function<void()> onRewarded;  // a rewarded ad was watched to its end
  std::function<void(const AdRevenue&)> onRevenue;
};

// Load failure codes.
inline constexpr int AD_ERROR_NO_FILL = 204;
inline constexpr int AD_ERROR_NOT_INITIALISED = -5601;
inline constexpr int AD_ERROR_DISABLED = -1;

// The full-screen ad on screen, as a player sees it.
struct ShownAdState {
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
  bool closable = false;      // the close button can be pressed
  bool rewardEarned = false;  // rewarded: the video ran to its end
  float secondsLeft = 0;      // of the video or the skip delay
  bool confirmingClose = false;  // rewarded: the "no reward" question is up
};

class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;
  // Starts the network with the app's key (a setting, never written in code); `ready` runs once.
  virtual void Initialize(const std::string& sdkKey, std::function<void(bool ok)> ready) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SetCallbacks(AdCallbacks callbacks) = 0;
  // Starts loading one ad of the format; onLoaded or onLoadFailed follows. Ignored while that
  // format is loading or loaded.
  virtual void Load(AdFormat format, const std::string& adUnit) = 0;
  virtual bool IsLoaded(AdFormat format) const = 0;
  // Shows a loaded ad for a placement; false (and onShowFailed) when it cannot be shown.
  virtual bool Show(AdFormat format, const std::string& placement) = 0;
  // The banner: created once with its unit, place, width (canvas units) and background colour.
  virtual void CreateBanner(const std::string& adUnit, BannerPlacement placement, float width,
                            const Color& background) = 0;
  virtual void ShowBanner(bool shown) = 0;
  virtual bool BannerVisible() const = 0;
  // A full-screen ad is up (the game stands still and its input goes to the ad).
  virtual std::optional<ShownAdState> ShownAd() const = 0;
  // The device is a tablet (the banner is wider there).
  virtual bool IsTablet() const = 0;
  // The country code of the network's configuration (empty when unknown).
  virtual std::string CountryCode() const = 0;
};

// No network: nothing ever loads; Initialize answers ready at once.
std::unique_ptr<IAdNetwork> CreateOfflineAdNetwork();

// The process-wide network (the offline one until the app sets another).
IAdNetwork& AdNetwork();
void SetAdNetwork(std::unique_ptr<IAdNetwork> network);

// The settings of the house network (authored in resources/Data/Ads/Network.json).
struct HouseAdSettings {
  double latencySeconds = 0.5;    // from a load request to loaded (or failed)
  double fillPercent = 100;       // share of loads that fill, 0 to 100
  double skipDelaySeconds = 3;    // an interstitial or app-open ad can be closed after this
  double videoSeconds = 6;        // a rewarded video runs this long before its reward
  bool disabled = false;          // every load fails (no ads at all)
  uint64_t seed = 1;              // the fill draws
  std::string viewTemplate = "GUI/HouseAd";
  std::string bannerTemplate = "GUI/HouseBanner";
  std::string adList = "Data/Ads/HouseAds";
};
// Reads settings from JSON text (keys as the field names; a missing key keeps its default).
// None, with `error` naming the field and its range, when a value is mistyped or out of range.
std::optional<HouseAdSettings> ParseHouseAdSettings(const std::string& text, std::string& error);
// The house network: full-screen cards and a banner strip of the game's own content, drawn with
// the widget system from `viewTemplate` and `bannerTemplate`, the cards listed in `adList`. It
// advances on the frame's real time (the fixed step when headless).
std::unique_ptr<IAdNetwork> CreateHouseAdNetwork(HouseAdSettings settings);
