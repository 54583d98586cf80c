#include "platform/store/settings_store.h"

#include <sqlite3.h>

#include <limits>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/settings_recovery.h"
#include "platform/store/settings_rows.h"

// A file system without shared memory (a browser's) builds with the rollback journal instead.
#ifndef COLORBOOK_STORE_JOURNAL_MODE
#define COLORBOOK_STORE_JOURNAL_MODE "WAL"
#endif

namespace engine {
namespace {
SettingsStore* g_current = nullptr;

using settings_rows::kIntKind;
using settings_rows::kStringKind;

bool Exec(sqlite3* db, const char* sql, std::string* reason) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  if (reason) *reason = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// Runs a pragma that answers with text rows and collects column `column` of each row.
bool QueryColumn(sqlite3* db, const char* sql, int column, std::vector<std::string>* out,
                 std::string* reason) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    *reason = sqlite3_errmsg(db);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    out->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  if (rc != SQLITE_DONE) *reason = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

}  // namespace

SettingsStore::~SettingsStore() {
  CloseFile();
  if (g_current == this) g_current = nullptr;
}

SettingsStore& SettingsStore::Current() {
  if (g_current) return *g_current;
  static SettingsStore memoryOnly;
  return memoryOnly;
}

void SettingsStore::SetCurrent(SettingsStore* store) {
  g_current = store;
}

bool SettingsStore::Open(const std::filesystem::path& folder) {
  Close();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  path_ = folder / kFileName;
  if (ec) {
    Log("Settings store: cannot create the folder " + folder.string() + " (" + ec.message() +
        "); settings are kept in memory only");
    return false;
  }

  // What a start killed while recovering left is put right first, and a store it left missing
  // or empty beside a damaged copy is recovered again.
  settings_recovery::Tidy(path_);
  if (!std::filesystem::exists(path_, ec) && !ec && !settings_recovery::Copies(path_).empty())
    return Restore("is missing beside a damaged copy (as a recovery cut short leaves it)");

  std::string reason;
  const OpenOutcome outcome = OpenFile(&reason);
  if (outcome == OpenOutcome::Ok) {
    if (!LostItsValues()) return true;
    CloseFile();
    return Restore("holds no values beside a damaged copy (as a recovery cut short leaves it)");
  }
  // A file this run does not use is closed as it was found: its log is not folded into it.
  if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  CloseFile();
  if (outcome == OpenOutcome::Passing) {
    // A full disk, a lock held elsewhere, a refused permission: the file may be perfectly
    // healthy, so it is left exactly as it is and this run works on a copy of its values.
    std::vector<settings_rows::Row> rows;
    const bool read = settings_rows::ReadAll(path_, &rows, nullptr);
    KeepInMemory(rows);
    Log("Settings store: cannot use " + path_.string() + " now (" + reason +
        "); this run keeps settings in memory and leaves the file untouched" +
        (read ? " (" + std::to_string(rows.size()) + " values read from it)" : ""));
    return false;
  }

  // Damaged: moved aside (never deleted), and whatever can still be read from it goes into
  // the fresh file.
  const std::filesystem::path moved = settings_recovery::MoveAside(path_);
  if (moved.empty()) {
    const std::vector<settings_rows::Row> recovered = settings_rows::Recover(path_);
    KeepInMemory(recovered);
    Log("Settings store: " + path_.string() + " is damaged (" + reason +
        ") and could not be moved aside; this run keeps settings in memory (" +
        std::to_string(recovered.size()) + " values recovered)");
    return false;
  }
  return Restore("is damaged (" + reason + "); moved aside to " + moved.filename().string());
}

bool SettingsStore::Restore(const std::string& what) {
  const settings_recovery::Recovered recovered = settings_recovery::FromCopies(path_);
  const std::string from = recovered.from.filename().string();
  const std::string count = std::to_string(recovered.rows.size());
  std::string reason = recovered.reason;
  if (!recovered.written || OpenFile(&reason) != OpenOutcome::Ok) {
    CloseFile();
    KeepInMemory(recovered.rows);
    Log("Settings store: " + path_.string() + " " + what + "; cannot start afresh (" + reason +
        "); this run keeps settings in memory (" + count + " values recovered from " + from + ")");
    return false;
  }
  Log("Settings store: " + path_.string() + " " + what + "; started afresh with the " + count +
      " values still readable in " + from);
  return true;
}

bool SettingsStore::LostItsValues() {
  std::vector<std::string> any, version;
  std::string reason;
  return QueryColumn(db_, "SELECT EXISTS(SELECT 1 FROM settings)", 0, &any, &reason) &&
         QueryColumn(db_, "PRAGMA user_version", 0, &version, &reason) &&
         any == std::vector<std::string>{"0"} && version == std::vector<std::string>{"0"} &&
         !settings_recovery::Copies(path_).empty();
}

void SettingsStore::KeepInMemory(const std::vector<settings_rows::Row>& rows) {
  memory_.clear();
  for (const settings_rows::Row& row : rows)
    memory_.insert_or_assign(
        row.key, row.isInt ? Value{Kind::Int, row.number, {}} : Value{Kind::String, 0, row.text});
}

SettingsStore::OpenOutcome SettingsStore::OpenFile(std::string* reason) {
  // Only a file SQLite calls corrupt or no database counts as damaged; every other failure
  // (full disk, busy, permissions, out of memory) may pass.
  auto failed = [&] {
    const int code = db_ ? (sqlite3_errcode(db_) & 0xff) : SQLITE_NOMEM;
    if (reason->empty()) *reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB ? OpenOutcome::Damaged
                                                           : OpenOutcome::Passing;
  };
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    return failed();
  // SQLite falls back to reading a file it may not write (a read-only folder or mount); that
  // file is left alone like any other this run cannot use, and its values are read without it.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    *reason = "the file or its folder is read-only";
    return OpenOutcome::Passing;
  }
  sqlite3_busy_timeout(db_, 2000);
  // Write-ahead log with full sync: a commit is durable once Save returns, and a process killed
  // mid-transaction leaves the previous commit intact (the log is rolled back on the next open).
  if (!Exec(db_, "PRAGMA journal_mode=" COLORBOOK_STORE_JOURNAL_MODE, reason)) return failed();
  if (!Exec(db_, "PRAGMA synchronous=FULL", reason)) return failed();
  // Pictures are read once when a screen opens and written once when they are left, so a large
  // page cache only fills up with them (2 MB by default, a few saved pictures): 256 KiB holds
  // the small rows and the tree's pages, and pictures come from the file.
  if (!Exec(db_, "PRAGMA cache_size=-256", reason)) return failed();

