#pragma once
// The skin tone the user chose for each emoji that has tones, stored as JSON bytes in a
// preference suite that the keyboard and its host app share.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/PreferenceSuite.h"

namespace tessel {

struct EmojiTones {
  // The preference key of the record's JSON bytes.
  static constexpr std::string_view key = "tessel.emojiTones";

  // The form to show for an emoji of a category list: the chosen toned form while it is still
  // one of the emoji's tone variants, else the emoji itself.
  std::string apply(std::string_view emoji) const;
  // Keeps the form picked for the base when it is one of the base's toned forms; anything else
  // (the base itself included) clears the choice.
  void choose(std::string_view picked, std::string_view base);

  // The stored record; empty without a suite, without data or when it does not decode.
  static EmojiTones load(const PreferenceSuite* suite);
  // Stores the record; false when there is no suite or it could not be stored.
  bool save(PreferenceSuite* suite) const;

  bool operator==(const EmojiTones&) const = default;

  // Reads and writes the private choices.
  friend struct JsonValue<EmojiTones>;

private:
  // Base emoji without U+FE0F to the toned form chosen for it.
  std::map<std::string, std::string, std::less<>> chosen;
};

// JSON: {"chosen": {base: toned form}}, required.
template <> struct JsonValue<EmojiTones> {
  static std::optional<EmojiTones> read(const Json& json);
  static Json write(const EmojiTones& tones);
};

} // namespace tessel
