// Deflate blocks with dynamic Huffman codes: code lengths by package-merge under a length
// limit, canonical codes, the run-length coded code lengths, then the symbols.
#include "platform/store/deflate_block.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace engine::deflate {
namespace {

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Length 258 has its own code; 227..257 share the one before it.
int LengthCode(int length) {
  if (length == kMaxMatch) return 28;
  return static_cast<int>(std::upper_bound(kLengthBase, kLengthBase + 28, length) - kLengthBase) -
         1;
}

int DistanceCode(int distance) {
  return static_cast<int>(
             std::upper_bound(std::begin(kDistanceBase), std::end(kDistanceBase), distance) -
             kDistanceBase) -
         1;
}

// The code lengths of the best prefix code for the frequencies with no code longer than `limit`
// (package-merge: every code length comes out of the same few steps, with or without the limit
// biting). At least two symbols get a code (unused ones are added if needed): inflate refuses a
// code that leaves part of the code space unused, which a single code would.
std::vector<uint8_t> HuffmanLengths(std::vector<uint32_t> freq, int limit) {
  int used =
      static_cast<int>(std::count_if(freq.begin(), freq.end(), [](uint32_t f) { return f; }));
  for (size_t s = 0; used < 2; ++s)
    if (freq[s] == 0) {
      freq[s] = 1;
      ++used;
    }

  // Items are leaves (symbols) or packages of two items; lists hold item numbers by weight.
  struct Item {
    uint64_t weight;
    int symbol;  // -1 for a package
    int left, right;
  };
  std::vector<Item> items;
  std::vector<int> leaves;
  for (size_t s = 0; s < freq.size(); ++s)
    if (freq[s]) leaves.push_back(static_cast<int>(s));
  std::stable_sort(leaves.begin(), leaves.end(), [&](int a, int b) { return freq[a] < freq[b]; });
  for (int& leaf : leaves) {
    items.push_back({freq[leaf], leaf, -1, -1});
    leaf = static_cast<int>(items.size()) - 1;
  }
  // Each round pairs up the list into packages and merges them with the leaves again.
  std::vector<int> list = leaves;
  for (int round = 1; round < limit; ++round) {
    std::vector<int> merged;
    size_t next = 0;
    for (size_t j = 0; j + 1 < list.size(); j += 2) {
      const uint64_t weight = items[list[j]].weight + items[list[j + 1]].weight;
      while (next < leaves.size() && items[leaves[next]].weight <= weight)
        merged.push_back(leaves[next++]);
      items.push_back({weight, -1, list[j], list[j + 1]});
      merged.push_back(static_cast<int>(items.size()) - 1);
    }
    merged.insert(merged.end(), leaves.begin() + static_cast<std::ptrdiff_t>(next), leaves.end());
    list = std::move(merged);
  }
  // A symbol's code length is how often it occurs in the lightest 2 * used - 2 items.
  std::vector<uint8_t> lengths(freq.size(), 0);
  std::vector<int> open(list.begin(), list.begin() + 2 * (used - 1));
  while (!open.empty()) {
    const Item item = items[open.back()];
    open.pop_back();
    if (item.symbol >= 0) {
      ++lengths[item.symbol];
    } else {
      open.push_back(item.left);
      open.push_back(item.right);
    }
  }
  return lengths;
}

// The canonical codes for the lengths, bit-reversed for BitWriter.
std::vector<uint16_t> HuffmanCodes(const std::vector<uint8_t>& lengths) {
  int count[16] = {};
  for (uint8_t len : lengths) ++count[len];
  count[0] = 0;
  int next[16] = {};
  for (int len = 1, code = 0; len < 16; ++len) {
    code = (code + count[len - 1]) << 1;
    next[len] = code;
  }
  std::vector<uint16_t> codes(lengths.size(), 0);
  for (size_t s = 0; s < lengths.size(); ++s) {
    if (!lengths[s]) continue;
    int code = next[lengths[s]]++, reversed = 0;
    for (int i = 0; i < lengths[s]; ++i, code >>= 1) reversed = (reversed << 1) | (code & 1);
    codes[s] = static_cast<uint16_t>(reversed);
  }
  return codes;
}

}  // namespace

