/*
 * Turns key shapes into raw texts and back, searching through toRaw so that both directions use
 * the same spellings.
 */
#include "TesselCore/look/KeyShape.h"

namespace tessel {

std::string_view toRaw(KeyShape keyShape) {
  switch (keyShape) {
  case KeyShape::filled:
    return "filled";
  case KeyShape::lines:
    return "lines";
  case KeyShape::letters:
    return "letters";
  }
  // Reached only by a value cast from outside the cases, as each named case returns above.
  return "filled";
}

template <> std::optional<KeyShape> fromRaw<KeyShape>(std::string_view raw) {
  for (const auto keyShape : allCases<KeyShape>()) {
    if (toRaw(keyShape) == raw) {
      return keyShape;
    }
  }
  return std::nullopt;
}

std::optional<KeyShape> JsonValue<KeyShape>::read(const Json& json) {
  if (!json.is_string()) {
    return KeyShape::filled;
  }
  return fromRaw<KeyShape>(json.get_ref<const std::string&>()).value_or(KeyShape::filled);
}

} // namespace tessel
