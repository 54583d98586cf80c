// MP3 encoding through libmp3lame: variable bit rate at a quality that keeps synthesised
// effects clean, no ID3 tag (nothing to say, and bytes stay the same from build to build), and
// the Info frame rewritten at the end once the sample count is known.
#include "tools/soundgen/mp3.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

namespace soundgen {

namespace {
// LAME's VBR scale: 0 best, 9 smallest. 5 keeps these synthesised clips clean; the music, at
// half the rate, comes to about 36 kb/s (all the clips together to a ninth of their WAVs).
constexpr int kVbrQuality = 5;

struct LameDeleter {
  void operator()(lame_global_flags* f) const { lame_close(f); }
};
}  // namespace

bool worthCompressing(const Signal& s) {
  return s.seconds() >= kShortestCompressedSeconds;
}

bool writeMp3(const std::string& path, const Signal& s, std::string& error) {
  std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
  if (!lame) {
    error = "cannot start the MP3 encoder";
    return false;
  }
  lame_set_num_channels(lame.get(), 1);
  lame_set_mode(lame.get(), MONO);
  lame_set_in_samplerate(lame.get(), s.rate);
  lame_set_out_samplerate(lame.get(), s.rate);
  lame_set_VBR(lame.get(), vbr_default);
  lame_set_VBR_quality(lame.get(), kVbrQuality);
  lame_set_write_id3tag_automatic(lame.get(), 0);
  lame_set_bWriteVbrTag(lame.get(), 1);
  if (lame_init_params(lame.get()) < 0) {
    error = "the MP3 encoder refuses a rate of " + std::to_string(s.rate);
    return false;
  }
  std::vector<short> pcm(s.samples.size());
  std::transform(s.samples.begin(), s.samples.end(), pcm.begin(), [](double v) {
    return static_cast<short>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
  });
  // LAME's own bound for one call: 1.25 times the samples plus 7200 bytes.
  std::vector<unsigned char> out(pcm.size() * 5 / 4 + 7200);
  int used = lame_encode_buffer(lame.get(), pcm.data(), nullptr, static_cast<int>(pcm.size()),
                                out.data(), static_cast<int>(out.size()));
  if (used < 0) {
    error = "the MP3 encoder failed on " + path;
    return false;
  }
  std::vector<unsigned char> bytes(out.begin(), out.begin() + used);
  used = lame_encode_flush(lame.get(), out.data(), static_cast<int>(out.size()));
  if (used < 0) {
    error = "the MP3 encoder failed on " + path;
    return false;
  }
  bytes.insert(bytes.end(), out.begin(), out.begin() + used);
  // The first frame was a placeholder; now it can say how many samples there are.
  std::vector<unsigned char> info(2880);
  const size_t infoBytes = lame_get_lametag_frame(lame.get(), info.data(), info.size());
  if (infoBytes == 0 || infoBytes > bytes.size()) {
    error = "the MP3 encoder wrote no Info frame for " + path;
    return false;
  }
  std::copy(info.begin(), info.begin() + static_cast<long>(infoBytes), bytes.begin());
  std::ofstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path + " for writing";
    return false;
  }
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace soundgen
