#pragma once
// The emoji the user typed recently and how often, for the emoji board's recent row and a short
// row of frequently used emoji. The record's holder stores it (as JSON) where it likes.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/base/Json.h"

namespace tessel {

struct EmojiRecents {
  static constexpr std::size_t limit = 40;
  // Emoji recorded more often than this count as frequently used.
  static constexpr std::int64_t frequentAbove = 2;

  // Most recent first, no repeats, at most `limit`.
  std::vector<std::string> items;

  // Counts the emoji and moves it to the front; an emoji that falls off the end loses its count.
  void record(std::string_view emoji);
  // Up to n emoji: the frequently used ones, most used first (the more recent first among equal
  // counts), then the rest of the recent ones, then the starter row; none for n below 1.
  std::vector<std::string> top(std::int64_t n) const;

  bool operator==(const EmojiRecents&) const = default;

  // Reads and writes the private counts.
  friend struct JsonValue<EmojiRecents>;

private:
  // How often each emoji of `items` was recorded, keyed by its NFC form.
  std::map<std::string, std::int64_t, std::less<>> counts;
};

// JSON: {"items": [...], "counts": {emoji: integer}}, both required.
template <> struct JsonValue<EmojiRecents> {
  static std::optional<EmojiRecents> read(const Json& json);
  static Json write(const EmojiRecents& recents);
};

} // namespace tessel
