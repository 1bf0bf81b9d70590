/*
 * Looks up bracket pairs in the fixed tables of the header, for offering them and for placing the
 * caret inside a committed one. Both functions normalise their argument first and then compare it
 * with the table as it stands.
 */
#include "TesselCore/words/BracketPairs.h"

#include <algorithm>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Utf16.h"

namespace tessel::BracketPairs {

std::vector<std::string> candidates(std::string_view reading) {
  std::string storage;
  // The key may be a view into storage, which therefore has to outlive it.
  const auto key = nfcView(reading, storage);
  if (key == kakkoReading) {
    return {kakkoList.begin(), kakkoList.end()};
  }
  std::vector<std::string> opened;
  if (graphemeCount(key) != 1) {
    return opened;
  }
  for (const auto pair : pairs) {
    const auto halves = graphemes(pair);
    // Equal halves are left out because a quote mark does not tell opening from closing.
    if (halves.size() == 2 && halves[0] == key && halves[1] != halves[0]) {
      opened.emplace_back(pair);
    }
  }
  std::sort(opened.begin(), opened.end());
  return opened;
}

std::optional<std::size_t> cursorBack(std::string_view text) {
  std::string storage;
  const auto key = nfcView(text, storage);
  const auto pair = std::find(pairs.begin(), pairs.end(), key);
  if (pair == pairs.end()) {
    return std::nullopt;
  }
  // Measures the closing half in UTF-16 units, not in UTF-8 bytes.
  return utf16Length(lastGraphemes(*pair, 1));
}

} // namespace tessel::BracketPairs
