// Base64: known encodings, round trips of every tail length, and strict refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/base64.h"

using namespace engine;

namespace {
std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}
}  // namespace

TEST(Base64, KnownEncodingsRoundTrip) {
  // The RFC 4648 vectors cover empty input and 1, 2 and 3 byte tails.
  struct Case {
    const char* plain;
    const char* encoded;
  };
  for (Case c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                 Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(Base64Encode(Bytes(c.plain)), c.encoded);
    EXPECT_EQ(Base64Decode(c.encoded), Bytes(c.plain)) << c.encoded;
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(255 - i);
  for (size_t n : {size_t{254}, size_t{255}, size_t{256}}) {
    std::vector<uint8_t> part(all.begin(), all.begin() + n);
    std::string text = Base64Encode(part);
    EXPECT_EQ(
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos);
    EXPECT_EQ(Base64Decode(text), part);
  }
}

TEST(Base64, RefusesAnythingButCanonicalText) {
  for (const char* bad : {
           "Zg=",       // length not a multiple of 4
           "Zm9vY",     // length
           "Zm9\n",     // line break
           "Z m9",      // space
           "Zm9-",      // URL-safe alphabet is not ours
           "Zm9\x80",   // byte outside ASCII
           "Z===",      // too much padding
           "====",      // padding only
           "Zg==Zm9v",  // padding before the end
           "Zm=v",      // padding inside a group
           "Zh==",      // non-zero leftover bits (canonical form is "Zg==")
           "Zm9=",      // non-zero leftover bits (canonical form is "Zm8=")
       }) {
    EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
  }
  EXPECT_FALSE(Base64Decode(std::string_view("Zm\0v", 4)).has_value());
}
