/*
 * Merges candidates, phrases and emoji into one list, and flags the candidate that stands for a
 * clause. arrange() sorts by the isClause flag that marking() sets, so a list has to be marked
 * before it is arranged for its clause to move up behind the phrases.
 */
#include "TesselCore/words/SuggestionArranger.h"

#include <string>
#include <unordered_set>

#include "TesselCore/base/Canonical.h"

namespace tessel::SuggestionArranger {

std::vector<ConversionCandidate> arrange(const std::vector<ConversionCandidate>& candidates,
                                         const std::vector<ConversionCandidate>& phrases,
                                         const std::vector<ConversionCandidate>& emoji) {
  // Emoji are inserted at the end without a check for repeats, so a candidate with the same text
  // has to be left out beforehand or it would show twice.
  std::unordered_set<std::string> emojiTexts;
  for (const auto& candidate : emoji) {
    emojiTexts.insert(nfcKey(candidate.text));
  }
  // These point into the caller's list, which stays unchanged during the call; candidates are
  // copied only when added.
  std::vector<const ConversionCandidate*> clauses;
  std::vector<const ConversionCandidate*> others;
  for (const auto& candidate : candidates) {
    if (emojiTexts.contains(nfcKey(candidate.text))) {
      continue;
    }
    (candidate.isClause ? clauses : others).push_back(&candidate);
  }

  std::vector<ConversionCandidate> arranged;
  arranged.reserve(candidates.size() + phrases.size() + emoji.size());
  std::unordered_set<std::string> seen;
  // The first text added wins, so the order of the calls below decides which of two equal texts
  // survives.
  const auto add = [&](const ConversionCandidate& candidate) {
    if (seen.insert(nfcKey(candidate.text)).second) {
      arranged.push_back(candidate);
    }
  };
  // There may be no such candidate, when the list is empty or holds only clauses and emoji texts;
  // the phrases then come first.
  if (!others.empty()) {
    add(*others.front());
  }
  for (const auto& phrase : phrases) {
    add(phrase);
  }
  for (const auto* clause : clauses) {
    add(*clause);
  }
  for (std::size_t i = 1; i < others.size(); ++i) {
    add(*others[i]);
  }

  // One entry puts the emoji at the end; with exactly two, position 2 is the end as well.
  const auto at = arranged.size() < emojiPosition
                      ? arranged.end()
                      : arranged.begin() + static_cast<std::ptrdiff_t>(emojiPosition);
  arranged.insert(at, emoji.begin(), emoji.end());
  return arranged;
}

std::vector<ConversionCandidate> marking(const std::optional<ClauseSplitter::Clause>& clause,
                                         std::vector<ConversionCandidate> candidates) {
  if (!clause) {
    return candidates;
  }
  for (auto& candidate : candidates) {
    if (candidate.readingCount == clause->readingCount &&
        canonicallyEqual(candidate.text, clause->text)) {
      // Returning at once leaves later equal candidates unmarked.
      candidate.isClause = true;
      return candidates;
    }
  }
  auto& added = candidates.emplace_back(clause->text, clause->readingCount,
                                        ConversionCandidate::notFromEngine);
  added.isClause = true;
  return candidates;
}

} // namespace tessel::SuggestionArranger
