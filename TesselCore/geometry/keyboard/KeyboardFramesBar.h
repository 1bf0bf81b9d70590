#pragma once
// What the aux bar of a keyboard's frames shows under the settings: the rules that need both
// the frames (below the settings record) and the settings record, so they sit above it.

#include "TesselCore/geometry/KeyboardFrames.h"

namespace tessel {

struct TesselSettings;

// Whether the aux bar shows the microphone: the settings' mic switch (absent: on) and no side
// buttons, which carry it instead.
bool barShowsMic(const KeyboardFrames& frames, const TesselSettings& settings);
// Whether the aux bar shows the paste button: showPaste and no side buttons.
bool barShowsPaste(const KeyboardFrames& frames, const TesselSettings& settings);

} // namespace tessel
