/*
 * Reads a field's length, caret and first selection as four separate queries through the gate, so
 * the time bound applies to each call and not to their sum.
 */
#include "Quillon/platform/linux/AtspiFieldSnapshot.h"

#include <algorithm>
#include <utility>

#include "Quillon/platform/linux/AtspiGate.h"

namespace quillon::atspi {

std::optional<int> characterCountOf(AtspiText* text) {
  Error error;
  const int count = atspi_text_get_character_count(text, error.out());
  // A negative count is treated like a reported error.
  return error || count < 0 ? std::nullopt : std::optional<int>(count);
}

std::optional<FieldSnapshot> readFieldSnapshot(Gate& gate, const Element& element,
                                               AtspiText* text) {
  const auto count = gate.ask(element, [&] { return characterCountOf(text); });
  const auto caret = gate.ask(element, [&] {
    Error error;
    const int answer = atspi_text_get_caret_offset(text, error.out());
    return error || answer < 0 ? std::nullopt : std::optional<int>(answer);
  });
  const auto selections = gate.ask(element, [&] {
    Error error;
    const int answer = atspi_text_get_n_selections(text, error.out());
    // An error here counts as zero selections, so the next query returns before calling the
    // application.
    return error ? 0 : answer;
  });
  const auto selection = gate.ask(element, [&]() -> std::optional<std::pair<int, int>> {
    if (selections.value_or(0) <= 0) {
      return std::nullopt;
    }
    Error error;
    AtspiRange* range = atspi_text_get_selection(text, 0, error.out());
    std::optional<std::pair<int, int>> selected;
    // Equal ends mean nothing is selected.
    if (!error && range != nullptr && range->start_offset != range->end_offset) {
      // Orders the ends, so 9 and 4 become (4, 9). std::minmax returns references into the range,
      // and this assignment copies the numbers, so it must come before g_free.
      selected = std::minmax(range->start_offset, range->end_offset);
    }
    g_free(range);
    return selected;
  });
  if (!count || !caret || !selections || !selection) {
    return std::nullopt;
  }
  return FieldSnapshot{*count, *caret, *selection};
}

} // namespace quillon::atspi
