// A folder of a test's own under the system's temporary folder: its name is made unique when
// it is created (mkdtemp), so two runs of a test, or two test processes at once, never share
// one; it is removed with everything in it when the TempDir goes.
//
//   harness::TempDir temp;
//   std::ofstream(temp.file("cat.png")) << ...;
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace harness {

class TempDir {
public:
  // prefix: the start of the folder's name, to tell whose folder a left-over one was.
  explicit TempDir(const std::string& prefix = "colorbook") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a temporary folder " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    // Never throws: a folder that cannot be removed is left behind rather than ending the run.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A file (or folder) of that name inside; only the path, nothing is made.
  std::filesystem::path file(const std::string& name) const { return path_ / name; }

private:
  std::filesystem::path path_;
};

}  // namespace harness
