#pragma once
// Set phrases of everyday and business Japanese, offered by the beginning of their reading.

#include <cstddef>
#include <string_view>
#include <vector>

#include "TesselCore/words/PhraseCompletion.h"

namespace tessel::PhraseTable {

// Most phrases offered for one reading.
inline constexpr std::size_t limit = 2;

struct Row {
  std::string_view reading;
  std::string_view text;
};

// The 57 phrases in their fixed order; the readings are hiragana in NFC and all differ.
const std::vector<Row>& rows();

// For a reading of two or more characters, the first two rows in table order whose longer
// reading starts with its clusters; a row whose reading equals it is never offered.
std::vector<PhraseCompletion> candidates(std::string_view reading);

} // namespace tessel::PhraseTable
