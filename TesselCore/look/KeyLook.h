#pragma once
// The user's simple colouring of the keyboard: phone body colours for the surroundings, the
// character keys, the return key and pressed keys, and a label colour and typeface.

#include <optional>
#include <string>
#include <vector>

#include "TesselCore/base/Json.h"
#include "TesselCore/look/BodyColor.h"
#include "TesselCore/look/KeyFace.h"
#include "TesselCore/look/KeyTextColor.h"

namespace tessel {

struct KeyLook {
  // Colours are ids of rows of colors(); an id that names no row counts as not set.
  std::optional<std::string> background; // the keyboard's surroundings
  std::optional<std::string> key;        // the character keys
  std::optional<std::string> enter;      // the return key
  KeyTextColor text = KeyTextColor::auto_;
  std::optional<std::string> pressed; // keys while pressed
  KeyFace face = KeyFace::standard;

  // The 24 phone body colours to pick from, in choice order (choice n is row n, 0 is none).
  static const std::vector<BodyColor>& colors();

  // JSON: {"background", "key", "enter", "text", "pressed", "face"}; the colour ids only when
  // present. Reading never fails: a value that is not an object reads as the standard look, and
  // each member that is missing or unreadable takes its default (a colour id that names no row
  // is dropped, an unknown "text" reads as auto, an unknown "face" as standard).
  static std::optional<KeyLook> fromJson(const Json& json);
  Json toJson() const;

  bool operator==(const KeyLook&) const = default;
};

} // namespace tessel
