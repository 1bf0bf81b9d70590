#pragma once
// The typeface of the key labels.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class KeyFace { standard, kakuGothic, maruGothic, mincho, heavy, simple };

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<KeyFace> = rawTable<KeyFace>({
    {KeyFace::standard, "standard"},
    {KeyFace::kakuGothic, "kakuGothic"},
    {KeyFace::maruGothic, "maruGothic"},
    {KeyFace::mincho, "mincho"},
    {KeyFace::heavy, "heavy"},
    {KeyFace::simple, "simple"},
});

// The font file the keyboard carries for the face; absent for the system's fonts.
constexpr std::optional<std::string_view> bundledFile(KeyFace face) {
  switch (face) {
  case KeyFace::kakuGothic:
    return "ZenKakuGothicNew-Medium";
  case KeyFace::maruGothic:
    return "ZenMaruGothic-Medium";
  case KeyFace::heavy:
    return "ZenKakuGothicNew-Black";
  case KeyFace::standard:
  case KeyFace::mincho:
  case KeyFace::simple:
    break;
  }
  return std::nullopt;
}

// The font the labels are drawn in; absent for the system's standard label font.
constexpr std::optional<std::string_view> postScriptName(KeyFace face) {
  if (face == KeyFace::mincho) {
    return "HiraMinProN-W6"; // a font of the platform, not carried
  }
  return bundledFile(face);
}

// Whether the keys show no label characters.
constexpr bool isBlank(KeyFace face) {
  return face == KeyFace::simple;
}

} // namespace tessel
