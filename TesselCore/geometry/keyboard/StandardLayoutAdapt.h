#pragma once
// Writes the standard key sizes for the screen into settings that follow the standard preset.

#include "TesselCore/settings/TesselSettings.h"

namespace tessel {

// While the preset is iphone18pro, the portrait metrics become StandardLayout::metrics for the
// screen with the settings' own right margin; nothing else changes (the landscape metrics
// included). Settings of any other preset stay as they are.
void adaptStandardLayout(TesselSettings& settings, double screenWidth, double safeLeft,
                         double safeRight, double k);

} // namespace tessel
