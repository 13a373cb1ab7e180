/*
 * Turns the reminder settings into dated notifications and keeps them in step between the registry
 * in memory, its JSON copy in the preferences and the platform's notification service.
 * AlarmManager clears everything, then a sequence registers one alarm after another; each
 * registration picks an identifier, hands the notification to the platform and saves the list. The
 * registry is read from the preferences on first use, so the functions that need it call
 * EnsureLoaded first. While the game runs, Update compares the registry's dates with the stored
 * time of the last showing to find reminders that fell due.
 */
#include "services/AlarmManager.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/preferences.h"
#include "services/AdManager.h"
#include "services/RemoteConfigManager.h"

namespace {
// The two vectors are matched by position, so whatever adds or erases an entry must do the same to
// its key.
struct Registry {
  bool loaded = false;
  std::vector<Alarm::Entry> entries;
  std::vector<std::string> keys;  // parallel to entries: the caller's key of each
};
Registry& R() {
  static Registry r;
  return r;
}
// Mirrors what was handed to the platform in this run; unlike the registry it is not read back
// from the preferences.
std::vector<LocalNotifications::Notification>& Scheduled() {
  static std::vector<LocalNotifications::Notification> s;
  return s;
}

// The stored form also keeps each entry's key, so clearing can forget the key's identifier too.
void Save() {
  Json list = Json::array();
  for (size_t i = 0; i < R().entries.size(); ++i) {
    const auto& e = R().entries[i];
    list.push_back({{"index", e.index}, {"title", e.title}, {"msg", e.msg},
                    {"date", JsonDateTime(e.date).value}, {"key", R().keys[i]}});
  }
  Preferences().SetString(Alarm::PREFS_KEY, list.dump());
}

// The flag is set before the text is read, so unreadable text is reported once and not parsed
// again on the next use. Parsing without exceptions gives a discarded value for bad text, which
// fails the array test. Elements that are not objects are skipped, and an entry stored without a
// key gets an empty one.
void EnsureLoaded() {
  if (R().loaded) return;
  R().loaded = true;
  const std::string text = Preferences().GetString(Alarm::PREFS_KEY, "");
  if (text.empty()) return;
  Json list = Json::parse(text, nullptr, false);
  if (!list.is_array()) {
    Log::Error("[Alarm] stored alarms are not readable; starting with none");
    return;
  }
  for (auto& j : list) {
    if (!j.is_object()) continue;
    Alarm::Entry e;
    e.index = j.value("index", 0);
    e.title = j.value("title", std::string());
    e.msg = j.value("msg", std::string());
    e.date = JsonDateTime(j.value("date", int64_t{0}));
    R().entries.push_back(e);
    R().keys.push_back(j.value("key", std::string()));
  }
}

void CancelId(int id) {
  LocalNotifications::Cancel(id);
  // Walking from the end keeps the positions still to be visited valid after an erase.
  for (size_t i = R().entries.size(); i-- > 0;)
    if (R().entries[i].index == id) {
      R().entries.erase(R().entries.begin() + static_cast<std::ptrdiff_t>(i));
      R().keys.erase(R().keys.begin() + static_cast<std::ptrdiff_t>(i));
    }
  Save();
}

// Answers an empty text on success and a description of the expected form otherwise; the
// component's settings are replaced only when the whole list was read.
std::string ReadSettings(Component* c, const Json& j, LoadContext&) {
  auto parsed = ListNotificationSetting::FromJson(j.dump());
  if (!parsed) return "expected {\"settings\": [{\"NotificationString\", \"Hour\", \"Minute\"}]}";
  static_cast<AlarmManager*>(c)->NotificationSettings = *parsed;
  return {};
}
}  // namespace

HIDEOUT_COMPONENT(AlarmManager) {
  type.CustomField("NotificationSettings", ReadSettings);
  type.Field("appDisplayName", &AlarmManager::appDisplayName);
}

std::string ListNotificationSetting::ToJson() const {
  Json list = Json::array();
  for (auto& s : settings)
    list.push_back({{"NotificationString", s.NotificationString}, {"Hour", s.Hour}, {"Minute", s.Minute}});
  return Json{{"settings", list}}.dump();
}

// The list is taken whole or not at all: one element without a text makes the result empty, while
// a bad hour or minute is repaired. An hour of 25 becomes 23, -3 becomes 0 and 7.9 becomes 7.
std::optional<ListNotificationSetting> ListNotificationSetting::FromJson(const std::string& text) {
  Json j = Json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("settings") || !j["settings"].is_array()) return std::nullopt;
  ListNotificationSetting out;
  for (auto& s : j["settings"]) {
    if (!s.is_object() || !s.contains("NotificationString") || !s["NotificationString"].is_string()) return std::nullopt;
    NotificationSetting n;
    n.NotificationString = s["NotificationString"].get<std::string>();
    // A missing or non-numeric field reads as 0; any number is clamped into the clock's range.
    auto clock = [&s](const char* key, int max) {
      auto it = s.find(key);
      if (it == s.end() || !it->is_number()) return 0;
      double v = it->get<double>();
      // Clamping comes before the cast because converting a double outside int's range is
      // undefined. The comparison of v with itself catches NaN, which clamp would pass through.
      return v != v ? 0 : static_cast<int>(std::clamp(v, 0.0, static_cast<double>(max)));
    };
    n.Hour = clock("Hour", 23);
    n.Minute = clock("Minute", 59);
    out.settings.push_back(n);
  }
  return out;
}

