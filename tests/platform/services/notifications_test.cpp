// The desktop's pending reminders: rescheduling at each start, expiry, the stored form and the
// --list-notifications printout.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/notifications.h"
#include "platform/store/settings_store.h"
#include "tests/harness/temp_dir.h"

using namespace engine;
using namespace std::chrono;

namespace {
// Schedules reminders into a settings store in a temporary directory, under a wall clock the tests
// move by hand, and checks what is pending, stored and printed. The list lives in the store as
// text, and reading it back leaves out what is already due by the clock. The fixture must
// therefore make its store current and install its clock before anything is scheduled. Times are
// built from a UTC calendar day plus hours, minutes and seconds, so results do not depend on the
// machine's time zone.
WallTime At(year_month_day day, hours h, minutes m = minutes(0), seconds s = seconds(0)) {
  return WallTime(sys_days(day)) + h + m + s;
}

LocalNotification Reminder(std::string title, std::string text, WallTime at) {
  return {std::move(title), std::move(text), at, ColorF{0, 0.6f, 1, 1}, "icon_star", "app_icon"};
}

struct Notifications : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(store.Open(dir));
    SettingsStore::SetCurrent(&store);
    // The clock reads the member each time it is asked, so a test passes time by adding to now.
    // TearDown removes it because it points into this fixture.
    SetWallClock([this] { return now; });
    SetLogEcho(false);
  }
  void TearDown() override {
    SetWallClock(nullptr);
    SettingsStore::SetCurrent(nullptr);
    store.Close();
    SetLogEcho(true);
  }
  // What the game does at each start.
  void Reschedule(std::string title, std::string text) {
    // Without the cancel each start would add one more reminder to those still pending.
    LocalNotifications::CancelAll();
    LocalNotifications::Schedule({std::move(title), std::move(text), now + hours(24),
                                  ColorF{0, 0.6f, 1, 1}, "icon_star", "app_icon"});
  }

  // Members are built in this order and destroyed in reverse: dir needs temp's path, and the store
  // goes before the directory it was opened in.
  harness::TempDir temp{"colorbook-notify"};
  std::filesystem::path dir = temp.path();
  SettingsStore store;
  WallTime now = At(2026y / December / 23, hours(9), minutes(15));
};
}  // namespace

TEST_F(Notifications, EachStartLeavesOneReminderDueADayAfterIt) {
  Reschedule("Colour Book", "Come and paint!");
  // The second start is at 12:15, so the one reminder left is due at 12:15 the next day, not at
  // 09:15.
  now += hours(3);
  Reschedule("Colour Book", "Your pictures miss you");

  const auto pending = LocalNotifications::Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].fireTime, now + hours(24));
  EXPECT_EQ(pending[0].text, "Your pictures miss you");
  EXPECT_EQ(pending[0].smallIcon, "icon_star");
  EXPECT_EQ(pending[0].largeIcon, "app_icon");
  EXPECT_FLOAT_EQ(pending[0].smallIconColor.g, 0.6f);
}

TEST_F(Notifications, ThePendingListOutlivesTheProcess) {
  // Tabs separate the stored fields and newlines the entries, so these characters and the
  // backslash survive only if they are escaped on writing and restored on reading.
  LocalNotifications::Schedule({"Tab\there", "Line\nbreak and back\\slash", now + hours(24),
                                ColorF{0, 0.6f, 1, 1}, "icon_star", "app_icon"});
  // Closing this store and opening another on the same directory forces the list to be read from
  // disk.
  store.Close();
  SettingsStore reopened;
  ASSERT_TRUE(reopened.Open(dir));
  SettingsStore::SetCurrent(&reopened);
  const auto pending = LocalNotifications::Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].title, "Tab\there");
  EXPECT_EQ(pending[0].text, "Line\nbreak and back\\slash");
  // The reopened store is a local, so the current pointer must leave it before it is destroyed.
  SettingsStore::SetCurrent(&store);
}

TEST_F(Notifications, PassedNotificationsAreNoLongerPending) {
  LocalNotifications::Schedule(Reminder("A", "soon", now + hours(1)));
  LocalNotifications::Schedule(Reminder("B", "later", now + hours(5)));
  now += hours(1);  // exactly at A's fire time: it has fired
  const auto pending = LocalNotifications::Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].title, "B");
  now += hours(10);
  EXPECT_TRUE(LocalNotifications::Pending().empty());
  // With nothing pending the printout is empty, without a heading.
  EXPECT_EQ(PendingNotificationsText(), "");
}

