/*
 * Answers two fixed readings, each compared whole after NFC normalization: one with the quotation
 * pairs, the other with the list that SymbolWords keeps.
 */
#include "TesselCore/words/QuoteWords.h"

#include "TesselCore/base/Canonical.h"
#include "TesselCore/words/SymbolWords.h"

namespace tessel::QuoteWords {

std::vector<std::string> candidates(std::string_view reading) {
  std::string storage;
  const auto key = nfcView(reading, storage);
  if (key == quoteReading) {
    return {quoteList.begin(), quoteList.end()};
  }
  if (key == circleReading) {
    return SymbolWords::circledOneToTen();
  }
  return {};
}

} // namespace tessel::QuoteWords