void LocalNotifications::Send(const Notification& notification) {
  ::Scheduled().push_back(notification);
  // The cast drops the fraction of a second, so a delay of 59.9 is scheduled as 59.
  Notifications().Schedule({notification.id, static_cast<int64_t>(notification.delaySeconds), notification.title,
                            notification.message, notification.channel});
}
void LocalNotifications::Cancel(int id) {
  // The leading :: picks this file's modifiable list; the member function of the same name gives
  // it out as const.
  std::erase_if(::Scheduled(), [id](const Notification& n) { return n.id == id; });
  Notifications().Cancel(id);
}
void LocalNotifications::ClearAll() {
  ::Scheduled().clear();
  Notifications().ClearAll();
}
const std::vector<LocalNotifications::Notification>& LocalNotifications::Scheduled() { return ::Scheduled(); }

void Alarm::Register(const std::string& key, const std::string& title, const std::string& message,
                     const DateTime& alarmTime, bool isSoundEnabled) {
  // A time that has passed returns before the other overload is reached, so a notification already
  // under the key stays as it was. Otherwise the gap becomes hours: 90 minutes ahead is passed on
  // as 1.5.
  const DateTime now = DateTime::Now();
  const int64_t ticks = (alarmTime - now).count();
  if (ticks <= 0) return;
  Register(key, title, message, static_cast<double>(ticks) / (3600.0 * DateTime::TICKS_PER_SECOND), isSoundEnabled);
}

void Alarm::Register(const std::string& key, const std::string& title, const std::string& message,
                     double intervalHours, bool /*isSoundEnabled*/) {
  EnsureLoaded();
  // Removing the key's former entry first keeps one entry per key and frees its identifier for the
  // search below.
  Unregister(key);
  std::vector<int> used;
  for (auto& e : R().entries) used.push_back(e.index);
  std::sort(used.begin(), used.end());
  // Finds the smallest free identifier from the sorted ones in use. With 0, 1 and 3 taken, id
  // moves to 1, then 2, and the loop stops at 3, leaving 2. A repeated value is smaller than id by
  // then and changes nothing.
  int id = 0;
  for (int u : used) {
    if (u == id) ++id;
    else if (u > id) break;
  }
  const DateTime now = DateTime::Now();
  Entry entry{id, title, message,
              DateTime{now.ticks + static_cast<int64_t>(intervalHours * 3600.0 * DateTime::TICKS_PER_SECOND), DateTimeKind::Local}};
  R().entries.push_back(entry);
  R().keys.push_back(key);
  // The delay is worked out from the entry's date and the same now, so the platform and the
  // registry agree on the moment.
  LocalNotifications::Send({id, title, message, "default",
                            static_cast<double>((entry.date - now).count()) / DateTime::TICKS_PER_SECOND});
  Save();
  // Unregister finds the identifier through this key, also in a later run.
  Preferences().SetInt(PREFIX + key, id);
  Preferences().Save();
}

void Alarm::Unregister(const std::string& key) {
  EnsureLoaded();
  const std::string prefsKey = PREFIX + key;
  if (!Preferences().HasKey(prefsKey)) return;
  // Identifiers are handed out from 0 up, so the fallback of -1 stands for none of them.
  CancelId(Preferences().GetInt(prefsKey, -1));
  Preferences().DeleteKey(prefsKey);
  Preferences().Save();
}

// Forgets each key's identifier with its entry: a stale "ALARM_" key left from an earlier run
// would otherwise cancel whichever new notification received the same identifier.
void Alarm::AllUnregister() {
  // Loading comes first so that the keys registered in earlier runs are known and can be deleted
  // below.
  EnsureLoaded();
  LocalNotifications::ClearAll();
  for (auto& key : R().keys)
    if (!key.empty()) Preferences().DeleteKey(PREFIX + key);
  R().entries.clear();
  R().keys.clear();
  Save();
}

int Alarm::AlarmCount() {
  EnsureLoaded();
  return static_cast<int>(R().entries.size());
}

const std::vector<Alarm::Entry>& Alarm::Entries() {
  EnsureLoaded();
  return R().entries;
}

// Leaves the preferences and the list of sent notifications alone.
void Alarm::Forget() { R() = Registry{}; }

DateTime AlarmManager::GetFireTickAfterDays(int days, int hour, int minute) {
  using namespace std::chrono;
  const CalendarFields today = DateTime::Now().Calendar();
  // Adding to a count of days carries over month and year ends: 30 January plus 3 days gives 2
  // February.
  const year_month_day date{sys_days(year_month_day{year{today.year}, month{static_cast<unsigned>(today.month)},
                                                    day{static_cast<unsigned>(today.day)}}) +
                            std::chrono::days{days}};
  return DateTime::FromLocal(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                             static_cast<int>(static_cast<unsigned>(date.day())), hour, minute, 0);
}

