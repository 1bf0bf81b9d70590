#pragma once
// A keyboard recipe applied to the settings (the closed posture's side and key scales, two-hands
// typing on the open phone, and the key look's colours, label colour and typeface), and packaged
// as a design of the user's gallery category.

#include <string>

#include "TesselCore/look/GalleryDesign.h"
#include "TesselCore/look/KeyboardRecipe.h"
#include "TesselCore/settings/TesselSettings.h"

namespace tessel {

// A copy of the settings with the recipe's changes. The closed posture's layout is always stored
// back (an empty one removes its entry); the open-landscape posture is never touched; the look is
// written only when the recipe changes it, so that a theme keeps its colours otherwise. Scales
// outside the key scale range are held to it.
TesselSettings applied(const KeyboardRecipe& recipe, const TesselSettings& settings);

// The settings with the recipe applied, as a design of the user's category with the recipe's
// name and note. Asking for two hands gives a layout that only asks for two hands (the closed
// posture's side and scales are left out); asking for none keeps the closed layout's fields and
// adds twoHands false.
GalleryDesign design(const KeyboardRecipe& recipe, const TesselSettings& settings, std::string id);

} // namespace tessel
