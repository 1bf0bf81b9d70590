#include "TesselCore/look/GalleryDesign.h"

#include <array>
#include <cstdint>
#include <random>

#include <openssl/rand.h>

#include "TesselCore/geometry/LenientJson.h"

namespace tessel {
namespace {

constexpr std::string_view idMember = "id";
constexpr std::string_view nameMember = "name";
constexpr std::string_view noteMember = "note";
constexpr std::string_view categoryMember = "category";
constexpr std::string_view themeMember = "theme";
constexpr std::string_view layoutMember = "layout";
constexpr std::string_view lookMember = "look";

// A random (version 4) UUID in its 36-character upper-case text form.
std::string randomUUIDText() {
  std::array<std::uint8_t, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    // The id only has to differ from the other designs' ids; any random source serves.
    std::random_device device;
    for (auto& byte : bytes) {
      byte = static_cast<std::uint8_t>(device());
    }
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
  constexpr std::string_view digits = "0123456789ABCDEF";
  std::string text;
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    if (index == 4 || index == 6 || index == 8 || index == 10) {
      text += '-';
    }
    text += digits[bytes[index] >> 4];
    text += digits[bytes[index] & 0x0F];
  }
  return text;
}

} // namespace

std::optional<GalleryDesign> GalleryDesign::fromJson(const Json& json) {
  if (!json.is_object()) {
    return std::nullopt;
  }
  auto id = lenientMember<std::string>(json, idMember);
  return GalleryDesign{
      .id = id ? std::move(*id) : randomUUIDText(),
      .name = lenientMember<std::string>(json, nameMember).value_or(""),
      .note = lenientMember<std::string>(json, noteMember).value_or(""),
      .category =
          lenientMember<std::string>(json, categoryMember).value_or(std::string(mineCategory)),
      .theme = lenientMember<KeyTheme>(json, themeMember).value_or(KeyTheme{}),
      .layout = lenientMember<GalleryLayout>(json, layoutMember).value_or(GalleryLayout{}),
      .look = lenientMember<KeyLook>(json, lookMember),
  };
}

Json GalleryDesign::toJson() const {
  Json json = Json::object();
  writeMember(json, idMember, id);
  writeMember(json, nameMember, name);
  writeMember(json, noteMember, note);
  writeMember(json, categoryMember, category);
  writeMember(json, themeMember, theme);
  writeMember(json, layoutMember, layout);
  writeOptional(json, lookMember, look);
  return json;
}

} // namespace tessel
