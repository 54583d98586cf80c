// Recovery of a damaged settings file. The order of the steps is what keeps every value: the
// damaged file moves aside whole (database first, so a file left at the old name is never a
// database without its log), the fresh file is finished under another name, and only a rename
// puts it in place. At every moment the values are either at the old name or in the copy, and
// a start tells which: no database (or an empty, unsettled one) beside a copy means "recover".
#include "platform/store/settings_recovery.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <system_error>
#include <utility>

namespace engine::settings_recovery {
namespace {
namespace fs = std::filesystem;

// SQLite's companion files travel with the database when it is moved aside: a stale write-ahead
// log next to a fresh database would be replayed into it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
constexpr std::string_view kCopyMark = ".corrupt-";
// The fresh file while it is built; it is only ever complete once renamed into place.
constexpr std::string_view kBuilding = ".new";

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += std::string(suffix);
  return out;
}

// "<unix time>" or "<unix time>-<n>" (the first copy of a second has no n: it counts as 1).
bool ParseStamp(std::string_view text, std::pair<long long, long long>* stamp) {
  const char* end = text.data() + text.size();
  auto [rest, ec] = std::from_chars(text.data(), end, stamp->first);
  if (ec != std::errc() || rest == text.data()) return false;
  stamp->second = 1;
  if (rest == end) return true;
  if (*rest != '-') return false;
  const char* digits = rest + 1;
  auto [last, ec2] = std::from_chars(digits, end, stamp->second);
  return ec2 == std::errc() && last == end && last != digits;
}

// Makes the renames in the folder durable, not only the files' contents.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void RemoveWithCompanions(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  for (const char* companion : kCompanions) fs::remove(WithSuffix(file, companion), ec);
}

bool Exec(sqlite3* db, const char* sql, std::string* reason) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  *reason = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// Writes `rows` as a complete, settled settings file at `file` (which must not exist) in one
// transaction, with a rollback journal, so that once this returns true the file alone holds
// them all, on disk.
bool WriteFresh(const fs::path& file, const std::vector<settings_rows::Row>& rows,
                std::string* reason) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    *reason = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return false;
  }
  const std::string begin = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN; " +
                            std::string(settings_rows::kCreateTable) +
                            "; PRAGMA user_version=" + std::to_string(settings_rows::kSettled);
  bool ok = Exec(db, begin.c_str(), reason);
  sqlite3_stmt* insert = nullptr;
  if (ok && sqlite3_prepare_v2(db, "INSERT INTO settings(key, kind, value) VALUES(?, ?, ?)", -1,
                               &insert, nullptr) != SQLITE_OK) {
    *reason = sqlite3_errmsg(db);
    ok = false;
  }
  for (size_t i = 0; ok && i < rows.size(); ++i) {
    const settings_rows::Row& row = rows[i];
    sqlite3_bind_text(insert, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
    if (row.isInt) {
      sqlite3_bind_text(insert, 2, settings_rows::kIntKind, -1, SQLITE_STATIC);
      sqlite3_bind_int64(insert, 3, row.number);
    } else {
      sqlite3_bind_text(insert, 2, settings_rows::kStringKind, -1, SQLITE_STATIC);
      sqlite3_bind_text64(insert, 3, row.text.data(), row.text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    if (sqlite3_step(insert) != SQLITE_DONE) {
      *reason = sqlite3_errmsg(db);
      ok = false;
    }
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  if (ok) ok = Exec(db, "COMMIT", reason);
  if (sqlite3_close(db) != SQLITE_OK && ok) {
    *reason = "the fresh file did not close";
    ok = false;
  }
  return ok;
}
}  // namespace

std::vector<fs::path> Copies(const fs::path& file) {
  const std::string prefix = file.filename().string() + std::string(kCopyMark);
  std::vector<std::pair<std::pair<long long, long long>, fs::path>> found;
  std::error_code ec;
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::pair<long long, long long> stamp;
    // Companions ("...-wal") do not parse as a stamp and are left out.
    if (name.starts_with(prefix) &&
        ParseStamp(std::string_view(name).substr(prefix.size()), &stamp))
      found.emplace_back(stamp, it->path());
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a > b; });
  std::vector<fs::path> out;
  for (auto& [stamp, path] : found) out.push_back(std::move(path));
  return out;
}

fs::path MoveAside(const fs::path& file) {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  std::string stamp = std::string(kCopyMark) +
                      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
  std::error_code ec;
  fs::path target = WithSuffix(file, stamp);
  for (int n = 2; fs::exists(target, ec); ++n)
    target = WithSuffix(file, stamp + "-" + std::to_string(n));

  // The database first: once it has moved, a start knows the companions left behind are its.
  fs::rename(file, target, ec);
  if (ec) return {};
  for (const char* companion : kCompanions) {
    const fs::path from = WithSuffix(file, companion);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, WithSuffix(target, companion), ec);
    // A companion that will not move is removed instead so it cannot join the fresh file.
    if (ec) fs::remove(from, ec);
  }
  SyncFolder(file.parent_path());
  return target;
}

void Tidy(const fs::path& file) {
  std::error_code ec;
  RemoveWithCompanions(WithSuffix(file, kBuilding));
  if (fs::exists(file, ec) || ec) return;
  const std::vector<fs::path> copies = Copies(file);
  if (copies.empty()) return;
  // A start killed between moving the database and its companions: they belong to the copy
  // made last, which lacks them.
  for (const char* companion : kCompanions) {
    const fs::path from = WithSuffix(file, companion);
    const fs::path to = WithSuffix(copies.front(), companion);
    if (fs::exists(from, ec) && !fs::exists(to, ec)) fs::rename(from, to, ec);
  }
}

Recovered FromCopies(const fs::path& file) {
  Recovered out;
  const std::vector<fs::path> copies = Copies(file);
  for (const fs::path& copy : copies) {
    out.rows = settings_rows::Recover(copy);
    if (!out.rows.empty()) {
      out.from = copy;
      break;
    }
  }
  if (out.from.empty() && !copies.empty()) out.from = copies.front();

  const fs::path building = WithSuffix(file, kBuilding);
  RemoveWithCompanions(building);
  if (!WriteFresh(building, out.rows, &out.reason)) {
    RemoveWithCompanions(building);
    return out;
  }
  // Whatever companions are still at the old name belong to no file that matters any more (the
  // damaged one took its own along; an empty store's hold nothing), and would be replayed into
  // the fresh one.
  std::error_code ec;
  for (const char* companion : kCompanions) fs::remove(WithSuffix(file, companion), ec);
  fs::rename(building, file, ec);
  if (ec) {
    out.reason = ec.message();
    RemoveWithCompanions(building);
    return out;
  }
  SyncFolder(file.parent_path());
  out.written = true;
  return out;
}

}  // namespace engine::settings_recovery
