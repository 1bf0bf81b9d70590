#include "TesselCore/look/DrawStyle.h"

namespace tessel {

std::string_view toRaw(DrawStyle drawStyle) {
  switch (drawStyle) {
  case DrawStyle::fill:
    return "fill";
  case DrawStyle::edge:
    return "edge";
  case DrawStyle::glass:
    return "glass";
  case DrawStyle::frost:
    return "frost";
  case DrawStyle::blend:
    return "blend";
  case DrawStyle::letters:
    return "letters";
  case DrawStyle::soft:
    return "soft";
  case DrawStyle::glow:
    return "glow";
  case DrawStyle::inset:
    return "inset";
  case DrawStyle::paper:
    return "paper";
  case DrawStyle::float_:
    return "float";
  case DrawStyle::keycap:
    return "keycap";
  }
  return "fill";
}

template <> std::optional<DrawStyle> fromRaw<DrawStyle>(std::string_view raw) {
  for (const auto drawStyle : allCases<DrawStyle>()) {
    if (toRaw(drawStyle) == raw) {
      return drawStyle;
    }
  }
  return std::nullopt;
}

std::optional<DrawStyle> JsonValue<DrawStyle>::read(const Json& json) {
  return json.is_string() ? fromRaw<DrawStyle>(json.get_ref<const std::string&>()) : std::nullopt;
}

} // namespace tessel
