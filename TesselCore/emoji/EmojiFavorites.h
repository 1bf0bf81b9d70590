#pragma once
// The emoji the user pinned as favourites, in the user's order, stored as JSON bytes in a
// preference suite that the keyboard and its host app share.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/base/PreferenceSuite.h"

namespace tessel {

struct EmojiFavorites {
  static constexpr std::size_t limit = 40;
  // The preference key of the record's JSON bytes.
  static constexpr std::string_view key = "tessel.emojiFavorites";
  // Posted and observed by the keyboard and the host app after a change; saving posts nothing.
  static constexpr std::string_view changedNotification = "tessel.emojiFavoritesChanged";

  // No repeats, at most `limit`.
  std::vector<std::string> items;

  EmojiFavorites() = default;
  // The list cleaned: the first occurrence of each emoji, at most the first `limit` of those.
  explicit EmojiFavorites(const std::vector<std::string>& list);

  bool isFull() const { return items.size() >= limit; }
  // Text equality with some entry; U+FE0F and skin tones are not folded.
  bool contains(std::string_view emoji) const;
  // Removes the emoji when present, else appends it unless the list is full; true only when it
  // was added.
  bool toggle(std::string_view emoji);
  // Removes every equal entry.
  void remove(std::string_view emoji);
  // Moves the entries at the source positions, as a block in their order, to the destination
  // position counted in the list before the move (a list view's drag to reorder). A source
  // position outside the list changes nothing.
  void move(const std::set<std::size_t>& source, std::size_t destination);
  // Moves the first entry equal to the emoji to the destination, clamped into the list; true
  // when the list changed.
  bool moveItem(std::string_view emoji, std::int64_t destination);

  // The stored record, cleaned; empty without a suite, without data or when it does not decode.
  static EmojiFavorites load(const PreferenceSuite* suite);
  // Stores the record; false when there is no suite or it could not be stored.
  bool save(PreferenceSuite* suite) const;

  bool operator==(const EmojiFavorites&) const = default;
};

// JSON: {"items": [...]}, required.
template <>
inline constexpr auto jsonFields<EmojiFavorites> =
    std::tuple{field("items", &EmojiFavorites::items)};

} // namespace tessel
