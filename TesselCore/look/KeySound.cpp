#include "TesselCore/look/KeySound.h"

namespace tessel {
namespace {

// Sounds of earlier keyboards, each replaced by `drop`.
constexpr std::array<std::string_view, 4> retiredSounds = {"koto", "kachi", "wood", "pon"};

} // namespace

std::string_view toRaw(KeySound sound) {
  switch (sound) {
  case KeySound::none:
    return "none";
  case KeySound::drop:
    return "drop";
  case KeySound::kalimba:
    return "kalimba";
  case KeySound::marble:
    return "marble";
  case KeySound::xylo:
    return "xylo";
  case KeySound::harp:
    return "harp";
  case KeySound::blub:
    return "blub";
  case KeySound::pico:
    return "pico";
  }
  return "none";
}

template <> std::optional<KeySound> fromRaw<KeySound>(std::string_view raw) {
  for (const auto sound : allCases<KeySound>()) {
    if (toRaw(sound) == raw) {
      return sound;
    }
  }
  return std::nullopt;
}

std::optional<KeySound> JsonValue<KeySound>::read(const Json& json) {
  if (!json.is_string()) {
    return std::nullopt;
  }
  const auto& raw = json.get_ref<const std::string&>();
  if (const auto sound = fromRaw<KeySound>(raw)) {
    return sound;
  }
  for (const auto retired : retiredSounds) {
    if (raw == retired) {
      return KeySound::drop;
    }
  }
  return KeySound::none;
}

} // namespace tessel
