#pragma once
// The built-in palettes that palette looks name by id. Palettes are never stored; themes and
// designs refer to them by id.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

struct Palette {
  std::string id;   // the stable key that themes store
  std::string name; // Japanese display name

  // The 24 built-in palettes, in catalogue order.
  static const std::vector<Palette>& all();
  // The palette with exactly that id (no trimming, no case folding); absent when none has it.
  static std::optional<Palette> named(std::string_view id);
  // The palette "ame", which a palette look that names no known palette falls back to.
  static const Palette& fallback();

  bool operator==(const Palette&) const = default;
};

} // namespace tessel
