// The members of KeyboardFrames that read the settings record, built above it.

#include "TesselCore/geometry/KeyboardFrames.h"
#include "TesselCore/settings/TesselSettings.h"

namespace tessel {

bool KeyboardFrames::barShowsMic(const TesselSettings& settings) const {
  return settings.showMic() && !sideButtons();
}

bool KeyboardFrames::barShowsPaste(const TesselSettings& settings) const {
  return settings.showPaste && !sideButtons();
}

} // namespace tessel
