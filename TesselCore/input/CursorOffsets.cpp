#include "TesselCore/input/CursorOffsets.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Utf16.h"

namespace tessel::CursorOffsets {
namespace {

constexpr std::string_view lineBreak = "\n";

std::int64_t utf16Units(std::string_view text) {
  return static_cast<std::int64_t>(utf16Length(text));
}

} // namespace

std::int64_t horizontal(int chars, std::optional<std::string_view> before,
                        std::optional<std::string_view> after) {
  if (chars == 0) {
    return 0;
  }
  // In 64 bits, so that the most negative step has a size too.
  const std::int64_t wanted = std::abs(static_cast<std::int64_t>(chars));
  const std::string_view side = chars < 0 ? before.value_or("") : after.value_or("");
  const auto available = static_cast<std::int64_t>(graphemeCount(side));
  const auto taken = std::min(wanted, available);
  const auto passed = chars < 0 ? lastGraphemes(side, static_cast<std::size_t>(taken))
                                : firstGraphemes(side, static_cast<std::size_t>(taken));
  const std::int64_t units = utf16Units(passed) + (wanted - taken);
  return chars < 0 ? -units : units;
}

std::optional<std::int64_t> vertical(int lines, std::optional<std::string_view> before,
                                     std::optional<std::string_view> after) {
  if (lines == 0) {
    return 0;
  }
  // The characters of both sides, kept apart so the caret stays on a character boundary.
  std::vector<std::string_view> characters = graphemes(before.value_or(""));
  const std::size_t caret = characters.size();
  const auto afterCharacters = graphemes(after.value_or(""));
  characters.insert(characters.end(), afterCharacters.begin(), afterCharacters.end());

  const auto isBreak = [&](std::size_t index) { return characters[index] == lineBreak; };
  // Start of the line holding the position: just after the nearest break before it.
  const auto lineStart = [&](std::size_t position) {
    while (position > 0 && !isBreak(position - 1)) {
      --position;
    }
    return position;
  };
  // End of the line holding the position: the next break, or the end of the text.
  const auto lineEnd = [&](std::size_t position) {
    while (position < characters.size() && !isBreak(position)) {
      ++position;
    }
    return position;
  };

  const std::size_t column = caret - lineStart(caret);
  std::size_t position = caret;
  const std::int64_t moves = std::abs(static_cast<std::int64_t>(lines));
  for (std::int64_t move = 0; move < moves; ++move) {
    if (lines < 0) {
      const std::size_t start = lineStart(position);
      if (start == 0) {
        return std::nullopt; // no line above
      }
      const std::size_t previousEnd = start - 1;
      const std::size_t previousStart = lineStart(previousEnd);
      position = previousStart + std::min(column, previousEnd - previousStart);
    } else {
      const std::size_t end = lineEnd(position);
      if (end == characters.size()) {
        return std::nullopt; // no line below
      }
      const std::size_t nextStart = end + 1;
      position = nextStart + std::min(column, lineEnd(nextStart) - nextStart);
    }
  }

  const std::size_t from = std::min(caret, position);
  const std::size_t to = std::max(caret, position);
  std::int64_t units = 0;
  for (std::size_t index = from; index < to; ++index) {
    units += utf16Units(characters[index]);
  }
  return position < caret ? -units : units;
}

} // namespace tessel::CursorOffsets
