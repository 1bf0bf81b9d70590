/*
 * Translates key faces to their stored texts and back; fromRaw compares against toRaw exactly, so
 * "Mincho" with a capital finds no face.
 */
#include "TesselCore/look/KeyFace.h"

namespace tessel {

std::string_view toRaw(KeyFace keyFace) {
  switch (keyFace) {
  case KeyFace::standard:
    return "standard";
  case KeyFace::kakuGothic:
    return "kakuGothic";
  case KeyFace::maruGothic:
    return "maruGothic";
  case KeyFace::mincho:
    return "mincho";
  case KeyFace::heavy:
    return "heavy";
  case KeyFace::simple:
    return "simple";
  }
  return "standard";
}

template <> std::optional<KeyFace> fromRaw<KeyFace>(std::string_view raw) {
  for (const auto keyFace : allCases<KeyFace>()) {
    if (toRaw(keyFace) == raw) {
      return keyFace;
    }
  }
  return std::nullopt;
}

std::optional<KeyFace> JsonValue<KeyFace>::read(const Json& json) {
  // get_ref needs a JSON string, so the type is tested first and other values give nothing.
  return json.is_string() ? fromRaw<KeyFace>(json.get_ref<const std::string&>()) : std::nullopt;
}

} // namespace tessel
