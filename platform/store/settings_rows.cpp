// Read-only access to a settings file's rows, for the store's two fall-backs: a healthy file it
// cannot use for now, and a damaged file moved aside.
#include "platform/store/settings_rows.h"

#include <sqlite3.h>

#include <map>
#include <optional>
#include <system_error>

namespace engine::settings_rows {
namespace {

std::string UriOf(const std::filesystem::path& file, bool immutable) {
  // Only the characters that have a meaning in a URI are escaped.
  std::string uri = "file:";
  for (char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[(static_cast<unsigned char>(c) >> 4) & 15];
      uri += hex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  if (immutable) uri += "?immutable=1";
  return uri;
}

// A read-only connection that has read the schema. immutable: no locks and no write-ahead log,
// for a file whose log (if any) nothing will ever replay.
sqlite3* OpenReadOnly(const std::filesystem::path& file, bool immutable, std::string* reason) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  if (sqlite3_open_v2(UriOf(file, immutable).c_str(), &db, flags, nullptr) == SQLITE_OK &&
      sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) ==
          SQLITE_OK)
    return db;
  if (reason) *reason = db ? sqlite3_errmsg(db) : "out of memory";
  sqlite3_close(db);
  return nullptr;
}

// The row under the statement's cursor (columns key, kind, value), if it is one the store wrote.
std::optional<Row> RowAt(sqlite3_stmt* stmt, int first) {
  const unsigned char* key = sqlite3_column_text(stmt, first);
  const unsigned char* kind = sqlite3_column_text(stmt, first + 1);
  if (!key || !kind) return std::nullopt;
  Row row;
  row.key.assign(reinterpret_cast<const char*>(key),
                 static_cast<size_t>(sqlite3_column_bytes(stmt, first)));
  const std::string_view kindText(reinterpret_cast<const char*>(kind));
  const int type = sqlite3_column_type(stmt, first + 2);
  if (kindText == kIntKind && type == SQLITE_INTEGER) {
    row.isInt = true;
    row.number = sqlite3_column_int64(stmt, first + 2);
  } else if (kindText == kStringKind && type == SQLITE_TEXT) {
    const unsigned char* text = sqlite3_column_text(stmt, first + 2);
    row.text.assign(reinterpret_cast<const char*>(text),
                    static_cast<size_t>(sqlite3_column_bytes(stmt, first + 2)));
  } else {
    return std::nullopt;
  }
  return row;
}

// Steps through a query, handing each row to `each`; stops at the end or at the first error
// and says which.
template <class Each>
bool Scan(sqlite3* db, const char* sql, Each each) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) each(stmt);
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}
}  // namespace

bool ReadAll(const std::filesystem::path& file, std::vector<Row>* rows, std::string* reason) {
  rows->clear();
  std::error_code ec;
  sqlite3* db = OpenReadOnly(file, false, reason);
  // Without a shared-memory file it may create (a full disk, a folder it may not write to) a
  // read-only connection cannot join the log; when there is no log to miss (a clean quit
  // removes it), the database file alone holds every value and is read as it lies.
  std::filesystem::path wal = file;
  wal += "-wal";
  const bool noLog =
      (!std::filesystem::exists(wal, ec) && !ec) || std::filesystem::file_size(wal, ec) == 0;
  if (!db && noLog) db = OpenReadOnly(file, true, nullptr);
  if (!db) return false;
  const bool ok = Scan(db, "SELECT key, kind, value FROM settings", [&](sqlite3_stmt* stmt) {
    if (std::optional<Row> row = RowAt(stmt, 0)) rows->push_back(std::move(*row));
  });
  if (!ok) {
    if (reason) *reason = sqlite3_errmsg(db);
    rows->clear();
  }
  sqlite3_close(db);
  return ok;
}

namespace {
std::vector<Row> RecoverRows(const std::filesystem::path& file) {
  sqlite3* db = OpenReadOnly(file, false, nullptr);
  if (!db) db = OpenReadOnly(file, true, nullptr);
  if (!db) return {};
  std::map<std::string, Row> found;
  auto keep = [&](sqlite3_stmt* stmt) {
    if (std::optional<Row> row = RowAt(stmt, 0)) found.try_emplace(row->key, std::move(*row));
  };
  // The table from both ends: a damaged page stops each scan, but only where it lies.
  Scan(db, "SELECT key, kind, value FROM settings NOT INDEXED ORDER BY rowid", keep);
  Scan(db, "SELECT key, kind, value FROM settings NOT INDEXED ORDER BY rowid DESC", keep);
  // The key index names rows beyond a damaged table page; each is then fetched on its own.
  std::vector<std::string> keys;
  auto name = [&](sqlite3_stmt* stmt) {
    if (const unsigned char* key = sqlite3_column_text(stmt, 0))
      keys.emplace_back(reinterpret_cast<const char*>(key),
                        static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
  };
  Scan(db, "SELECT key FROM settings ORDER BY key", name);
  Scan(db, "SELECT key FROM settings ORDER BY key DESC", name);
  sqlite3_stmt* one = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings WHERE key = ?", -1, &one,
                         nullptr) == SQLITE_OK) {
    for (const std::string& key : keys) {
      if (found.count(key)) continue;
      sqlite3_bind_text(one, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (sqlite3_step(one) == SQLITE_ROW) keep(one);
      sqlite3_reset(one);
    }
  }
  sqlite3_finalize(one);
  sqlite3_close(db);
  std::vector<Row> rows;
  rows.reserve(found.size());
  for (auto& [key, row] : found) rows.push_back(std::move(row));
  return rows;
}
}  // namespace

std::vector<Row> Recover(const std::filesystem::path& file) {
  // A read-only connection leaves a log and a shared-memory file beside the database; those it
  // made go again once it is done, so a moved-aside copy stays as it was moved.
  std::vector<std::filesystem::path> made;
  std::error_code ec;
  for (const char* companion : {"-wal", "-shm"}) {
    std::filesystem::path p = file;
    p += companion;
    if (!std::filesystem::exists(p, ec)) made.push_back(p);
  }
  std::vector<Row> rows = RecoverRows(file);
  for (const std::filesystem::path& p : made) std::filesystem::remove(p, ec);
  return rows;
}

}  // namespace engine::settings_rows
