// The desktop backend keeps pending notifications in the settings store, under the key
// "LocalNotifications", as text: one notification per line, six tab-separated fields
//   <fire time, unix seconds> TAB <title> TAB <text> TAB <r g b a> TAB <small icon> TAB <large
//   icon>
// with "\\", "\t", "\n" and "\r" escaping those characters inside a field. A line that does not
// parse is dropped with a log line; past notifications are dropped whenever the list is written.
#include "platform/services/notifications.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"

namespace engine {
namespace {
constexpr const char* kKey = "LocalNotifications";
// Phones cap how many alarms one application may keep; the desktop keeps the same bound.
constexpr size_t kMaxPending = 64;

// Empty unless SetWallClock installed a clock. WallClockNow tests it on each call, so a change
// applies from the next call on.
std::function<WallTime()> g_clock;

// Escaped fields hold no raw tab or line break, which lets ParseLine split on tabs and Pending
// split on newlines before unescaping anything. The backslash must be escaped too, or a title
// containing a backslash followed by 't' would come back as a tab.
std::string Escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Inverse of Escape. On false, `out` may hold the part decoded so far, so callers must discard it.
bool Unescape(std::string_view s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    // Steps onto the character after the backslash; a backslash that ends the field has none and
    // makes it unreadable.
    if (++i == s.size()) return false;
    switch (s[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return false;
    }
  }
  return true;
}

// Keeps empty parts, so a notification without icons still yields six fields, and an empty input
// yields one empty part. The parts are views into `s` and must not outlive it.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = s.find(sep, start);
    // With no separator left, `at` is npos and the huge count is clamped by substr to the rest of
    // the text.
    parts.push_back(s.substr(start, at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::string Line(const LocalNotification& n) {
  char color[96];
  // Nine significant digits are enough to read any float back unchanged. Spaces separate the
  // components because the tab already separates fields.
  std::snprintf(color, sizeof color, "%.9g %.9g %.9g %.9g", n.smallIconColor.r, n.smallIconColor.g,
                n.smallIconColor.b, n.smallIconColor.a);
  return std::to_string(n.fireTime.time_since_epoch().count()) + '\t' + Escape(n.title) + '\t' +
         Escape(n.text) + '\t' + color + '\t' + Escape(n.smallIcon) + '\t' + Escape(n.largeIcon);
}

// Reads what Line writes. `n` may be partly filled when this returns false, which is why Pending
// drops the whole record.
bool ParseLine(std::string_view line, LocalNotification& n) {
  const auto fields = Split(line, '\t');
  if (fields.size() != 6) return false;
  int64_t seconds = 0;
  const auto [end, ec] =
      std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), seconds);
  // from_chars stops at the first character that is not part of the number, so the end check is
  // what refuses a time such as "12x".
  if (ec != std::errc() || end != fields[0].data() + fields[0].size()) return false;
  n.fireTime = WallTime(std::chrono::seconds(seconds));
  std::istringstream color{std::string(fields[3])};
  if (!(color >> n.smallIconColor.r >> n.smallIconColor.g >> n.smallIconColor.b >>
        n.smallIconColor.a))
    return false;
  return Unescape(fields[1], n.title) && Unescape(fields[2], n.text) &&
         Unescape(fields[4], n.smallIcon) && Unescape(fields[5], n.largeIcon);
}

class StoredNotifications : public NotificationBackend {
public:
  // Writing an empty list deletes the key, and the store is still saved.
  void CancelAll() override { Write({}); }
  // One write, so one synced commit of the store where cancelling and scheduling made two.
  void Replace(const std::vector<LocalNotification>& notifications) override {
    Write(notifications);
  }

  // Reads the stored list, appends and rewrites it whole, so lines that expired or could not be
  // parsed disappear here too. Equal notifications are not merged: scheduling one twice keeps two.
  void Schedule(const LocalNotification& notification) override {
    auto pending = Pending();
    pending.push_back(notification);
    Write(std::move(pending));
  }

