// Moving a damaged settings file aside and starting a fresh one from the copies it leaves, so
// that no kill along the way leaves an empty store in its place: the fresh file is built under
// a temporary name, committed, then renamed into place, and a start that finds the file gone
// (or empty) beside a copy finishes the work. Private to the store library.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/settings_rows.h"

namespace engine::settings_recovery {

// The copies "<file>.corrupt-<unix time>[-<n>]" beside the file, newest first.
std::vector<std::filesystem::path> Copies(const std::filesystem::path& file);

// Renames the database and its companions to the next "<file>.corrupt-<unix time>" name.
// Returns the new name of the database, or empty when it could not move.
std::filesystem::path MoveAside(const std::filesystem::path& file);

// Puts right what a start killed while recovering left: the half-built fresh file goes (its
// copy is still there to build it from), and companions left behind by a database that was
// moved join its newest copy.
void Tidy(const std::filesystem::path& file);

struct Recovered {
  std::vector<settings_rows::Row> rows;
  std::filesystem::path from;  // the copy they were read from
  bool written = false;        // the fresh file with them is in place
  std::string reason;          // why not
};

// Reads the newest copy anything can be read from and puts a fresh `file` holding those rows in
// place, over an empty one if there is one. The fresh file is marked settled even when no row
// was readable, so the copies are not read again at every start.
Recovered FromCopies(const std::filesystem::path& file);

}  // namespace engine::settings_recovery
