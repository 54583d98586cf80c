#include "platform/services/picture_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/core/log.h"
#include "platform/store/png_codec.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Copies beside each other under one name before the folder counts as full of them.
constexpr int kMostCopiesOfAName = 999;

// Writes all of `bytes` to `fd`, resuming after interruptions and short writes.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}
}  // namespace

fs::path PicturesFolder() {
  // A variable set to an empty string counts as unset, so HOME still gets its turn.
  for (const char* name : {"XDG_PICTURES_DIR", "HOME"})
    if (const char* v = std::getenv(name); v && *v) return fs::path(v);
  return {};
}

fs::path ExportPicture(const std::string& stem, const PixelTexture& texture) {
  const fs::path folder = PicturesFolder();
  if (folder.empty()) {
    Log("ExportPicture: no pictures folder (XDG_PICTURES_DIR and HOME unset)");
    return {};
  }
  const std::vector<uint8_t> png = EncodePng(texture);
  if (png.empty()) {
    Log("ExportPicture: the picture could not be encoded");
    return {};
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string base = SafePictureStem(stem);
  // The name is claimed and the file created in one step: O_EXCL fails on anything already
  // there, a link included (even one that leads nowhere), so nothing is ever written through
  // a link or over another file; O_NOFOLLOW says so twice. A taken name moves on to the next.
  for (int n = 1; n <= kMostCopiesOfAName; ++n) {
    const fs::path file =
        folder / (n == 1 ? base + ".png" : base + "-" + std::to_string(n) + ".png");
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EEXIST || errno == ELOOP)) continue;
    if (fd < 0) {
      Log("ExportPicture: cannot create " + file.string() + ": " + std::strerror(errno));
      return {};
    }
    const bool written = WriteAll(fd, png);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
      Log("ExportPicture: cannot write " + file.string());
      // The half-written file is ours: it was created by this call.
      ::unlink(file.c_str());
      return {};
    }
    return file;
  }
  Log("ExportPicture: too many copies named " + base + " in " + folder.string());
  return {};
}

}  // namespace engine
