// The key look and key theme as the keyboard reads and writes them: members of TesselSettings.

#include "TesselCore/settings/TesselSettings.h"

namespace tessel {

KeyLook TesselSettings::keyLook() const {
  return look.value_or(KeyLook::standard());
}

void TesselSettings::setKeyLook(const KeyLook& newLook) {
  if (theme) {
    theme->dropColors(keyLook(), newLook);
  }
  if (newLook.isStandard()) {
    look.reset();
  } else {
    look = newLook;
  }
}

std::optional<KeyTheme> TesselSettings::keyTheme() const {
  if (!theme) {
    return KeyTheme::defaultLook();
  }
  if (theme->isPlainStandard()) {
    return std::nullopt;
  }
  return theme;
}

void TesselSettings::setKeyTheme(const std::optional<KeyTheme>& newTheme) {
  theme = newTheme.value_or(KeyTheme{});
}

bool TesselSettings::usesStandardLook() const {
  return theme && theme->isPlainStandard();
}

} // namespace tessel
