#include "TesselCore/voice/cleanup/TidyPrompt.h"

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/voice/cleanup/AnswerText.h"

namespace tessel::TidyPrompt {

namespace {

// Keeps field text from opening or closing a tag of the message.
std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<') {
      out += "＜";
    } else if (c == '>') {
      out += "＞";
    } else if (c == '\n') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

void appendBlock(std::string& message, std::string_view tag, std::string_view text) {
  if (text.empty()) {
    return;
  }
  message += "<";
  message += tag;
  message += ">";
  message += text;
  message += "</";
  message += tag;
  message += ">\n";
}

} // namespace

Context Context::trimmed() const {
  return Context{
      std::string(AnswerText::trimmedSpaces(escaped(lastGraphemes(before, beforeLimit)))),
      std::string(AnswerText::trimmedSpaces(escaped(firstGraphemes(after, afterLimit))))};
}

std::string prompt(std::string_view heard, std::span<const NameHints::Hint> names,
                   const std::optional<Context>& context) {
  std::string message;
  if (!names.empty()) {
    message += "<名前の候補>";
    bool first = true;
    for (const NameHints::Hint& hint : names) {
      if (!first) {
        message += "、";
      }
      first = false;
      message += hint.reading;
      message += "=";
      message += hint.word;
    }
    message += "</名前の候補>\n";
  }
  if (context) {
    const Context cut = context->trimmed();
    appendBlock(message, "前の文", cut.before);
    appendBlock(message, "後ろの文", cut.after);
  }
  message += "<聞き取り>";
  message += heard;
  message += "</聞き取り>";
  return message;
}

} // namespace tessel::TidyPrompt
