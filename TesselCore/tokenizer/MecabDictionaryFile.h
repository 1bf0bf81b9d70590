#pragma once
// The layout of a dictionary file as MeCab 0.996 compiles it (sys.dic, unk.dic, a user
// dictionary): ten 32-bit fields (the version second; the sizes of the double array, of the
// words' entries and of their features seventh to ninth), the charset's name in 32 bytes, then
// the double array of the words' bytes, the entries and the features, written as in memory.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tessel::JapaneseTokenizer::mecabDictionary {

inline constexpr std::size_t headerFields = 10;
inline constexpr std::size_t charsetBytes = 32;
inline constexpr std::size_t headerBytes = headerFields * sizeof(std::uint32_t) + charsetBytes;
inline constexpr std::size_t versionField = 1;
inline constexpr std::size_t arrayBytesField = 6;
inline constexpr std::size_t entryBytesField = 7;
inline constexpr std::size_t featureBytesField = 8;
inline constexpr std::uint32_t version = 102;

// The double array (Darts, as MeCab builds it) is a list of units, a signed base and an unsigned
// check. A node of the trie is a unit whose base b is its own: the unit b + byte + 1 is its child
// by that byte when that unit's check is b, and the unit b itself ends a word there when its
// check is b and its base negative. Unit 0 is the root; a unit whose check is 0 is free.
struct Unit {
  std::int32_t base = 0;
  std::uint32_t check = 0;
};
static_assert(sizeof(Unit) == 8, "a unit as MeCab writes it");

// A word's entry: its connection classes, part-of-speech number, cost, and where its features
// begin in the features.
struct Entry {
  std::uint16_t leftContext = 0;
  std::uint16_t rightContext = 0;
  std::uint16_t partOfSpeech = 0;
  std::int16_t cost = 0;
  std::uint32_t feature = 0;
  std::uint32_t compound = 0;
};
static_assert(sizeof(Entry) == 16, "an entry as MeCab writes it");

// The 32-bit field at `offset` of the bytes.
inline std::uint32_t fieldAt(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// The unit at `index` of a double array, which may be unaligned.
inline Unit unitAt(const char* array, std::uint32_t index) {
  Unit unit;
  std::memcpy(&unit, array + std::size_t{index} * sizeof(Unit), sizeof unit);
  return unit;
}

} // namespace tessel::JapaneseTokenizer::mecabDictionary