  std::vector<LocalNotification> Pending() override {
    std::vector<LocalNotification> out;
    const std::string text = SettingsStore::Current().GetString(kKey);
    if (text.empty()) return out;
    const WallTime now = WallClockNow();
    for (std::string_view line : Split(text, '\n')) {
      LocalNotification n;
      if (!ParseLine(line, n)) {
        Log("LocalNotifications: dropped an unreadable stored notification");
        continue;
      }
      // Strictly later than now, the exact counterpart of the `<=` in Write: a notification due
      // this very second is no longer pending. Reading only filters; the stored text stays as it
      // is until the next Write.
      if (n.fireTime > now) out.push_back(std::move(n));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
    return out;
  }

private:
  // Every change to the stored list ends here. The list is taken by value because it is filtered,
  // sorted and cut before it is stored.
  void Write(std::vector<LocalNotification> pending) {
    const WallTime now = WallClockNow();
    std::erase_if(pending, [&](const LocalNotification& n) { return n.fireTime <= now; });
    // Must come before the cut below, so that resize removes the latest ones: of 70 pending, the
    // 64 earliest stay. Being stable, the sort keeps notifications with equal fire times in the
    // order they were scheduled.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
    if (pending.size() > kMaxPending) {
      Log("LocalNotifications: more than " + std::to_string(kMaxPending) +
          " pending, the latest are dropped");
      pending.resize(kMaxPending);
    }
    std::string text;
    for (const auto& n : pending) {
      // The newline goes between records, not after the last; a trailing one would give Pending an
      // empty line to log as unreadable.
      if (!text.empty()) text += '\n';
      text += Line(n);
    }
    SettingsStore& store = SettingsStore::Current();
    if (text.empty())
      store.DeleteKey(kKey);
    else
      store.SetString(kKey, text);
    // The system would keep a scheduled alarm across a crash; so does the desktop.
    store.Save();
  }
};

// Built on first use and returned by reference, so SetBackend can assign a new backend through it.
// StoredNotifications has no fields, so a fresh one finds the same pending list in the store.
std::unique_ptr<NotificationBackend>& Backend() {
  static std::unique_ptr<NotificationBackend> backend = std::make_unique<StoredNotifications>();
  return backend;
}

// For the printed listing only: it loses which character was there, whereas Escape keeps it for
// storage.
std::string OneLine(std::string s) {
  std::replace_if(
      s.begin(), s.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return s;
}
}  // namespace

void LocalNotifications::CancelAll() {
  Backend()->CancelAll();
}

void LocalNotifications::Schedule(const LocalNotification& notification) {
  Backend()->Schedule(notification);
}

void LocalNotifications::Replace(const std::vector<LocalNotification>& notifications) {
  Backend()->Replace(notifications);
}

std::vector<LocalNotification> LocalNotifications::Pending() {
  return Backend()->Pending();
}

void LocalNotifications::SetBackend(std::unique_ptr<NotificationBackend> backend) {
  Backend() = backend ? std::move(backend) : std::make_unique<StoredNotifications>();
}

WallTime WallClockNow() {
  if (g_clock) return g_clock();
  // Floored to whole seconds, the resolution of WallTime and of the stored fire times.
  return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

void SetWallClock(std::function<WallTime()> clock) {
  g_clock = std::move(clock);
}

std::string FormatUtc(WallTime time) {
  using namespace std::chrono;
  // Rounds down rather than towards zero, so the time of day is never negative: one second before
  // 1970 becomes day -1 plus 86399 seconds, printed as 1969-12-31T23:59:59Z.
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

std::string PendingNotificationsText() {
  std::string out;
  for (const auto& n : LocalNotifications::Pending())
    out += FormatUtc(n.fireTime) + '\t' + OneLine(n.title) + '\t' + OneLine(n.text) + '\n';
  return out;
}

}  // namespace engine
