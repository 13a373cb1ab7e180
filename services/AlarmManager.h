#pragma once
// Daily reminder notifications: at every start the reminders scheduled before are cleared and
// those of the next 31 days are scheduled. The registry ("Alarm") is the schedule: a reminder
// whose time has come is shown through the platform's notifications while the game runs, or by
// `hideout --notify-due` from a timer of the user's session.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/common/Singleton.h"
#include "runtime/prefs/date_time.h"

struct NotificationSetting {
  std::string NotificationString;
  int32_t Hour = 0;    // 0-23, local
  int32_t Minute = 0;  // 0-59
};

struct ListNotificationSetting {
  std::vector<NotificationSetting> settings;
  std::string ToJson() const;  // {"settings":[{"NotificationString":..,"Hour":..,"Minute":..}]}
  static std::optional<ListNotificationSetting> FromJson(const std::string& text);
};

// The game's side of the platform's local-notification service: what is scheduled, readable.
class LocalNotifications {
 public:
  struct Notification {
    int id = 0;
    std::string title, message, channel;
    double delaySeconds = 0;
  };
  static void Send(const Notification& notification);
  static void Cancel(int id);
  static void ClearAll();
  static const std::vector<Notification>& Scheduled();
};

// The registry of scheduled notifications and their identifiers.
class Alarm {
 public:
  struct Entry {
    int index = 0;  // identifier given to the platform
    std::string title, msg;
    DateTime date;  // local
  };
  static constexpr const char* PREFIX = "ALARM_";
  static constexpr const char* PREFS_KEY = "Alarm";

  // Schedules at local time alarmTime under key; nothing when alarmTime is not in the future.
  static void Register(const std::string& key, const std::string& title, const std::string& message,
                       const DateTime& alarmTime, bool isSoundEnabled);
  // Replaces any notification under key by one intervalHours from now.
  static void Register(const std::string& key, const std::string& title, const std::string& message,
                       double intervalHours, bool isSoundEnabled);
  static void Unregister(const std::string& key);
  static void AllUnregister();
  static int AlarmCount();
  static const std::vector<Entry>& Entries();
  // Drops the in-memory registry so the next use reads "Alarm" again (tests).
  static void Forget();
};

class AlarmManager : public ServiceSingleton<AlarmManager> {
 public:
  static constexpr const char* kTypeName = "AlarmManager";
  static constexpr int DAYS_AHEAD = 31;

  ListNotificationSetting NotificationSettings;  // authored
  std::string appDisplayName = "Hideout";        // title of every reminder when the app names none

  static constexpr const char* SETTINGS_KEY = "AlarmSetting";

  static constexpr const char* LAST_SHOWN_KEY = "ALARM_LAST_SHOWN";  // when due reminders were last shown

  void Start() override;
  void Update() override;  // shows a reminder whose time has come (checked once a second)
  // Shows the latest reminder of the registry that fell due since the last time this was done
  // (any, the first time) and remembers now; answers how many fell due.
  static int ShowDueReminders();
  // Takes the reminder settings from the remote key <adsRemoteKey>_notification_setting ("O"
  // keeps those stored under "AlarmSetting", or stores the authored ones there), then clears and
  // schedules again. Nothing calls it at start: the authored settings are the ones in force.
  void ApplyRemoteNotificationSetting();
  // The local date-time `days` days from today at hour:minute:00.
  static DateTime GetFireTickAfterDays(int days, int hour, int minute);
  // The reminder text of setting p: stars around even positions, alarm clocks around odd ones.
  static std::string ReminderText(size_t position, const std::string& text);

 private:
  Sequence Schedule();
  void Reschedule();
  DateTime nextDueCheck;
};
