// The desktop stand-ins answer honestly (no device, no network) and keep what they were told.
#include <gtest/gtest.h>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/attribution.h"
#include "platform/haptics.h"
#include "platform/notifications.h"

TEST(StandIns, NoAdIsEverShownAndCallersHearSoAtOnce) {
  auto ads = CreateOfflineAdNetwork();
  bool ready = false, failed = false;
  // Nothing is pumped or waited for before `ready` is checked, so the callback has to run inside
  // the call.
  ads->Initialize("key-from-settings", [&](bool ok) { ready = ok; });
  AdCallbacks callbacks;
  callbacks.onShowFailed = [&](AdFormat, const std::string&) { failed = true; };
  ads->SetCallbacks(callbacks);
  ads->Load(AdFormat::Rewarded, "unit");
  EXPECT_TRUE(ready);
  EXPECT_FALSE(ads->IsLoaded(AdFormat::Rewarded));
  // The refusal is told twice, by the return value and by onShowFailed, which must have run before
  // Show returns.
  EXPECT_FALSE(ads->Show(AdFormat::Rewarded, "revive"));
  EXPECT_TRUE(failed);
}

TEST(StandIns, AnalyticsKeepsLowerCasedEventsWhileCollectingAndServesDefaults) {
  auto analytics = CreateMemoryAnalytics();
  analytics->LogEvent({"Level", {{"state", std::string("start")}, {"map", int64_t{2}}}});
  // Collection is on from creation here, unlike in the desktop analytics; once it is off, the
  // second event is dropped rather than held back.
  analytics->SetCollectionEnabled(false);
  analytics->LogEvent({"Ignored", {}});
  ASSERT_EQ(KeptEvents(*analytics).size(), 1u);
  EXPECT_EQ(KeptEvents(*analytics)[0].name, "level");
  analytics->SetRemoteDefaults({{"entry_6", "true"}});
  auto fetch = analytics->FetchRemote();
  ASSERT_TRUE(fetch->Done());
  EXPECT_EQ(fetch->Status(), RemoteFetchStatus::Offline);
  // An offline fetch leaves nothing to activate, so the defaults go on serving, and an unknown key
  // gives an empty string.
  EXPECT_FALSE(analytics->ActivateRemote());
  EXPECT_EQ(analytics->RemoteString("entry_6"), "true");
  EXPECT_EQ(analytics->RemoteString("missing"), "");
}

TEST(StandIns, NotificationsReplaceBySameIdAndCancel) {
  auto n = CreateMemoryNotifications();
  n->Schedule({1, 3600, "Come back", "Seekers are waiting", "daily"});
  // The same id again changes the entry in place: three calls leave two pending, with id 1 still
  // first.
  n->Schedule({1, 7200, "Come back", "Again", "daily"});
  n->Schedule({2, 60, "Spin", "Free spin ready", "spin"});
  ASSERT_EQ(n->Pending().size(), 2u);
  EXPECT_EQ(n->Pending()[0].delaySeconds, 7200) << "the second schedule of id 1 replaced the first";
  n->Cancel(2);
  EXPECT_EQ(n->Pending().size(), 1u);
  n->ClearAll();
  EXPECT_TRUE(n->Pending().empty());
  n->Show({"Hideout", "Come back"});
  // A zero timeout is enough because the in-memory version has nothing to wait for.
  EXPECT_EQ(n->Flush(std::chrono::milliseconds(0)), 1);
  ASSERT_EQ(ShownNotifications(*n).size(), 1u);
  EXPECT_EQ(ShownNotifications(*n)[0].text, "Come back");
}

TEST(StandIns, AttributionRecordsRevenueOnlyOnceStartedAndHapticsCounts) {
  auto attribution = CreateRecordingAttribution();
  AdRevenue r;
  r.value = 0.01;
  // Revenue tracked before Start is dropped, not queued: after Start and one more call the count
  // is 1, not 2.
  attribution->TrackAdRevenue(r);
  EXPECT_TRUE(RecordedRevenue(*attribution).empty());
  attribution->Start("token-from-settings", {});
  attribution->TrackAdRevenue(r);
  EXPECT_EQ(RecordedRevenue(*attribution).size(), 1u);

  // Haptics() is shared by the whole process, so the count is compared with its earlier value and
  // not with a fixed number.
  int before = Haptics().PulseCount();
  Haptics().SoftImpact();
  EXPECT_EQ(Haptics().PulseCount(), before + 1);
  EXPECT_FALSE(Haptics().IsSupported());
}
