#pragma once
// The extra entry among the conversion candidates of a kana reading with which the user reports
// a wrong conversion: when and where it is shown, how indexes of the shown list map to indexes
// of the words, and the URL that hands the reading to the host app (tessel://report?reading=…).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::ReportEntry {

// The feature is on.
inline constexpr bool available = true;
// The fewest characters a reading needs for the entry.
inline constexpr std::size_t minReading = 3;
// The list position of the entry when there are at least this many words.
inline constexpr std::int64_t position = 4;

inline constexpr std::string_view urlScheme = "tessel";
inline constexpr std::string_view urlHost = "report";
inline constexpr std::string_view readingItem = "reading";

// True for a non-empty text whose every scalar lies in U+3041..U+30FF (hiragana and katakana
// with their marks, the middle dot and the long-vowel mark).
bool isKana(std::string_view text);

// Where the entry is shown among wordCount words: the smaller of wordCount and `position`;
// absent unless enabled, there are words and the reading is kana of at least minReading
// characters.
std::optional<std::int64_t> slot(std::int64_t wordCount, std::string_view reading, bool enabled);

// The texts with the label inserted at the slot; unchanged without a slot or with one outside
// 0…texts.size().
std::vector<std::string> display(const std::vector<std::string>& texts,
                                 std::optional<std::int64_t> slot, std::string_view label);

// The word shown at a list index: absent for the entry itself, one less after it.
std::optional<std::int64_t> wordIndex(std::int64_t shownIndex, std::optional<std::int64_t> slot);
// Where a word is shown: one more from the slot on.
std::optional<std::int64_t> shownIndex(std::optional<std::int64_t> wordIndex,
                                       std::optional<std::int64_t> slot);

// The URL text that hands the first 50 characters of the reading to the host app; absent when
// the reading is not well-formed UTF-8.
std::optional<std::string> url(std::string_view reading);
// The reading carried by a report URL (scheme and host compared exactly), cut to 50 characters;
// empty when it carries none; absent for any other URL or a text that is no URL.
std::optional<std::string> reading(std::string_view urlText);

} // namespace tessel::ReportEntry
