#pragma once
// The user's own words for conversion: readings with the texts they should become, put first
// among the candidates each time a candidate list is built. No file, no learning, no index.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/input/ConversionCandidate.h"

namespace tessel {

class UserLexicon {
public:
  struct Entry {
    std::string reading;
    std::string text;

    bool operator==(const Entry&) const = default;
  };

  // An empty lexicon.
  UserLexicon() = default;

  // Keeps the entries in order, each reading with its katakana folded to hiragana (nothing
  // else changes), and drops those whose folded reading or text is empty. Repeats stay.
  explicit UserLexicon(const std::vector<Entry>& entries);

  // The kept entries, in the order given.
  const std::vector<Entry>& entries() const { return entries_; }

  // The entries whose reading is canonically equal to `reading`, then, for a reading of two or
  // more characters, at most `predictionLimit` entries whose longer reading starts with its
  // clusters; a text already offered is not offered again. Each covers the whole reading
  // (readingCount is its character count), comes from no engine list and carries the entry's
  // reading as its full reading. The reading is compared as given (not folded); a negative
  // limit counts as 0.
  std::vector<ConversionCandidate> candidates(std::string_view reading,
                                              std::int64_t predictionLimit) const;

private:
  std::vector<Entry> entries_;
  // NFC forms of each kept entry's reading and text, made once: the lookups run on every
  // keystroke and compare against these.
  std::vector<std::string> nfcReadings_;
  std::vector<std::string> nfcTexts_;
};

} // namespace tessel
