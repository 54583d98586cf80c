// colorbook_standin IN OUT: writes OUT, the stand-in of IN (see standin.h). Exit status 0, 1 when
// a file cannot be read, used or written, 2 for a bad command line.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/standin/standin.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN OUT\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "standin: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  std::vector<uint8_t> out;
  std::string error;
  if (!standin::Make(file, out, error)) {
    std::fprintf(stderr, "standin: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::ofstream file_out(argv[2], std::ios::binary);
  file_out.write(reinterpret_cast<const char*>(out.data()),
                 static_cast<std::streamsize>(out.size()));
  if (!file_out) {
    std::fprintf(stderr, "standin: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
