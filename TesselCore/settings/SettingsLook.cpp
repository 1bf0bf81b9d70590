// The key look and key theme as the keyboard reads and writes them: members of TesselSettings.

#include "TesselCore/settings/TesselSettings.h"

namespace tessel {

KeyLook TesselSettings::keyLook() const {
  return look.value_or(KeyLook::standard());
}

} // namespace tessel
