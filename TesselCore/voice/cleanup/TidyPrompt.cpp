/*
 * Builds the tidy pass's user message from tagged blocks, with the transcript last. Context is cut
 * and escaped on the way in, while names and transcript are not escaped here.
 */
#include "TesselCore/voice/cleanup/TidyPrompt.h"

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/voice/cleanup/AnswerText.h"

namespace tessel::TidyPrompt {

// Cutting comes first, so the limits count raw characters, and trimming an edge space can leave
// fewer.
Context Context::trimmed() const {
  return Context{std::string(AnswerText::trimmedSpaces(
                     AnswerText::escapedForTags(lastGraphemes(before, beforeLimit)))),
                 std::string(AnswerText::trimmedSpaces(
                     AnswerText::escapedForTags(firstGraphemes(after, afterLimit))))};
}

std::string prompt(std::string_view heard, std::span<const NameHints::Hint> names,
                   const std::optional<Context>& context) {
  std::string message = AnswerText::tagBlock("名前の候補", AnswerText::hintList(names));
  if (context) {
    const Context cut = context->trimmed();
    message += AnswerText::tagBlock("前の文", cut.before);
    message += AnswerText::tagBlock("後ろの文", cut.after);
  }
  message += "<聞き取り>";
  message += heard;
  message += "</聞き取り>";
  return message;
}

} // namespace tessel::TidyPrompt
