#include "TesselCore/voice/StaleMark.h"

#include <vector>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Utf16.h"

namespace tessel {
namespace {

// The smallest stretch of context that can place the mark unambiguously.
constexpr std::size_t shortestPattern = 2;

std::int64_t unitCount(std::size_t units) {
  return static_cast<std::int64_t>(units);
}

} // namespace

StaleMark::StaleMark(std::string text, std::string_view before, std::string_view after)
    : text(std::move(text)), before(lastGraphemes(before, keep)),
      after(firstGraphemes(after, keep)) {}

std::optional<std::int64_t> StaleMark::restoreOffset(std::optional<std::string_view> currentBefore,
                                                     std::optional<std::string_view> currentAfter,
                                                     bool sawMarked) const {
  if (text.empty()) {
    return std::nullopt;
  }
  if (before.empty() && after.empty()) {
    // Marked in an empty field: it belongs there once the field is empty again.
    const bool fieldEmpty = currentBefore.value_or("").empty() && currentAfter.value_or("").empty();
    return sawMarked && fieldEmpty ? std::optional<std::int64_t>(0) : std::nullopt;
  }
  if (!currentBefore && !currentAfter) {
    return std::nullopt;
  }
  const std::string_view hostBefore = currentBefore.value_or("");
  const std::string_view hostAfter = currentAfter.value_or("");

  const bool beforeMatches =
      before.empty()
          ? hostBefore.empty()
          : hasSuffix(hostBefore, before) || (!hostBefore.empty() && hasSuffix(before, hostBefore));
  const bool afterMatches = after.empty() ? hostAfter.empty()
                                          : hasPrefix(hostAfter, after) ||
                                                (!hostAfter.empty() && hasPrefix(after, hostAfter));
  if (beforeMatches && afterMatches) {
    return 0;
  }

  // Search the host's context for the kept context, unit by unit.
  const std::u16string hostBefore16 = toUtf16(hostBefore);
  const std::u16string joined = hostBefore16 + toUtf16(hostAfter);
  const std::u16string before16 = toUtf16(before);
  const std::u16string pattern = before16 + toUtf16(after);
  if (pattern.size() < shortestPattern || joined.size() < pattern.size()) {
    return std::nullopt;
  }
  const std::u16string_view joinedView(joined);
  std::optional<std::size_t> found;
  for (std::size_t start = 0; start + pattern.size() <= joined.size(); ++start) {
    if (joinedView.substr(start, pattern.size()) != pattern) {
      continue;
    }
    // A side kept empty stood at the field's edge: the match must reach that edge too.
    const bool endsRight = !after.empty() || start + pattern.size() == joined.size();
    const bool beginsRight = !before.empty() || start == 0;
    if (!endsRight || !beginsRight) {
      continue;
    }
    if (found) {
      return std::nullopt; // more than one place: not sure which
    }
    found = start + before16.size();
  }
  if (!found) {
    return std::nullopt;
  }
  if (hasPrefix(fromUtf16(joinedView.substr(*found)), text)) {
    return std::nullopt; // already in place
  }
  return unitCount(*found) - unitCount(hostBefore16.size());
}

bool StaleMark::shouldRestore(std::optional<std::string_view> currentBefore,
                              std::optional<std::string_view> currentAfter, bool sawMarked) const {
  return restoreOffset(currentBefore, currentAfter, sawMarked) == 0;
}

} // namespace tessel
