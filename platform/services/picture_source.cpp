// The desktop's picture source: files, dropped or named on the command line (delivered through
// picture_delivery.cpp); there is no picker to open.
#include "platform/services/picture_source.h"

namespace engine::picture_source {

bool Request() {
  return false;
}

}  // namespace engine::picture_source
