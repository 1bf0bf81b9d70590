#include "TesselCore/voice/cleanup/TidyPrompt.h"

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"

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

// Without leading and trailing space separators and tabs (line feeds are gone by now).
std::string trimmedSpaces(std::string_view text) {
  std::vector<char32_t> all = scalars(text);
  std::size_t from = 0;
  std::size_t to = all.size();
  while (from < to && isWhitespace(all[from])) {
    ++from;
  }
  while (to > from && isWhitespace(all[to - 1])) {
    --to;
  }
  return fromScalars(std::vector<char32_t>(all.begin() + static_cast<std::ptrdiff_t>(from),
                                           all.begin() + static_cast<std::ptrdiff_t>(to)));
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
  return Context{trimmedSpaces(escaped(lastGraphemes(before, beforeLimit))),
                 trimmedSpaces(escaped(firstGraphemes(after, afterLimit)))};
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
