/*
 * Converts the model choice to and from its raw string; JSON that is not a string, or holds an
 * unknown name, reads as absent.
 */
#include "TesselCore/voice/VoiceModel.h"

namespace tessel {

std::string_view toRaw(VoiceModel model) {
  switch (model) {
  case VoiceModel::standard:
    return "standard";
  case VoiceModel::precise:
    return "precise";
  }
  // Reached only by a value outside the enumerators.
  return "standard";
}

template <> std::optional<VoiceModel> fromRaw<VoiceModel>(std::string_view raw) {
  for (const auto model : allCases<VoiceModel>()) {
    if (toRaw(model) == raw) {
      return model;
    }
  }
  return std::nullopt;
}

std::optional<VoiceModel> JsonValue<VoiceModel>::read(const Json& json) {
  return json.is_string() ? fromRaw<VoiceModel>(json.get_ref<const std::string&>()) : std::nullopt;
}

} // namespace tessel
