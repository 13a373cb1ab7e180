#pragma once
// Preference keys of the service layer and the store helpers: the store page, share, the
// more-games link and the in-app review.
#include <string>
#include <string_view>

class StaticClass {
 public:
  static constexpr const char* RATE = "IsRate";              // 1 once rated or declined for good
  static constexpr const char* ADS_SETTING = "AdsSetting";
  static constexpr const char* ALARM_SETTING = "AlarmSetting";
  static constexpr const char* MORE_GAME = "MoreGame";       // link of the more-games button
  // Authored links and texts (resources path).
  static constexpr const char* LINKS_PATH = "Settings/AppLinks.json";

  static bool IsAndroid() { return true; }
  static bool IsIOS() { return false; }

  // The stored more-games link (empty by default).
  static std::string MoreGameLink();
  // Stores `link` when it is an http(s) link of sane length without control characters; any
  // other text is ignored with one log line. An empty text clears the link. Answers whether stored.
  static bool SetMoreGameLink(std::string_view link);

  // The store page of the app: the authored store address followed by the package identifier.
  static std::string StorePageLink();
  // The text shared with ShareApp: the authored message and the store page link.
  static std::string ShareText();

  // Opens an http(s) link through the desktop's opener; anything else is refused with a log line.
  static bool OpenLink(std::string_view url);
  // Opens the store page.
  static bool OpenStorePage();
  // The in-app review, then "IsRate" = 1.
  static void RateApp();
  // Opens the more-games link, or RateApp() when there is none.
  static void MoreGame();
  // Puts the share text on the clipboard; answers whether it went anywhere.
  static bool ShareApp();
  // "IsRate" is 1.
  static bool IsRated();
  static void SetRated();
};

// Remote texts: every carriage return removed.
struct MyAPIExtention {
  static std::string CheckCorrect(std::string_view input);
};