std::string AlarmManager::ReminderText(size_t position, const std::string& text) {
  return position % 2 == 0 ? "\u2B50 " + text + " \u2B50" : "\u23F0 " + text + " \u23F0";
}

// Reminders due before this start are not shown: the player is here.
void AlarmManager::Start() {
  Preferences().SetString(LAST_SHOWN_KEY, JsonDateTime(DateTime::Now()).ToJson());
  nextDueCheck = DateTime::Now();
  Reschedule();
}

// The next check is set from the current time and not from the missed one, so a long pause leads
// to a single check instead of a burst.
void AlarmManager::Update() {
  const DateTime now = DateTime::Now();
  if (now.ticks < nextDueCheck.ticks) return;
  nextDueCheck = DateTime{now.ticks + DateTime::TICKS_PER_SECOND, DateTimeKind::Local};
  ShowDueReminders();
}

// Counts the entries after the last showing up to and including now: with a last showing at 10:00
// and now 10:05, one at 10:00 is skipped and one at 10:05 counts. Shown entries stay in the
// registry, so the stored time is what prevents showing them twice. If that time is missing or
// unreadable, every past entry counts.
int AlarmManager::ShowDueReminders() {
  const DateTime now = DateTime::Now();
  std::optional<DateTime> last;
  if (auto stored = JsonDateTime::FromJson(Preferences().GetString(LAST_SHOWN_KEY, ""))) last = DateTime(*stored);
  const Alarm::Entry* latest = nullptr;
  int due = 0;
  for (const auto& e : Alarm::Entries()) {
    if (e.date.ticks > now.ticks || (last && e.date.ticks <= last->ticks)) continue;
    ++due;
    if (!latest || e.date.ticks > latest->date.ticks) latest = &e;
  }
  if (!latest) return 0;
  // Reminders missed while nobody asked say the same thing: only the latest is shown.
  Notifications().Show({latest->title, latest->msg});
  Preferences().SetString(LAST_SHOWN_KEY, JsonDateTime(now).ToJson());
  Preferences().Save();
  if (due > 1) Log::Info("[AlarmManager] " + std::to_string(due) + " reminders fell due; only the latest is passed on");
  return due;
}

void AlarmManager::Reschedule() {
  Alarm::AllUnregister();
  StartSequence(Schedule());
}

void AlarmManager::ApplyRemoteNotificationSetting() {
  const std::string key = (AdManager::Ins() ? AdManager::Ins()->adsRemoteKey : std::string("test_android")) +
                          "_notification_setting";
  std::string value = RemoteConfigManager::Ins() ? RemoteConfigManager::Ins()->GetRemoteString(key) : "O";
  // Without this an "O" followed by a carriage return would not equal "O" below.
  std::erase(value, '\r');
  Log::Info("Key " + key + ": " + value);
  if (value.empty() || value == "O") {
    const std::string stored = Preferences().GetString(SETTINGS_KEY, "");
    if (auto parsed = stored.empty() ? std::nullopt : ListNotificationSetting::FromJson(stored)) {
      NotificationSettings = *parsed;
    } else {
      // Reached when nothing usable is stored; the settings now in force become the stored ones.
      Preferences().SetString(SETTINGS_KEY, NotificationSettings.ToJson());
    }
  } else if (auto parsed = ListNotificationSetting::FromJson(value)) {
    NotificationSettings = *parsed;
    Preferences().SetString(SETTINGS_KEY, value);
  } else {
    Log::Error("[AlarmManager] remote notification settings are not readable; the current ones stay");
  }
  // A Schedule still under way works from its own copy of the former settings and would go on
  // registering them after the clear.
  StopAllSequences();
  Reschedule();
}

// Spreads the registrations over frames, since each one saves the preferences. Two settings over
// 31 days make 62 calls and 93 frame waits, one after each setting and one after each day.
Sequence AlarmManager::Schedule() {
  const std::string product = Application::ProductName();
  const std::string title = product.empty() ? appDisplayName : product;
  // A copy, because the settings may be replaced while the sequence is suspended and s refers into
  // this list.
  const auto settings = NotificationSettings.settings;
  for (int dayIndex = 0; dayIndex < DAYS_AHEAD; ++dayIndex) {
    for (size_t p = 0; p < settings.size(); ++p) {
      const auto& s = settings[p];
      // Settings with the same hour and minute share a key, so the later one replaces the earlier.
      // On day 0 a time already past is not registered: at noon, a 9:00 reminder starts tomorrow.
      Alarm::Register("DailyAlarm_" + std::to_string(dayIndex) + "_" + std::to_string(s.Hour) + "_" +
                          std::to_string(s.Minute),
                      title, ReminderText(p, s.NotificationString), GetFireTickAfterDays(dayIndex, s.Hour, s.Minute),
                      false);
      co_await NextFrame();
    }
    co_await NextFrame();
  }
}
