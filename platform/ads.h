#pragma once
// The ad mediation network as the game's ad manager sees it: initialise with a key; interstitial,
// rewarded and app-open formats (load, loaded, show, their events); a banner; revenue per
// impression. The desktop build has no network: the stand-in never has an ad loaded, and every
// show answers at once that nothing was shown.
#include <functional>
#include <memory>
#include <string>

enum class AdFormat { Interstitial = 0, Rewarded = 1, AppOpen = 2, Banner = 3 };

// What one shown ad earned (reported to analytics and attribution).
struct AdRevenue {
  AdFormat format = AdFormat::Interstitial;
  std::string network;    // the network that served it
  std::string placement;  // the game's placement ("win", "use_skill", ...)
  std::string adUnit;
  double value = 0;       // in `currency`
  std::string currency = "USD";
};

struct AdCallbacks {
  std::function<void(AdFormat)> onLoaded;
  std::function<void(AdFormat, const std::string& error)> onLoadFailed;
  std::function<void(AdFormat)> onShown;
  std::function<void(AdFormat)> onHidden;
  std::function<void(AdFormat, const std::string& error)> onShowFailed;
  std::function<void()> onRewarded;  // a rewarded ad was watched to its end
  std::function<void(const AdRevenue&)> onRevenue;
};

class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;
  // Starts the network with the app's key (a setting, never written in code); `ready` runs once.
  virtual void Initialize(const std::string& sdkKey, std::function<void(bool ok)> ready) = 0;
  virtual void SetCallbacks(AdCallbacks callbacks) = 0;
  virtual void Load(AdFormat format, const std::string& adUnit) = 0;
  virtual bool IsLoaded(AdFormat format) const = 0;
  // Shows a loaded ad for a placement; false (and onShowFailed) when none is loaded.
  virtual bool Show(AdFormat format, const std::string& placement) = 0;
  virtual void ShowBanner(bool shown) = 0;
};

// No network: nothing ever loads; Initialize answers ready at once.
std::unique_ptr<IAdNetwork> CreateOfflineAdNetwork();
