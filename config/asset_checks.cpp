#include "config/asset_checks.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/imaging/svg_raster.h"
#include "platform/services/open_url.h"
#include "platform/store/png_check.h"

namespace {
// SVG art is drawn this wide to see that it can be drawn at all.
constexpr int kSvgProbeWidth = 32;
// The largest picture file read to check it; a larger one is refused unread.
constexpr uintmax_t kMaxArtBytes = 64u << 20;
}  // namespace

std::string ArtProblem(const std::filesystem::path& picture, ArtCheck check) {
  // The file the game will draw: where SVG cannot be drawn, an SVG's PNG beside it.
  const std::filesystem::path file = engine::DrawablePicture(picture);
  std::string ext = file.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::error_code ec;
  if (std::filesystem::file_size(file, ec) > kMaxArtBytes && !ec)
    return "larger than " + std::to_string(kMaxArtBytes >> 20) + " MB";
  if (ext == ".svg") {
    // The build drew our own SVG to make the PNG beside it, which its checksums vouch for: the
    // drawing need not be tried again at every start.
    if (std::filesystem::path built = std::filesystem::path(file).replace_extension(".png");
        check == ArtCheck::Checksums && std::filesystem::is_regular_file(built, ec))
      return ArtProblem(built, check);
    engine::SvgRasterResult r = engine::RasterizeSvgFile(file, kSvgProbeWidth, 0);
    return r.ok() ? "" : "does not draw: " + r.error;
  }
  // In one read: every start checks every picture, and a byte at a time it showed.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  std::vector<uint8_t> bytes(
      static_cast<size_t>(std::clamp<std::streamoff>(size, 0, kMaxArtBytes)));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  // Every chunk and the whole compressed image checked, without the pixels: start-up checks
  // every picture this way.
  const std::string problem = engine::PngProblem(bytes, {}, check == ArtCheck::Whole);
  return problem.empty() ? "" : "does not decode: " + problem;
}

std::string WebAddressProblem(const std::string& url) {
  // The opener's own check, with no store form: only web pages pass.
  const std::string refusal = engine::UrlRefusal(url, "");
  return refusal.empty() ? "" : "must be an http or https address (" + refusal + ")";
}

std::string StoreFormProblem(const std::string& form) {
  const size_t at = form.find("{id}");
  if (at == std::string::npos) return "must contain {id}";
  std::string sample = form;
  sample.replace(at, 4, "com.example.app");
  const std::string refusal = engine::UrlRefusal(sample, form);
  return refusal.empty() ? "" : "cannot be opened (" + refusal + ")";
}
