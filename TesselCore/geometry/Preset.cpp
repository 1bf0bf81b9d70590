/*
 * Maps a preset to its display name; a value outside the enum reads as custom.
 */
#include "TesselCore/geometry/Preset.h"

namespace tessel {

std::string_view title(Preset preset) {
  switch (preset) {
  case Preset::iphone18pro:
    return "iPhone 18 Pro風（暫定）";
  case Preset::oneHand:
    return "右手片手入力";
  case Preset::custom:
    return "カスタム";
  }
  return "カスタム";
}

} // namespace tessel
