/*
 * Judges a pause from the caller's times and flags alone, keeping no state between calls.
 */
#include "TesselCore/voice/cleanup/PauseRule.h"

namespace tessel::PauseRule {

bool shouldCut(double now, double lastVoiced, double lastCut, bool pending, bool holding) {
  if (holding || pending) {
    return false;
  }
  if (!(lastVoiced > 0 && lastVoiced > lastCut)) {
    return false;
  }
  return now - lastVoiced >= pause;
}

} // namespace tessel::PauseRule
