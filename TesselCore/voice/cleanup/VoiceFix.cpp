/*
 * Builds three user messages for the language model, each opening with the same reference blocks
 * of surrounding text, previous utterance and word list. The reference function trims the context
 * itself, so callers pass it uncut. The transcript goes in without escaping.
 */
#include "TesselCore/voice/cleanup/VoiceFix.h"

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/voice/cleanup/AnswerText.h"
#include "TesselCore/voice/cleanup/TidyPrompt.h"

namespace tessel::VoiceFix {

Context Context::trimmed() const {
  Context cut;
  cut.before = AnswerText::escapedForTags(lastGraphemes(before, beforeLimit));
  cut.after = AnswerText::escapedForTags(firstGraphemes(after, afterLimit));
  cut.previous = AnswerText::escapedForTags(lastGraphemes(previous, previousLimit));
  // The smaller of the two counts keeps the end iterator inside a list shorter than the limit.
  cut.words.assign(words.begin(),
                   words.begin() + static_cast<std::ptrdiff_t>(std::min(words.size(), wordsLimit)));
  return cut;
}

std::string reference(const Context& context) {
  const Context cut = context.trimmed();
  return AnswerText::tagBlock("前の文", cut.before) + AnswerText::tagBlock("後ろの文", cut.after) +
         AnswerText::tagBlock("直前の発話", cut.previous) +
         AnswerText::tagBlock("辞書", AnswerText::hintList(cut.words));
}

std::string editsPrompt(std::string_view heard, const Context& context,
                        const std::vector<Slot>& slots) {
  std::string near;
  for (const Slot& slot : slots) {
    if (slot.options.empty()) {
      continue;
    }
    // Tests the text so far and not the slot's index, because skipped slots would otherwise leave
    // a leading separator.
    if (!near.empty()) {
      near += "、";
    }
    near += slot.surface;
    near += "→";
    for (std::size_t i = 0; i < slot.options.size(); ++i) {
      if (i > 0) {
        near += "／";
      }
      near += slot.options[i];
    }
  }
  std::string message = reference(context) + AnswerText::tagBlock("音の近い語", near);
  message += "<聞き取り>";
  message += heard;
  message += "</聞き取り>";
  return message;
}

std::string pickPrompt(std::string_view heard, const Context& context,
                       const std::vector<Slot>& slots) {
  std::string message = reference(context);
  message += "<聞き取り>";
  message += heard;
  message += "</聞き取り>\n";
  // Slots and options count from 1, and 0 keeps the surface as heard: 橋 with options 箸 and 端 gives
  // 0=橋 1=箸 2=端. Slots without options keep their line, so the numbers follow the positions in
  // `slots`.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const Slot& slot = slots[i];
    message += "箇所" + std::to_string(i + 1) + "「" + slot.surface + "」: 0=" + slot.surface;
    for (std::size_t j = 0; j < slot.options.size(); ++j) {
      message += " " + std::to_string(j + 1) + "=" + slot.options[j];
    }
    message += "\n";
  }
  return message;
}

std::string tidyPrompt(std::string_view heard, const Context& context,
                       const std::vector<NameHints::Hint>& names) {
  // No context is passed on, since the reference already holds those blocks and they would appear
  // twice.
  return reference(context) + TidyPrompt::prompt(heard, names, std::nullopt);
}

} // namespace tessel::VoiceFix
