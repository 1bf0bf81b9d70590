#pragma once
// The built-in palettes that palette looks name by id: twelve colours each, one per colour role
// of the keyboard. Palettes are never stored; themes and designs refer to them by id.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/look/LookRGB.h"

namespace tessel {

struct Palette {
  std::string id;   // the stable key that themes store
  std::string name; // Japanese display name
  LookRGB board;    // the keyboard's background
  LookRGB key;      // fill of the character keys
  LookRGB keyText;
  LookRGB function; // fill of the function keys
  LookRGB functionText;
  LookRGB enter; // fill of the return key
  LookRGB enterText;
  LookRGB space; // fill of the space key
  LookRGB spaceText;
  LookRGB delete_; // fill of the delete key (`delete` is a C++ keyword)
  LookRGB deleteText;
  LookRGB card; // the palette's card colour; carried along, not drawn by the palette look

  // Below this luminance of the board a palette counts as dark.
  static constexpr double darkBoardLuminance = 0.45;

  // The 24 built-in palettes, in catalogue order.
  static const std::vector<Palette>& all();
  // The palette with exactly that id (no trimming, no case folding); absent when the id is
  // absent or no palette has it.
  static std::optional<Palette> named(std::optional<std::string_view> id);
  // The palette "ame" (a light board), which a palette look that names no known palette falls
  // back to.
  static const Palette& fallback();
  // The palette "hoshizora" (a dark board).
  static const Palette& darkFallback();

  // Whether the board's luminance is below darkBoardLuminance.
  bool isDarkBoard() const;

  bool operator==(const Palette&) const = default;
};

} // namespace tessel
