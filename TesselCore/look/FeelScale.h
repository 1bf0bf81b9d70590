#pragma once
// The logarithmic mapping between a gauge percent and a touch setting.

#include <cstdint>

namespace tessel {

struct FeelScale {
  double low = 0;  // the setting at 0 %
  double high = 0; // the setting at 100 %

  static const FeelScale flick;     // flick sensitivity
  static const FeelScale longPress; // long-press seconds; a higher percent holds shorter
  static const FeelScale cursor;    // points per character; a higher percent moves faster

  // The gauge of a setting, 0 for a value that is not above 0; clamped to 0...100.
  std::int64_t percent(double value) const;
  // The setting of a gauge (clamped to 0...100), rounded to four decimals.
  double value(std::int64_t percent) const;
};

inline const FeelScale FeelScale::flick{0.5, 2};
inline const FeelScale FeelScale::longPress{0.6, 0.15};
inline const FeelScale FeelScale::cursor{20, 5};

} // namespace tessel
