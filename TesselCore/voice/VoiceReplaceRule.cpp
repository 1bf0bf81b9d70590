/*
 * Tests the recorded insertion, the document and both texts before the cursor in one stateless
 * expression that stops at the first condition not met.
 */
#include "TesselCore/voice/VoiceReplaceRule.h"

#include "TesselCore/base/Canonical.h"

namespace tessel::VoiceReplaceRule {

bool allowed(std::string_view flushed, std::optional<std::string_view> inserted,
             std::optional<std::string_view> insertedDocument,
             std::optional<std::string_view> document, std::optional<std::string_view> before,
             std::string_view own) {
  // The emptiness test matters because an empty text is a suffix of any text; an absent `before`
  // reads as empty, which no flushed text can end.
  return !flushed.empty() && inserted && canonicallyEqual(*inserted, flushed) && insertedDocument &&
         document && canonicallyEqual(*document, *insertedDocument) &&
         hasSuffix(before.value_or(""), flushed) && hasSuffix(own, flushed);
}

} // namespace tessel::VoiceReplaceRule
