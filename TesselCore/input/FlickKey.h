#pragma once
// One centre key of the 12-key keyboard in one input mode: what it shows and what it produces.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "TesselCore/input/FlickDirection.h"

namespace tessel {

struct FlickKey {
  enum class Kind {
    chars,      // produces characters
    transform,  // rewrites the character before the caret through KanaTables::transformNext
    caseToggle, // switches the case of the character before the caret
  };

  static constexpr std::size_t directionCount = 5;

  Kind kind = Kind::chars;
  // Shown on the key.
  std::string label;
  // A small second text shown with the label; empty where the key has none.
  std::string subLabel;
  // What each direction produces, indexed by the raw value of FlickDirection; absent: nothing.
  std::array<std::optional<std::string>, directionCount> flick;
  // What repeated taps cycle through, first entry first; empty for transform and case keys.
  std::vector<std::string> toggle;

  // The flick entry for the direction, or nothing.
  std::optional<std::string> output(FlickDirection direction) const;

  bool operator==(const FlickKey&) const = default;
};

} // namespace tessel
