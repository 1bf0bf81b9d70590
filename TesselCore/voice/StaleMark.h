#pragma once
// Marked text that was in the field, with where it stood, so that it can be put back when the
// host dropped it: the place is found again from the text kept on either side of it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "TesselCore/base/JsonFields.h"

namespace tessel {

struct StaleMark {
  // Characters of context kept on each side.
  static constexpr std::size_t keep = 20;

  std::string text;   // the marked text
  std::string before; // up to the last 20 characters before it
  std::string after;  // up to the first 20 characters after it

  StaleMark() = default;
  // Keeps the last 20 characters of `before` and the first 20 of `after`.
  StaleMark(std::string text, std::string_view before, std::string_view after);

  // Where the marked text belongs, as an offset in UTF-16 units from the cursor (0 at the
  // cursor, negative before it), judged from the host's context now (absent when it gives
  // none) and whether that context has shown the marked text since it was set. Absent when
  // the text is empty, there is no context, the place is not found or found more than once,
  // or the marked text already stands there.
  std::optional<std::int64_t> restoreOffset(std::optional<std::string_view> before,
                                            std::optional<std::string_view> after,
                                            bool sawMarked) const;
  // True when the marked text belongs right at the cursor (restoreOffset gives 0).
  bool shouldRestore(std::optional<std::string_view> before, std::optional<std::string_view> after,
                     bool sawMarked) const;

  bool operator==(const StaleMark&) const = default;
};

// JSON: "text", "before" and "after", all required strings; stored as given.
template <>
inline constexpr auto jsonFields<StaleMark> =
    std::tuple{field("text", &StaleMark::text), field("before", &StaleMark::before),
               field("after", &StaleMark::after)};

} // namespace tessel
