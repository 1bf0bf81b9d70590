/*
 * Hands out copies of one default record, built on first use.
 */
#include "TesselCore/settings/TesselSettings.h"

namespace tessel {

TesselSettings TesselSettings::defaults() {
  static const TesselSettings record;
  return record;
}

} // namespace tessel
