#pragma once
// Romaji typed on a Latin layout turned into kana: the romaji-to-kana table and the greedy
// longest-match conversion that leaves an unfinished tail pending (k, ky, n, xts).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::RomajiConverter {

// One converted piece: the text that stands in the reading and the letters typed for it.
struct Segment {
  std::string kana;
  std::string latin;

  bool operator==(const Segment&) const = default;
};

// What a run of letters converts to: its segments, oldest first, and the unconverted rest.
struct Conversion {
  std::vector<Segment> segments;
  std::string rest;

  bool operator==(const Conversion&) const = default;
};

// The table's size and longest key; checked when the table is built.
inline constexpr std::size_t tableSize = 265;
inline constexpr std::size_t maxKeyLength = 4;
// Consonants that a doubled letter turns into っ (every consonant but n).
inline constexpr std::string_view doublingConsonants = "bcdfghjklmpqrstvwxyz";

// Converts the text, lower-cased, by longest match; a character no key starts with passes
// through as its own segment. The rest is the tail that may still become a key.
Conversion convert(std::string_view text);

// The text without its pending Latin tail: trailing ASCII letters are dropped, and a dropped
// n (or N) becomes ん and ends the stripping (かnk gives かん).
std::string stripPendingLatin(std::string_view text);

// The kana of a table key (lower-case); absent for any other text.
std::optional<std::string_view> kana(std::string_view key);

// Every key of the table in byte order.
std::vector<std::string_view> keys();

} // namespace tessel::RomajiConverter
