#pragma once
// Whether the what's-new announcement is shown when its screen would appear: at most
// WhatsNew::maxShows times, on the first occasions after it becomes current, and never when the
// first occasion finds a user who had not used the app before.

#include <string_view>

#include "TesselCore/appstate/WhatsNew.h"
#include "TesselCore/base/PreferenceSuite.h"

namespace tessel::WhatsNewGate {

// The id of the announcement last seen (text).
inline constexpr std::string_view idKey = "tessel.whatsNew.id";
// How many times that announcement has been shown (integer); maxShows also means "not again".
inline constexpr std::string_view countKey = "tessel.whatsNew.count";

// Records the occasion in `defaults` and returns whether to show the announcement now.
bool onAppear(const WhatsNew& news, bool usedBefore, PreferenceSuite& defaults);

} // namespace tessel::WhatsNewGate
