#include "TesselCore/input/ContextRanker.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"

namespace tessel::ContextRanker {
namespace {

using ScoredUsage = UsageFeatures::ScoredUsage;

// Whether a candidate of the list has the text; `key` is the text's NFC form.
bool hasText(const std::vector<ConversionCandidate>& candidates, std::string_view key) {
  std::string storage;
  return std::any_of(candidates.begin(), candidates.end(),
                     [&](const ConversionCandidate& c) { return nfcView(c.text, storage) == key; });
}

// Scores a tie apart are no order by themselves, so this is no strict weak order: it serves the
// insertion walk below, never a sort.
bool beats(const ScoredUsage& a, const ScoredUsage& b) {
  const double difference = a.score - b.score;
  if (std::fabs(difference) >= tie) {
    return difference > 0;
  }
  if (a.usage.count != b.usage.count) {
    return a.usage.count > b.usage.count;
  }
  return a.usage.last > b.usage.last;
}

// The best usage scoring above the threshold: each usage, in stored order, moves toward the
// front past every usage it beats and stops at the first it does not beat.
const ScoredUsage* bestFit(const std::vector<ScoredUsage>& scored, double threshold) {
  std::vector<const ScoredUsage*> ordered;
  for (const auto& pair : scored) {
    if (!(pair.score > threshold)) {
      continue;
    }
    auto position = ordered.end();
    while (position != ordered.begin() && beats(pair, **std::prev(position))) {
      --position;
    }
    ordered.insert(position, &pair);
  }
  return ordered.empty() ? nullptr : ordered.front();
}

} // namespace

std::vector<ConversionCandidate> rank(std::vector<ConversionCandidate> candidates,
                                      std::string_view reading, std::string_view left,
                                      std::string_view right, const UsageFeatures& features,
                                      double threshold) {
  if (candidates.empty() && !features.entries().contains(nfcKey(reading))) {
    return candidates;
  }
  const auto readingCount = static_cast<std::int64_t>(graphemeCount(reading));
  const auto scored = features.scored(reading, UsageFeatures::contextKeys(left, right));

  // Learnt words the engine did not offer, highest count first.
  std::vector<const ScoredUsage*> byCount;
  for (const auto& pair : scored) {
    byCount.push_back(&pair);
  }
  std::stable_sort(byCount.begin(), byCount.end(),
                   [](const auto* a, const auto* b) { return a->usage.count > b->usage.count; });
  std::int64_t added = 0;
  for (const auto* pair : byCount) {
    if (added >= maxAdded) {
      break;
    }
    if (!hasText(candidates, nfcKey(pair->usage.text))) {
      const auto slot = std::min(candidates.size(), learntWordSlot);
      candidates.insert(
          candidates.begin() + static_cast<std::ptrdiff_t>(slot),
          ConversionCandidate(pair->usage.text, readingCount, ConversionCandidate::notFromEngine));
      ++added;
    }
  }

  // The learnt word that best fits the context goes first, when it and the first candidate both
  // cover the whole reading.
  if (const auto* best = bestFit(scored, threshold)) {
    const std::string key = nfcKey(best->usage.text);
    std::string storage;
    const auto fit = std::find_if(candidates.begin(), candidates.end(), [&](const auto& c) {
      return c.readingCount == readingCount && nfcView(c.text, storage) == key;
    });
    if (fit != candidates.end() && fit != candidates.begin() &&
        candidates.front().readingCount == readingCount) {
      std::rotate(candidates.begin(), fit, std::next(fit));
    }
  }

  // Completions of longer learnt readings, each later one right after the first candidate.
  if (readingCount >= 2 && added < maxAdded) {
    for (auto& completion : features.completions(reading, maxAdded - added)) {
      if (hasText(candidates, nfcKey(completion.usage.text))) {
        continue;
      }
      ConversionCandidate prediction(std::move(completion.usage.text), readingCount,
                                     ConversionCandidate::notFromEngine);
      prediction.isPrediction = true;
      prediction.fullReading = std::move(completion.reading);
      const auto slot = std::min(candidates.size(), completionSlot);
      candidates.insert(candidates.begin() + static_cast<std::ptrdiff_t>(slot),
                        std::move(prediction));
    }
  }
  return candidates;
}

} // namespace tessel::ContextRanker
