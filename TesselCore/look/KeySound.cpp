/*
 * Reads a key sound from JSON by trying the current names, then the retired ones, then the
 * fallback.
 */
#include "TesselCore/look/KeySound.h"

#include <algorithm>

namespace tessel {
namespace {

// Sounds of earlier keyboards, each replaced by `drop`.
constexpr std::array<std::string_view, 4> retiredSounds = {"koto", "kachi", "wood", "pon"};

} // namespace

std::optional<KeySound> JsonValue<KeySound>::read(const Json& json) {
  if (!json.is_string()) {
    // Unlike an unknown text, a value of another type gives no sound at all, not even `none`.
    return std::nullopt;
  }
  const auto& raw = json.get_ref<const std::string&>();
  if (const auto sound = fromRaw<KeySound>(raw)) {
    return sound;
  }
  if (std::ranges::find(retiredSounds, raw) != retiredSounds.end()) {
    return KeySound::drop;
  }
  return rawFallback<KeySound>.value;
}

} // namespace tessel
