/*
 * Small text helpers that work on UTF-8 and keep no state: they strip markers, replace characters
 * that would read as tags, build tag blocks and hint lists, count a part and trim spaces. Escaping
 * and wrapping are separate steps, as tagBlock puts the tag and body in unchanged.
 */
#include "TesselCore/voice/cleanup/AnswerText.h"

#include <vector>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"

namespace tessel::AnswerText {

namespace {

// A character of several scalars, such as a space with a combining mark, is no space and so ends
// the trimming.
bool isSpace(std::string_view character) {
  const std::vector<char32_t> s = scalars(character);
  return s.size() == 1 && isWhitespace(s[0]);
}

} // namespace

std::string removingMarkers(std::string_view text, std::span<const std::string_view> markers) {
  std::string out(text);
  for (std::string_view marker : markers) {
    // An empty marker would be found at every turn and erase nothing, so the loop below would
    // never end.
    if (marker.empty()) {
      continue;
    }
    std::size_t at = 0;
    while ((at = out.find(marker, at)) != std::string::npos) {
      out.erase(at, marker.size());
    }
  }
  return out;
}

std::string escapedForTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Going byte by byte is enough, since in UTF-8 these three ASCII characters never occur inside a
  // longer sequence.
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

std::string tagBlock(std::string_view tag, std::string_view body) {
  // An empty body gives no block at all, not an empty pair of tags.
  if (body.empty()) {
    return {};
  }
  std::string block = "<";
  block += tag;
  block += ">";
  block += body;
  block += "</";
  block += tag;
  block += ">\n";
  return block;
}

std::string hintList(std::span<const NameHints::Hint> hints) {
  std::string out;
  for (std::size_t i = 0; i < hints.size(); ++i) {
    // The separator goes only between hints, so two of them read a=b、c=d.
    if (i > 0) {
      out += "、";
    }
    out += hints[i].reading;
    out += "=";
    out += hints[i].word;
  }
  return out;
}

std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  // Each search starts past the last match, so overlaps are not counted: aa occurs once in aaa. An
  // empty part counts 0.
  for (std::size_t at = text.find(part); !part.empty() && at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

// The result is a view into the caller's text and lives only as long as that does; text of spaces
// alone ends up empty in the first loop.
std::string_view trimmedSpaces(std::string_view text) {
  while (!text.empty() && isSpace(firstGraphemes(text, 1))) {
    text.remove_prefix(firstGraphemes(text, 1).size());
  }
  while (!text.empty() && isSpace(lastGraphemes(text, 1))) {
    text.remove_suffix(lastGraphemes(text, 1).size());
  }
  return text;
}

} // namespace tessel::AnswerText
