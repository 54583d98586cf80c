// Local notifications: the reminder the game schedules for later. A phone backend hands them
// to the system; the desktop keeps the pending list in the settings store under the key
// "LocalNotifications" (see notifications.cpp for the format) and prints it for
// --list-notifications. A notification whose fire time has passed is no longer pending.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/color.h"

namespace engine {

using WallTime = std::chrono::sys_seconds;

struct LocalNotification {
  std::string title;
  std::string text;
  WallTime fireTime{};
  ColorF smallIconColor{1, 1, 1, 1};
  std::string smallIcon;  // a name the platform knows, e.g. "icon_star"
  std::string largeIcon;  // e.g. "app_icon"
};

class NotificationBackend {
public:
  virtual ~NotificationBackend() = default;
  virtual void CancelAll() = 0;
  virtual void Schedule(const LocalNotification& notification) = 0;
  // Pending notifications, earliest first.
  virtual std::vector<LocalNotification> Pending() = 0;
  // Cancels every notification and schedules these; a backend that can do both at once
  // overrides it (the desktop's stores the list in one write).
  virtual void Replace(const std::vector<LocalNotification>& notifications) {
    CancelAll();
    for (const LocalNotification& n : notifications) Schedule(n);
  }
};

class LocalNotifications {
public:
  // Cancels every notification this application scheduled.
  static void CancelAll();
  static void Schedule(const LocalNotification& notification);
  // CancelAll, then Schedule each of these, as one change.
  static void Replace(const std::vector<LocalNotification>& notifications);
  static std::vector<LocalNotification> Pending();
  // Replaces the backend (nullptr restores the desktop one, kept in the settings store).
  static void SetBackend(std::unique_ptr<NotificationBackend> backend);
};

// The wall clock notifications are measured against; tests replace it (nullptr restores the
// system clock).
WallTime WallClockNow();
void SetWallClock(std::function<WallTime()> clock);

// "2026-12-24T09:15:00Z".
std::string FormatUtc(WallTime time);

// The --list-notifications text: one line per pending notification, its fire time in UTC, a
// tab, the title, a tab, the text. Tabs and line breaks inside a title or text print as spaces.
std::string PendingNotificationsText();

}  // namespace engine
