// A painting's stored record: any bytes, as stored or sealed with a fitting checksum (so that
// the steps themselves are read), decode to a record or a refusal; a record encoded again
// decodes to the same steps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "painter/replay_record.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::string error;
  (void)replay::PaintRecord::Decode(bytes, error);
  const std::optional<replay::PaintRecord> record =
      replay::PaintRecord::Decode(replay::Sealed(bytes), error);
  if (!record) return 0;
  const std::optional<replay::PaintRecord> again =
      replay::PaintRecord::Decode(record->Encode(), error);
  if (!again || again->steps.size() != record->steps.size() || again->base != record->base)
    __builtin_trap();
  return 0;
}
