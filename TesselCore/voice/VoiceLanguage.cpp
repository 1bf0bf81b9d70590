#include "TesselCore/voice/VoiceLanguage.h"

namespace tessel {

std::string_view toRaw(VoiceLanguage language) {
  switch (language) {
  case VoiceLanguage::follow:
    return "follow";
  case VoiceLanguage::japanese:
    return "japanese";
  case VoiceLanguage::english:
    return "english";
  }
  return "follow";
}

template <> std::optional<VoiceLanguage> fromRaw<VoiceLanguage>(std::string_view raw) {
  for (const auto language : allCases<VoiceLanguage>()) {
    if (toRaw(language) == raw) {
      return language;
    }
  }
  return std::nullopt;
}

std::optional<VoiceLanguage> JsonValue<VoiceLanguage>::read(const Json& json) {
  return json.is_string() ? fromRaw<VoiceLanguage>(json.get_ref<const std::string&>())
                          : std::nullopt;
}

} // namespace tessel
