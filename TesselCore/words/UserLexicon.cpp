/*
 * Looks up the user's words by reading, in two passes over the same entries: first equal readings,
 * then longer readings that start with the typed one. The constructor folds and filters the
 * entries and prepares the NFC forms that both passes compare. Within each pass the results follow
 * entry order, and one set of offered texts spans both passes.
 */
#include "TesselCore/words/UserLexicon.h"

#include <algorithm>
#include <unordered_set>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/KanaFold.h"
#include "TesselCore/base/Scalars.h"

namespace tessel {
namespace {

// Prefix matches need at least this many characters of reading; one character gets exact
// matches only.
constexpr std::size_t minPrefixReadingLength = 2;

} // namespace

UserLexicon::UserLexicon(const std::vector<Entry>& entries) {
  for (const auto& entry : entries) {
    auto reading = fromScalars(hiraganaScalars(entry.reading));
    if (reading.empty() || entry.text.empty()) {
      continue;
    }
    // The three vectors grow together, after the skip above, so one index names the same entry in
    // each.
    nfcReadings_.push_back(nfcKey(reading));
    nfcTexts_.push_back(nfcKey(entry.text));
    entries_.push_back({std::move(reading), entry.text});
  }
}

std::vector<ConversionCandidate> UserLexicon::candidates(std::string_view reading,
                                                         std::int64_t predictionLimit) const {
  std::vector<ConversionCandidate> result;
  if (reading.empty()) {
    return result;
  }
  std::string storage;
  // The view may point into storage, which therefore has to live as long as key.
  const std::string_view key = nfcView(reading, storage);
  const auto readingCount = graphemeCount(reading);
  const auto count = static_cast<std::int64_t>(readingCount);
  // Holds views into nfcTexts_, which stays unchanged during this const call.
  std::unordered_set<std::string_view> offeredTexts;

  // Returns whether the entry was really added; the prefix pass counts by this, the exact pass
  // ignores it.
  auto offer = [&](std::size_t index) {
    if (!offeredTexts.insert(nfcTexts_[index]).second) {
      return false;
    }
    auto& candidate =
        result.emplace_back(entries_[index].text, count, ConversionCandidate::notFromEngine);
    candidate.fullReading = entries_[index].reading;
    return true;
  };

  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (nfcReadings_[i] == key) {
      offer(i);
    }
  }
  if (readingCount < minPrefixReadingLength || predictionLimit <= 0) {
    return result;
  }
  std::int64_t predictions = 0;
  for (std::size_t i = 0; i < entries_.size() && predictions < predictionLimit; ++i) {
    const auto& stored = nfcReadings_[i];
    // The size test skips exact matches, already handled above. offer comes last because it
    // changes the result.
    if (stored.size() > key.size() && hasNfcPrefix(stored, key) && offer(i)) {
      ++predictions;
    }
  }
  return result;
}

} // namespace tessel
