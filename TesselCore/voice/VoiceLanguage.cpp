/*
 * Maps the language setting to its label; follow shares the final return with values outside the
 * enum.
 */
#include "TesselCore/voice/VoiceLanguage.h"

namespace tessel {

std::string_view title(VoiceLanguage language) {
  switch (language) {
  case VoiceLanguage::follow:
    break;
  case VoiceLanguage::japanese:
    return "いつも日本語";
  case VoiceLanguage::english:
    return "いつも英語";
  }
  return "キーに合わせる";
}

} // namespace tessel
