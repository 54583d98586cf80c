// The two zlib checksums the painting PNG writer needs, for the browser build, which has no
// zlib (the writer deflates by itself). Same names and meaning as zlib's.
#pragma once

#include <cstdint>

using uLong = unsigned long;
using uInt = unsigned int;
using Bytef = unsigned char;

// Running checksums: start from crc32(0, nullptr, 0) and adler32(0, nullptr, 0), as in zlib.
uLong crc32(uLong crc, const Bytef* buf, uInt len);
uLong adler32(uLong adler, const Bytef* buf, uInt len);
