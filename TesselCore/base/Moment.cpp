/*
 * Turns the system clock's time into fractional Unix seconds and shifts them to the 2001 reference
 * date.
 */
#include "TesselCore/base/Moment.h"

#include <chrono>

namespace tessel {

Moment Moment::now() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return fromUnixTime(std::chrono::duration<double>(sinceEpoch).count());
}

} // namespace tessel
