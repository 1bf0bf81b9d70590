/*
 * Answers from its arguments alone; the timing tests come first, so the field is built only when
 * they pass.
 */
#include "TesselCore/voice/SentRestoreCheck.h"

#include <string>

#include "TesselCore/base/Canonical.h"

namespace tessel::SentRestoreCheck {

bool sentAndRestored(std::string_view marked, std::optional<std::string_view> before,
                     std::optional<std::string_view> after, double sinceReMark, double sinceOwnEdit,
                     double window, double echo) {
  // Negated comparisons also reject NaN, for which both `<` and `>` are false.
  if (marked.empty() || !(sinceReMark < window) || !(sinceOwnEdit > echo)) {
    return false;
  }
  std::string field(before.value_or(""));
  field.append(after.value_or(""));
  return canonicallyEqual(field, marked);
}

} // namespace tessel::SentRestoreCheck