  std::vector<std::string> check;
  if (!QueryColumn(db_, "PRAGMA integrity_check", 0, &check, reason)) return failed();
  if (check != std::vector<std::string>{"ok"}) {
    *reason = "integrity check failed: " + (check.empty() ? std::string("no answer") : check[0]);
    return OpenOutcome::Damaged;
  }

  if (!Exec(db_, settings_rows::kCreateTable, reason)) return failed();
  std::vector<std::string> columns, primary;
  if (!QueryColumn(db_, "PRAGMA table_info(settings)", 1, &columns, reason) ||
      !QueryColumn(db_, "PRAGMA table_info(settings)", 5, &primary, reason))
    return failed();
  if (columns != std::vector<std::string>{"key", "kind", "value"} || primary.empty() ||
      primary[0] != "1") {
    // Another program's table: not ours to write into, so it is treated as damaged and kept.
    *reason = "the settings table has another layout";
    return OpenOutcome::Damaged;
  }

  auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK)
      return true;
    *reason = sqlite3_errmsg(db_);
    return false;
  };
  if (prepare("SELECT kind, value FROM settings WHERE key = ?", &select_) &&
      prepare("INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?, ?, ?)", &upsert_) &&
      prepare("DELETE FROM settings WHERE key = ?", &remove_))
    return OpenOutcome::Ok;
  return failed();
}

