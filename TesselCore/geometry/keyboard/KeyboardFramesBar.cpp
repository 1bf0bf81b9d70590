/*
 * Combines a settings switch with the frames: side buttons hide both bar buttons, however the
 * switches are set.
 */
#include "TesselCore/geometry/keyboard/KeyboardFramesBar.h"

#include "TesselCore/settings/TesselSettings.h"

namespace tessel {

bool barShowsMic(const KeyboardFrames& frames, const TesselSettings& settings) {
  return settings.showMic() && !frames.sideButtons();
}

bool barShowsPaste(const KeyboardFrames& frames, const TesselSettings& settings) {
  return settings.showPaste && !frames.sideButtons();
}

} // namespace tessel
