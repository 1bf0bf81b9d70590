/*
 * Cycles the input mode by arithmetic on raw values: number gives (2 + 1) % 3 = 0, kana.
 */
#include "TesselCore/base/InputMode.h"

namespace tessel {

InputMode next(InputMode mode) {
  constexpr auto modes = allCases<InputMode>();
  return modes[static_cast<std::size_t>((toRaw(mode) + 1) %
                                        static_cast<std::int64_t>(modes.size()))];
}

} // namespace tessel
