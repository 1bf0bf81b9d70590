#pragma once
// The user's simple colouring of the keyboard: phone body colours for the surroundings, the
// character keys, the return key and pressed keys, and a label colour and typeface.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/look/BodyColor.h"
#include "TesselCore/look/KeyFace.h"
#include "TesselCore/look/KeyLookPart.h"
#include "TesselCore/look/KeyTextColor.h"
#include "TesselCore/look/ResolvedLook.h"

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
  // The first body colour with exactly that id; absent when the id is absent or names none.
  static std::optional<BodyColor> colorNamed(const std::optional<std::string>& id);

  // --- The standard look and choice editing (KeyLookChoices.cpp).

  // Whether the keyboard's surroundings take the look's background colour.
  static constexpr bool surroundEnabled = true;
  // No colour, auto labels, the standard face.
  static const KeyLook& standard();
  bool isStandard() const;
  // The look as the keyboard uses it: the look itself.
  KeyLook effective() const;

  // How many choices the part has: 25 for a colour part (none, then each body colour), 3 for
  // text, 6 for font.
  static int count(KeyLookPart part);
  // index into 0...count-1, negative indexes included, as a non-negative remainder; 0 for a
  // count of 0 or less.
  static std::int64_t wrap(std::int64_t index, std::int64_t count);
  // The part's current choice; an id that names no body colour is choice 0.
  int index(KeyLookPart part) const;
  // Stores the choice that the wrapped index selects.
  void set(KeyLookPart part, std::int64_t index);
  // The body colour that the wrapped index selects for a colour part; absent for choice 0 and
  // for text and font.
  static std::optional<BodyColor> color(KeyLookPart part, std::int64_t index);
  // Puts the part back to choice 0; false, with nothing changed, when it already is there.
  bool reset(KeyLookPart part);
  // Whether the key, enter or pressed colour or the label colour is set, so that the keys do not
  // simply follow the surroundings.
  bool needsAlign() const;
  // Clears the key, enter and pressed colours and sets auto labels; background and face stay.
  void align();

  // --- Resolution (KeyLookChoices.cpp).

  // The look's colours for light or dark appearance; absent when it sets no colour at all, so
  // that the keyboard keeps its standard appearance.
  std::optional<ResolvedLook> resolve(bool dark) const;
  // The same from the colours themselves: background, key, enter and pressed fills and label
  // colour, each absent when not set.
  static std::optional<ResolvedLook> resolve(std::optional<LookRGB> background,
                                             std::optional<LookRGB> key,
                                             std::optional<LookRGB> enter,
                                             std::optional<LookRGB> pressed,
                                             std::optional<LookRGB> text, bool dark);

  bool operator==(const KeyLook&) const = default;
};

// JSON: every field, the colour ids only when present.
template <>
inline constexpr auto jsonFields<KeyLook> = std::tuple{
    field("background", &KeyLook::background), field("key", &KeyLook::key),
    field("enter", &KeyLook::enter),           field("text", &KeyLook::text),
    field("pressed", &KeyLook::pressed),       field("face", &KeyLook::face),
};

// Reading never fails: a value that is not an object reads as the standard look, and each member
// that is missing or unreadable takes its default (a colour id that names no row is dropped, an
// unknown "text" reads as auto, an unknown "face" as standard).
template <> struct JsonValue<KeyLook> {
  static std::optional<KeyLook> read(const Json& json);
  static Json write(const KeyLook& look) { return writeFields(look); }
};

} // namespace tessel
