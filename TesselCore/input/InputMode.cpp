/*
 * Raw values are found by scanning the listed cases, while stepping indexes that list with raw
 * value plus one, so raw values must equal list positions.
 */
#include "TesselCore/input/InputMode.h"

namespace tessel {

template <> std::optional<InputMode> fromRaw<InputMode>(std::int64_t raw) {
  for (const auto mode : allCases<InputMode>()) {
    if (toRaw(mode) == raw) {
      return mode;
    }
  }
  return std::nullopt;
}

InputMode next(InputMode mode) {
  constexpr auto modes = allCases<InputMode>();
  return modes[static_cast<std::size_t>((toRaw(mode) + 1) %
                                        static_cast<std::int64_t>(modes.size()))];
}

} // namespace tessel