void WriteBlock(BitWriter& bits, const std::vector<Symbol>& symbols, bool last) {
  std::vector<uint32_t> litLenFreq(286, 0), distFreq(30, 0);
  for (const Symbol& s : symbols) {
    if (s.distance == 0) {
      ++litLenFreq[s.literalOrLength];
    } else {
      ++litLenFreq[257 + LengthCode(s.literalOrLength)];
      ++distFreq[DistanceCode(s.distance)];
    }
  }
  litLenFreq[256] = 1;
  const std::vector<uint8_t> litLenLengths = HuffmanLengths(litLenFreq, 15);
  const std::vector<uint8_t> distLengths = HuffmanLengths(distFreq, 15);
  int litLenCount = 286, distCount = 30;
  while (litLenCount > 257 && !litLenLengths[litLenCount - 1]) --litLenCount;
  while (distCount > 1 && !distLengths[distCount - 1]) --distCount;

  // Both length lists as one sequence, run-length coded: 16 repeats the previous length 3..6
  // times, 17 and 18 give 3..10 and 11..138 zeros.
  std::vector<uint8_t> all(litLenLengths.begin(), litLenLengths.begin() + litLenCount);
  all.insert(all.end(), distLengths.begin(), distLengths.begin() + distCount);
  struct Run {
    uint8_t symbol, extra;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < all.size();) {
    size_t j = i;
    while (j < all.size() && all[j] == all[i]) ++j;
    size_t left = j - i;
    if (all[i] == 0) {
      for (; left >= 11; left -= std::min<size_t>(left, 138))
        runs.push_back({18, static_cast<uint8_t>(std::min<size_t>(left, 138) - 11)});
      if (left >= 3) {
        runs.push_back({17, static_cast<uint8_t>(left - 3)});
        left = 0;
      }
    } else {
      runs.push_back({all[i], 0});
      for (--left; left >= 3; left -= std::min<size_t>(left, 6))
        runs.push_back({16, static_cast<uint8_t>(std::min<size_t>(left, 6) - 3)});
    }
    for (; left > 0; --left) runs.push_back({all[i], 0});
    i = j;
  }
  std::vector<uint32_t> runFreq(19, 0);
  for (const Run& r : runs) ++runFreq[r.symbol];
  const std::vector<uint8_t> runLengths = HuffmanLengths(runFreq, 7);
  const std::vector<uint16_t> runCodes = HuffmanCodes(runLengths);
  static constexpr uint8_t kRunOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                            11, 4,  12, 3, 13, 2, 14, 1, 15};
  int runCount = 19;
  while (runCount > 4 && !runLengths[kRunOrder[runCount - 1]]) --runCount;

  bits.Put(last ? 1 : 0, 1);
  bits.Put(2, 2);  // dynamic Huffman codes
  bits.Put(litLenCount - 257, 5);
  bits.Put(distCount - 1, 5);
  bits.Put(runCount - 4, 4);
  for (int i = 0; i < runCount; ++i) bits.Put(runLengths[kRunOrder[i]], 3);
  for (const Run& r : runs) {
    bits.Put(runCodes[r.symbol], runLengths[r.symbol]);
    if (r.symbol >= 16) bits.Put(r.extra, r.symbol == 16 ? 2 : r.symbol == 17 ? 3 : 7);
  }

  const std::vector<uint16_t> litLenCodes = HuffmanCodes(litLenLengths);
  const std::vector<uint16_t> distCodes = HuffmanCodes(distLengths);
  for (const Symbol& s : symbols) {
    if (s.distance == 0) {
      bits.Put(litLenCodes[s.literalOrLength], litLenLengths[s.literalOrLength]);
      continue;
    }
    const int length = LengthCode(s.literalOrLength), distance = DistanceCode(s.distance);
    bits.Put(litLenCodes[257 + length], litLenLengths[257 + length]);
    bits.Put(s.literalOrLength - kLengthBase[length], kLengthExtra[length]);
    bits.Put(distCodes[distance], distLengths[distance]);
    bits.Put(s.distance - kDistanceBase[distance], kDistanceExtra[distance]);
  }
  bits.Put(litLenCodes[256], litLenLengths[256]);
}

}  // namespace engine::deflate
