// The typing feel as the keyboard reads and writes it: members of TesselSettings.

#include "TesselCore/settings/TesselSettings.h"

namespace tessel {

TypingFeel TesselSettings::typingFeel() const {
  TypingFeel result = feel.value_or(TypingFeel::standard());
  if (!haptics) {
    result.setHapticStrength(HapticStrength::off);
  }
  return result;
}

void TesselSettings::setTypingFeel(const TypingFeel& newFeel) {
  feel = newFeel;
  haptics = newFeel.hapticPercent().value_or(TypingFeel::percent(newFeel.hapticStrength())) > 0;
}

void TesselSettings::resetTypingFeel() {
  const TesselSettings standard = defaults();
  feel = TypingFeel::standard();
  haptics = true;
  flickSensitivity = standard.flickSensitivity;
  longPressDuration = standard.longPressDuration;
  cursorPointsPerChar = standard.cursorPointsPerChar;
}

} // namespace tessel
