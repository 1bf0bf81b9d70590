#include "TesselCore/relay/Readiness.h"

#include <algorithm>

namespace tessel::MacRelay {

bool isReady(std::optional<std::string_view> role, bool valueSettable, double idle, bool trusted,
             double limit) {
  if (!trusted || !role) {
    return false;
  }
  // Written so that a NaN idle time compares false and is not ready.
  const bool recentlyActive = idle < limit;
  const bool editable = valueSettable || std::find(editableRoles.begin(), editableRoles.end(),
                                                   *role) != editableRoles.end();
  return recentlyActive && editable;
}

} // namespace tessel::MacRelay
