// Desktop notifications over a private session bus (run under dbus-run-session): with a fake
// notification service on the bus they are delivered; with none, or with no bus, it is one log
// line and nothing else.
//
// `test_notifications_dbus --serve N` is the fake service alone: it takes the name, prints
// "READY", answers N Notify calls (printing "title|body" for each) and exits.
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/log.h"
#include "platform/notifications.h"

using namespace std::chrono_literals;

namespace {

// Filled by the service's worker thread and read by the test thread, so each access takes the
// mutex.
struct Received {
  std::mutex m;
  std::vector<std::string> seen;  // "title|body"
};

// Reads only the first five arguments; actions, hints and timeout stay unread. The strings belong
// to the message, so they are copied into `seen` before the handler returns. The reply carries 7
// as the notification id.
int OnNotify(sd_bus_message* m, void* user, sd_bus_error*) {
  const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
  uint32_t replaces = 0;
  if (sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body) < 0) return -EINVAL;
  auto* received = static_cast<Received*>(user);
  {
    std::lock_guard lock(received->m);
    received->seen.push_back(std::string(summary) + "|" + body);
  }
  return sd_bus_reply_method_return(m, "u", 7u);
}

const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", OnNotify, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

// The fake org.freedesktop.Notifications, serving on its own connection until stopped.
class FakeNotificationService {
 public:
  FakeNotificationService() {
    if (sd_bus_open_user(&bus) < 0) return;
    // The object is registered before the name is requested, so a client that finds the name also
    // finds the Notify method behind it.
    sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications", kVtable,
                             &received);
    // With flags 0 the request fails if another connection owns the name, and `ready` stays false.
    ready = sd_bus_request_name(bus, "org.freedesktop.Notifications", 0) >= 0;
    worker = std::thread([this] {
      // A positive result means a message was handled and more may be queued, so waiting starts
      // only once the queue is drained. The wait of 50,000 microseconds bounds how long the
      // destructor waits for the thread to see `stop`.
      while (!stop) {
        int r = sd_bus_process(bus, nullptr);
        if (r > 0) continue;
        sd_bus_wait(bus, 50'000);
      }
    });
  }
  ~FakeNotificationService() {
    // The thread uses the connection, so it is joined before the connection is closed. It was
    // never started if the bus could not be opened.
    stop = true;
    if (worker.joinable()) worker.join();
    if (bus) sd_bus_flush_close_unref(bus);
  }
  std::vector<std::string> Seen() {
    std::lock_guard lock(received.m);
    return received.seen;
  }
  bool ready = false;

 private:
  sd_bus* bus = nullptr;
  Received received;
  std::atomic<bool> stop{false};
  std::thread worker;
};

class DbusNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here leaves the test body out, though TearDown still runs.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) GTEST_SKIP() << "run under dbus-run-session";
    Log::SetSink([this](LogLevel, const std::string& line) {
      // The lock lets a line be logged from another thread while the test reads Lines().
      std::lock_guard lock(m);
      lines.push_back(line);
    });
  }
  void TearDown() override { Log::SetSink(nullptr); }
  std::vector<std::string> Lines() {
    std::lock_guard lock(m);
    return lines;
  }
  std::mutex m;
  std::vector<std::string> lines;
};

TEST_F(DbusNotificationsTest, ANotificationReachesTheServiceOnTheBus) {
  FakeNotificationService service;
  ASSERT_TRUE(service.ready);
  auto n = CreateDesktopNotifications("Hideout");
  n->Show({"Hideout", "\u2B50 The seekers are waiting \u2B50"});
  n->Show({"Hideout", "second"});
  // Flush returns the number delivered, and it comes before Seen() so that both notifications have
  // been dealt with when the list is read.
  EXPECT_EQ(n->Flush(5s), 2);
  EXPECT_EQ(service.Seen(), (std::vector<std::string>{"Hideout|\u2B50 The seekers are waiting \u2B50", "Hideout|second"}));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(DbusNotificationsTest, NoServiceOnTheBusIsOneLogLineOnly) {
  auto n = CreateDesktopNotifications("Hideout");
  n->Show({"Hideout", "one"});
  n->Show({"Hideout", "two"});
  // Two notifications fail but one line is expected: the absence is logged once, not per
  // notification.
  EXPECT_EQ(n->Flush(5s), 0);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no notification service on the session bus"), std::string::npos) << lines[0];
}

TEST_F(DbusNotificationsTest, NoBusAtAllIsOneLogLineOnly) {
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  const std::string saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/hideout-bus", 1);
  auto n = CreateDesktopNotifications("Hideout");
  n->Show({"Hideout", "one"});
  EXPECT_EQ(n->Flush(5s), 0);
  // Destroyed before the address is restored, so that this object cannot reach the real bus.
  n.reset();
  ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("reminders are not shown"), std::string::npos) << lines[0];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--serve") == 0) {
    const size_t wanted = static_cast<size_t>(std::atoi(argv[2]));
    FakeNotificationService service;
    if (!service.ready) return 1;
    std::printf("READY\n");
    // Standard output is block buffered when it is a pipe, so without the flush a waiting parent
    // would not see READY in time.
    std::fflush(stdout);
    // At most 200 waits of 50 ms, about 10 seconds. The exit code is 0 only if exactly the wanted
    // number arrived.
    for (int i = 0; i < 200 && service.Seen().size() < wanted; ++i) std::this_thread::sleep_for(50ms);
    for (const auto& s : service.Seen()) std::printf("%s\n", s.c_str());
    return service.Seen().size() == wanted ? 0 : 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