TEST_F(Notifications, PrintoutIsOneLinePerPendingNotificationEarliestFirst) {
  LocalNotifications::Schedule(
      {"Colour Book", "Second", At(2026y / December / 25, hours(0)), ColorF{}, "", ""});
  // Scheduled second but due first, so it must be printed first. Its tab and newline become
  // spaces, which keeps one line of three tab-separated fields for each notification.
  LocalNotifications::Schedule({"Colour\tBook", "First\nof two",
                                At(2026y / December / 24, hours(9), minutes(15)), ColorF{}, "",
                                ""});
  EXPECT_EQ(PendingNotificationsText(),
            "2026-12-24T09:15:00Z\tColour Book\tFirst of two\n"
            "2026-12-25T00:00:00Z\tColour Book\tSecond\n");
}

TEST_F(Notifications, UnreadableStoredLinesAreDroppedNotFatal) {
  LocalNotifications::Schedule(Reminder("Colour Book", "kept", now + hours(24)));
  const std::string good = store.GetString("LocalNotifications");
  // Each line breaks in its own way: no fields, too few fields, a time that is not a number, a
  // colour that is not numbers, and an unknown escape.
  for (const char* junk : {"garbage", "12\tonly\tthree", "x\ta\tb\t0 0 0 1\t\t",
                           "99999999999\ta\tb\tnot a colour\t\t", "1\tbad\\q\tb\t0 0 0 1\t\t"}) {
    // The bad line comes before the good one, so reading has to go on past it.
    store.SetString("LocalNotifications", std::string(junk) + "\n" + good);
    LogCapture log;
    const auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u) << junk;
    EXPECT_EQ(pending[0].text, "kept");
    EXPECT_TRUE(log.Contains("unreadable")) << junk;
  }
}

TEST(FormatUtc, WritesIso8601InUtc) {
  struct Case {
    WallTime time;
    const char* text;
  };
  // The last case lies before the epoch. The day must be rounded down there: rounding towards zero
  // would give 1 January 1970 with a negative time of day.
  for (const Case& c : {
           Case{WallTime{}, "1970-01-01T00:00:00Z"},
           Case{At(2026y / December / 24, hours(9), minutes(15)), "2026-12-24T09:15:00Z"},
           Case{At(2024y / February / 29, hours(23), minutes(59), seconds(59)),
                "2024-02-29T23:59:59Z"},
           Case{WallTime{} - seconds(1), "1969-12-31T23:59:59Z"},
       })
    EXPECT_EQ(FormatUtc(c.time), c.text);
}

// Replace stores what cancelling and scheduling would, in one write of the store: the earlier
// reminders go, one already due is not kept. A backend without a Replace of its own gets the
// two steps.
TEST_F(Notifications, ReplaceLeavesWhatCancellingAndSchedulingWould) {
  Reschedule("Colour Book", "Come and paint!");
  // The stored text itself is compared, so Replace has to write the same form as the two separate
  // steps, not merely an equal list.
  const std::string stepwise = store.GetString("LocalNotifications");
  LocalNotifications::Schedule(Reminder("Colour Book", "Another", now + hours(48)));
  LocalNotifications::Replace({Reminder("Colour Book", "Come and paint!", now + hours(24)),
                               Reminder("Colour Book", "Too late", now - hours(1))});
  EXPECT_EQ(store.GetString("LocalNotifications"), stepwise);
  LocalNotifications::Replace({});
  EXPECT_TRUE(LocalNotifications::Pending().empty());

  struct Recording : NotificationBackend {
    // The list belongs to the test, because the backend is handed over by unique_ptr and the calls
    // are read after it has been replaced.
    std::vector<std::string>* calls;
    explicit Recording(std::vector<std::string>* c) : calls(c) {}
    void CancelAll() override { calls->push_back("cancel"); }
    void Schedule(const LocalNotification& n) override { calls->push_back(n.text); }
    std::vector<LocalNotification> Pending() override { return {}; }
  };
  std::vector<std::string> calls;
  LocalNotifications::SetBackend(std::make_unique<Recording>(&calls));
  // The default steps pass on everything in the order given: "b" is due right now and still
  // reaches Schedule.
  LocalNotifications::Replace({Reminder("t", "a", now + hours(1)), Reminder("t", "b", now)});
  LocalNotifications::SetBackend(nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"cancel", "a", "b"}));
}
