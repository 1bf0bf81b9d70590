#include "TesselCore/appstate/NeuralCrashGuard.h"

#include <limits>

namespace tessel {

NeuralCrashGuard NeuralCrashGuard::recordingCrash(double now) const {
  // A NaN difference fails the comparison and starts a new series.
  const bool continues = now - lastCrash <= seriesWindow;
  std::int64_t next = 1;
  if (continues) {
    // A stored count at the top of the range stays there instead of overflowing.
    next = count == std::numeric_limits<std::int64_t>::max() ? count : count + 1;
  }
  return {next, now};
}

bool NeuralCrashGuard::isResting(double now) const {
  double rest = 0;
  if (count >= 3) {
    rest = restAfterThree;
  } else if (count == 2) {
    rest = restAfterTwo;
  } else if (count == 1) {
    rest = restAfterOne;
  }
  return rest > now - lastCrash;
}

} // namespace tessel
