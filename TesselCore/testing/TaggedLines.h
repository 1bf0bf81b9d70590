#pragma once
// Reading the examples of a prompt's instruction text in tests: the text cut at a separator, and
// what an opening and a closing tag wrap on a line.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tessel::test {

// The parts of the text between separators, empty parts kept: "a\n\nb" cut at "\n" gives "a",
// "" and "b".
inline std::vector<std::string> split(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, from)) {
    parts.emplace_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  parts.emplace_back(text.substr(from));
  return parts;
}

// The text between an opening and a closing tag that wrap the whole line; a line they do not
// wrap fails the test and gives nothing.
inline std::string between(std::string_view line, std::string_view open, std::string_view close) {
  if (!line.starts_with(open) || !line.ends_with(close) ||
      line.size() < open.size() + close.size()) {
    ADD_FAILURE() << "not a tagged line: " << line;
    return {};
  }
  return std::string(line.substr(open.size(), line.size() - open.size() - close.size()));
}

} // namespace tessel::test
