/*
 * Cuts a text at a separator byte into views of the caller's memory, which must outlive the
 * returned parts.
 */
#include "TesselCore/base/SplitText.h"

namespace tessel {

std::vector<std::string_view> nonEmptyParts(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const auto cut = text.find(separator);
    // Without a further separator `cut` is npos, and the part runs to the end.
    const auto part = text.substr(0, cut);
    if (!part.empty()) {
      parts.push_back(part);
    }
    if (cut == std::string_view::npos) {
      break;
    }
    text.remove_prefix(cut + 1);
  }
  return parts;
}

} // namespace tessel
