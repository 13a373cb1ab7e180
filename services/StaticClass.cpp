/*
 * Keeps the rated flag and the more-games link in the preference store, and reads the store
 * address and share text from an authored JSON file. A link is checked when SetMoreGameLink stores
 * it and again when OpenLink opens it; OpenStorePage and MoreGame both go through OpenLink.
 */
#include "services/StaticClass.h"

#include <nlohmann/json.hpp>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "services/RateAppExt.h"

namespace {
std::string AuthoredText(const char* key) {
  const std::optional<std::string> text = Resources::LoadText(StaticClass::LINKS_PATH);
  if (!text) {
    Log::Error(std::string("[StaticClass] missing ") + StaticClass::LINKS_PATH);
    return {};
  }
  // Parsing with exceptions off turns malformed JSON into a discarded value, which is not an
  // object, so it ends in the same error line as a missing key.
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object() || !doc.contains(key) || !doc[key].is_string()) {
    Log::Error(std::string("[StaticClass] ") + StaticClass::LINKS_PATH + ": no text " + key);
    return {};
  }
  return doc[key].get<std::string>();
}
}  // namespace

std::string StaticClass::MoreGameLink() { return Preferences().GetString(MORE_GAME, ""); }

bool StaticClass::SetMoreGameLink(std::string_view link) {
  if (!link.empty() && !IsOpenableUrl(link)) {
    Log::Warning("[StaticClass] more-games link ignored (not an http(s) link of at most " +
                 std::to_string(MAX_URL_LENGTH) + " plain characters)");
    return false;
  }
  Preferences().SetString(MORE_GAME, std::string(link));
  return true;
}

std::string StaticClass::StorePageLink() {
  const std::string address = AuthoredText("storePageAddress");
  // Without an authored address the result is empty rather than a bare identifier, which lets
  // ShareText leave the link out and OpenLink refuse it.
  return address.empty() ? std::string() : address + Application::Identifier();
}

std::string StaticClass::ShareText() {
  const std::string message = AuthoredText("shareText");
  const std::string link = StorePageLink();
  if (message.empty()) return link;
  return link.empty() ? message : message + " " + link;
}

bool StaticClass::OpenLink(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("[StaticClass] refused to open a link that is not http(s)");
    return false;
  }
  return Application::OpenURL(url);
}

bool StaticClass::OpenStorePage() { return OpenLink(StorePageLink()); }

void StaticClass::RateApp() {
  if (RateAppExt* review = RateAppExt::Instance()) review->ShowInAppReview();
  SetRated();
}

void StaticClass::MoreGame() {
  const std::string link = MoreGameLink();
  if (link.empty()) RateApp();
  else OpenLink(link);
}

bool StaticClass::ShareApp() {
  IWindow* window = Application::Window();
  // No window means no clipboard, so the caller is told that nothing was shared.
  if (!window) return false;
  window->SetClipboardText(ShareText());
  return true;
}

bool StaticClass::IsRated() { return Preferences().GetInt(RATE, 0) == 1; }
void StaticClass::SetRated() { Preferences().SetInt(RATE, 1); }

std::string MyAPIExtention::CheckCorrect(std::string_view input) {
  std::string out;
  // The output can't be longer than the input, so one reservation is enough.
  out.reserve(input.size());
  for (char c : input)
    if (c != '\r') out.push_back(c);
  return out;
}
