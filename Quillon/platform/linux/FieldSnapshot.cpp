/*
 * Picks the range that new text replaces: the selection, else an empty range at the caret.
 */
#include "Quillon/platform/linux/FieldSnapshot.h"

namespace quillon {

std::optional<std::pair<int, int>> replacedRange(const FieldSnapshot& field) {
  if (field.selection) {
    return field.selection;
  }
  if (field.caret) {
    return std::pair{*field.caret, *field.caret};
  }
  return std::nullopt;
}

} // namespace quillon
