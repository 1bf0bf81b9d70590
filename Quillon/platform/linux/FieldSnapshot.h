#pragma once
// What a text field showed of its length, caret and selection at one moment, and where a text
// put in then goes. Pure: the accessibility adapters read it (AtspiFieldSnapshot).

#include <optional>
#include <utility>

namespace quillon {

// Offsets in the field's toolkit's units; absent members could not be read.
struct FieldSnapshot {
  std::optional<int> characterCount;
  std::optional<int> caret;
  std::optional<std::pair<int, int>> selection;
};

// The range a text put in now replaces, whether inserted or typed: the selection, else the
// caret; absent without either.
std::optional<std::pair<int, int>> replacedRange(const FieldSnapshot& field);

} // namespace quillon
