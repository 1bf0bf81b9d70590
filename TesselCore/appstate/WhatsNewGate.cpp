#include "TesselCore/appstate/WhatsNewGate.h"

#include <string>

namespace tessel::WhatsNewGate {

bool onAppear(const WhatsNew& news, bool usedBefore, PreferenceSuite& defaults) {
  if (defaults.string(idKey) == news.id) {
    const std::int64_t count = defaults.integer(countKey).value_or(0);
    if (count >= WhatsNew::maxShows) {
      return false;
    }
    defaults.set(countKey, count + 1);
    return true;
  }
  defaults.set(idKey, news.id);
  // A new user meets this release's features for the first time anyway: spend all showings.
  defaults.set(countKey, usedBefore ? std::int64_t{1} : WhatsNew::maxShows);
  return usedBefore;
}

} // namespace tessel::WhatsNewGate