void SettingsStore::CloseFile() {
  for (sqlite3_stmt** stmt : {&select_, &upsert_, &remove_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

void SettingsStore::Close() {
  CloseFile();
  memory_.clear();
  pending_.clear();
  clearAll_ = false;
}

void SettingsStore::Set(std::string_view key, std::optional<Value> value) {
  auto it = pending_.find(key);
  if (it == pending_.end())
    pending_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}

void SettingsStore::SetInt(std::string_view key, int value) {
  Set(key, Value{Kind::Int, value, {}});
}

void SettingsStore::SetString(std::string_view key, std::string value) {
  Set(key, Value{Kind::String, 0, std::move(value)});
}

void SettingsStore::DeleteKey(std::string_view key) {
  Set(key, std::nullopt);
}

void SettingsStore::DeleteAll() {
  pending_.clear();
  clearAll_ = true;
}

std::optional<SettingsStore::Value> SettingsStore::Lookup(std::string_view key) const {
  if (auto it = pending_.find(key); it != pending_.end()) return it->second;
  if (clearAll_) return std::nullopt;
  if (!select_) {
    auto it = memory_.find(key);
    return it == memory_.end() ? std::nullopt : std::optional<Value>(it->second);
  }

  std::optional<Value> found;
  sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (sqlite3_step(select_) == SQLITE_ROW) {
    auto kind = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
    std::string_view kindText = kind ? kind : "";
    int type = sqlite3_column_type(select_, 1);
    // A row whose kind and stored type disagree is present but matches neither getter.
    if (kindText == kIntKind && type == SQLITE_INTEGER) {
      found = Value{Kind::Int, sqlite3_column_int64(select_, 1), {}};
    } else if (kindText == kStringKind && type == SQLITE_TEXT) {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
      found = Value{Kind::String, 0,
                    std::string(text, static_cast<size_t>(sqlite3_column_bytes(select_, 1)))};
    } else {
      found = Value{Kind::Foreign, 0, {}};
    }
  }
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  return found;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  std::optional<Value> v = Lookup(key);
  if (!v || v->kind != Kind::Int || v->number < std::numeric_limits<int>::min() ||
      v->number > std::numeric_limits<int>::max())
    return defaultValue;
  return static_cast<int>(v->number);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::optional<Value> v = Lookup(key);
  if (!v || v->kind != Kind::String) return std::string(defaultValue);
  return std::move(v->text);
}

bool SettingsStore::HasKey(std::string_view key) const {
  return Lookup(key).has_value();
}

SettingsStore::Stored SettingsStore::KindOf(std::string_view key) const {
  const std::optional<Value> v = Lookup(key);
  if (!v) return Stored::Absent;
  switch (v->kind) {
    case Kind::Int:
      return Stored::Int;
    case Kind::String:
      return Stored::String;
    case Kind::Foreign:
      break;
  }
  return Stored::Other;
}

bool SettingsStore::Save() {
  if (pending_.empty() && !clearAll_) return true;
  if (!db_) return false;

  std::string reason;
  bool ok = Exec(db_, "BEGIN IMMEDIATE", &reason);
  // Emptied on purpose: settled, so an empty store is not taken for one a recovery left empty.
  static const std::string kEmpty =
      "DELETE FROM settings; PRAGMA user_version=" + std::to_string(settings_rows::kSettled);
  if (ok && clearAll_) ok = Exec(db_, kEmpty.c_str(), &reason);
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const std::string& key = it->first;
    sqlite3_stmt* stmt = it->second ? upsert_ : remove_;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const std::optional<Value>& v = it->second) {
      if (v->kind == Kind::Int) {
        sqlite3_bind_text(stmt, 2, kIntKind, -1, SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 3, v->number);
      } else {
        sqlite3_bind_text(stmt, 2, kStringKind, -1, SQLITE_STATIC);
        sqlite3_bind_text64(stmt, 3, v->text.data(), v->text.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) {
      reason = sqlite3_errmsg(db_);
      ok = false;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  if (ok) ok = Exec(db_, "COMMIT", &reason);
  if (!ok) {
    Exec(db_, "ROLLBACK", nullptr);
    Log("Settings store: saving failed (" + reason + "); the changes stay unsaved");
    return false;
  }
  pending_.clear();
  clearAll_ = false;
  if (savedListener_) savedListener_();
  return true;
}

}  // namespace engine
