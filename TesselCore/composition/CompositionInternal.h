#pragma once
// Small helpers shared by the sources of CompositionManager: reading counts, the manager's own
// candidates and the safe call of a host hook. Internal: not installed, no public header
// includes it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/input/ConversionCandidate.h"

namespace tessel::detail {

inline std::int64_t clusterCount(std::string_view text) {
  return static_cast<std::int64_t>(graphemeCount(text));
}

// An engine's or host's reading count held to 0…length of the reading.
inline std::size_t clampedCount(std::int64_t count, std::size_t length) {
  if (count <= 0) {
    return 0;
  }
  return std::min(static_cast<std::size_t>(count), length);
}

inline bool holdsText(std::span<const ConversionCandidate> list, std::string_view text) {
  return std::any_of(list.begin(), list.end(), [&](const ConversionCandidate& candidate) {
    return canonicallyEqual(candidate.text, text);
  });
}

inline ConversionCandidate localCandidate(std::string text, std::int64_t readingCount) {
  return ConversionCandidate(std::move(text), readingCount, ConversionCandidate::notFromEngine);
}

// Runs a host hook, when one is set, through a copy: the host may replace the hook from inside
// it, which would destroy the running closure and what it captured. A hook that answers gives
// its answer, absent when no hook is set.
template <typename Result, typename... Params, typename... Args>
auto callHook(const std::function<Result(Params...)>& hook, Args&&... args) {
  if constexpr (std::is_void_v<Result>) {
    if (hook) {
      std::function<Result(Params...)> running = hook;
      running(std::forward<Args>(args)...);
    }
  } else {
    std::optional<Result> answer;
    if (hook) {
      std::function<Result(Params...)> running = hook;
      answer = running(std::forward<Args>(args)...);
    }
    return answer;
  }
}

} // namespace tessel::detail
