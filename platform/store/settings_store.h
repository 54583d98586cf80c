// SettingsStore: the game's persistent key-value store of integers and strings, kept in one
// SQLite file, "settings.sqlite", inside a data folder.
//
// Writes are held in memory and reach the disk together, in one transaction, at Save(); reads
// see unsaved writes. A damaged file (not a database, a failed integrity check, another
// program's table) is renamed "settings.sqlite.corrupt-<unix time>" and a fresh file holding
// every value still readable from it is built aside and renamed into place; a start that finds
// the file missing or empty beside such a copy (a recovery cut short) recovers from the newest
// copy anything can be read from. Any other failure to open (a full disk, a file locked by
// another process, a folder it may not write to) may pass: the file is left untouched and this
// run works in memory on the values it could read from it. Either way one log line says what
// happened; in memory Save() fails. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {
namespace settings_rows {
struct Row;
}

class SettingsStore {
public:
  static constexpr const char* kFileName = "settings.sqlite";

  SettingsStore() = default;
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Opens folder/settings.sqlite, creating the folder and the file as needed. Closes any store
  // opened before (dropping its unsaved writes). False when no database could be used: the
  // store then lasts this run, in memory.
  bool Open(const std::filesystem::path& folder);
  // Drops unsaved writes and closes the file.
  void Close();
  bool isOpen() const { return db_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }

  void SetInt(std::string_view key, int value);
  // The default when the key is absent or holds a string.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // By value: a large text (a picture) handed over with std::move is not copied again.
  void SetString(std::string_view key, std::string value);
  // The default when the key is absent or holds an integer.
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const;
  // What the key holds; Other is a row written by something else (kind and value disagree).
  enum class Stored { Absent, Int, String, Other };
  Stored KindOf(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Makes every write since the last Save durable, all or nothing. False (and the writes stay
  // pending) when the disk refuses them or no database is open.
  bool Save();
  // Called after each Save that wrote to the file. A browser keeps the file in memory and copies
  // it to lasting storage here; the desktop needs nothing (the file is on disk).
  void SetSavedListener(std::function<void()> listener) { savedListener_ = std::move(listener); }

  // The store game code uses. Until SetCurrent names one it is a memory-only store, so early
  // or test code never meets a null store.
  static SettingsStore& Current();
  static void SetCurrent(SettingsStore* store);

private:
  // Foreign: a row written by something else, whose kind and stored type disagree.
  enum class Kind { Int, String, Foreign };
  struct Value {
    Kind kind;
    int64_t number = 0;
    std::string text;
  };

  // The value under key as the game sees it: pending writes first, then the file.
  std::optional<Value> Lookup(std::string_view key) const;
  enum class OpenOutcome { Ok, Damaged, Passing };
  OpenOutcome OpenFile(std::string* reason);
  // Starts a fresh file from the newest readable damaged copy; `what` says why, for the log.
  bool Restore(const std::string& what);
  // The open file is empty, no recovery wrote it, and a damaged copy lies beside it.
  bool LostItsValues();
  void KeepInMemory(const std::vector<settings_rows::Row>& rows);
  void CloseFile();
  void Set(std::string_view key, std::optional<Value> value);

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  // Without a file: the values read from it at Open, under the unsaved writes.
  std::map<std::string, Value, std::less<>> memory_;
  // Unsaved writes; nullopt marks a deleted key. clearAll_ marks a DeleteAll before them.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  std::function<void()> savedListener_;
  bool clearAll_ = false;
};

}  // namespace engine
