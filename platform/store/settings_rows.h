// Reading the rows of a settings file without writing to it: all of them from a healthy file
// the store cannot use for now, or every row still readable from a damaged one. Private to
// the store library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::settings_rows {

// The row kinds the store writes, in its "kind" column.
inline constexpr const char* kIntKind = "int";
inline constexpr const char* kStringKind = "string";

inline constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind TEXT, value)";
// The file's user_version once its values no longer depend on a copy beside it: written with
// the rows a recovery carried over, and by a save that empties the store on purpose. An empty
// file without it, beside a damaged copy, is what a recovery cut short leaves.
inline constexpr int kSettled = 1;

struct Row {
  std::string key;
  bool isInt = false;
  int64_t number = 0;
  std::string text;
};

// Every row of a file that opens read-only and reads to the end without an error; false (and
// no rows) otherwise. Waits for no lock: a busy file simply gives nothing.
bool ReadAll(const std::filesystem::path& file, std::vector<Row>* rows, std::string* reason);

// Every row that can still be read from a damaged file: scanned from both ends of the table,
// then looked up one key at a time through the key index, so that a damaged page costs only
// the rows on it. Rows whose kind and stored type disagree are left out.
std::vector<Row> Recover(const std::filesystem::path& file);

}  // namespace engine::settings_rows
