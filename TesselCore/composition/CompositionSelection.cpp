// CompositionManager: stepping the selection, the focused clause with its own conversion, and
// what the candidate bar shows and does when tapped.

#include "TesselCore/composition/CompositionManager.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/composition/CompositionInternal.h"
#include "TesselCore/words/AlnumWords.h"

namespace tessel {

using detail::clusterCount;
using detail::holdsText;
using detail::localCandidate;

// MARK: selection

void CompositionManager::selectNext() {
  auto keepAlive = shared_from_this();
  if (focusLength_) {
    if (focusCandidates_.empty()) {
      return;
    }
    const auto count = static_cast<std::int64_t>(focusCandidates_.size());
    // No selection counts as -1, so the first step lands on 0. With three candidates, index 2 goes
    // to (2 + 1) % 3 = 0.
    const std::int64_t current = focusIndex_.value_or(-1);
    focusIndex_ = (std::clamp<std::int64_t>(current, -1, count - 1) + 1) % count;
    updateMarkedText();
    return;
  }
  if (reading_.empty()) {
    return;
  }
  if (candidatesReading_ != reading_) {
    // The candidates for this reading have not come yet, so the step is only counted. While the
    // count is above zero, the model's pick and completions are refused.
    ++pendingSelects_;
    return;
  }
  if (candidates_.empty()) {
    return;
  }
  // Predictions are stepped over unless the list holds nothing else. The entries are indices into
  // candidates_, so the selection matches the bar: with a, p, b and p a prediction, the steps go
  // 0, 2, 0.
  std::vector<std::int64_t> steppable;
  for (std::size_t index = 0; index < candidates_.size(); ++index) {
    if (!candidates_[index].isPrediction) {
      steppable.push_back(static_cast<std::int64_t>(index));
    }
  }
  if (steppable.empty()) {
    for (std::size_t index = 0; index < candidates_.size(); ++index) {
      steppable.push_back(static_cast<std::int64_t>(index));
    }
  }
  auto at = selectedIndex_ ? std::find(steppable.begin(), steppable.end(), *selectedIndex_)
                           : steppable.end();
  // No selection, or one that is not steppable, starts at the first entry.
  if (at == steppable.end()) {
    selectedIndex_ = steppable.front();
  } else {
    ++at;
    selectedIndex_ = at == steppable.end() ? steppable.front() : *at;
  }
  updateMarkedText();
}

// MARK: focus

void CompositionManager::moveBoundary(std::int64_t delta) {
  const auto length = clusterCount(reading_);
  // A clause can be split off only from two or more characters, and a purely alphanumeric reading
  // has no clauses to convert.
  if (length < 2 || !AlnumWords::hasNonAlnum(reading_)) {
    return;
  }
  // The first press takes the length of the first engine candidate that covers less than the
  // reading, whatever the direction. Only without one does delta decide: for four characters, -1
  // focuses three and 1 focuses four.
  if (!focusLength_) {
    if (candidatesReading_ == reading_) {
      for (const ConversionCandidate& candidate : candidates_) {
        if (candidate.engineIndex >= 0 && candidate.readingCount < length) {
          setFocus(candidate.readingCount);
          return;
        }
      }
    }
    setFocus(delta < 0 ? length - 1 : length);
    return;
  }
  // With length 5 and current 3, a step of 10 exceeds the 2 that remain and gives 5; a step of -7
  // gives -4, which is clamped to 1.
  const std::int64_t current = *focusLength_;
  // Saturating: a host's huge step must not overflow (current is at least 1, so a negative
  // step cannot).
  const std::int64_t target = std::clamp<std::int64_t>(
      delta < 0 || delta <= length - current ? current + delta : length, 1, length);
  if (target != current) {
    setFocus(target);
  }
}

void CompositionManager::setFocus(std::int64_t length) {
  // Setting the length already in focus changes nothing, so its candidates stay and the provider
  // is not asked again.
  if (reading_.empty() || length < 1 || length > clusterCount(reading_) || focusLength_ == length) {
    return;
  }
  auto keepAlive = shared_from_this();
  selectedIndex_.reset();
  focusLength_ = length;
  focusCandidates_.clear();
  focusIndex_.reset();
  // Raising the generation makes answers for an earlier focus stale, even one of the same length.
  const std::int64_t stamp = ++focusGeneration_;
  // Cut off before updateMarkedText, since onChange may alter the reading.
  const std::string head(firstGraphemes(reading_, static_cast<std::size_t>(length)));
  updateMarkedText();
  // onChange may have moved on; ask only for the focus this call set.
  if (focusGeneration_ != stamp) {
    return;
  }
  std::weak_ptr<CompositionManager> weakSelf = weak_from_this();
  provider_->convert(head, [weakSelf, stamp, length, head](std::vector<ConversionCandidate> list) {
    if (auto self = weakSelf.lock()) {
      self->receiveFocusConversion(std::move(list), stamp, length, head);
    }
  });
}

void CompositionManager::receiveFocusConversion(std::vector<ConversionCandidate> engineList,
                                                std::int64_t stamp, std::int64_t length,
                                                std::string head) {
  // Refuses an answer for an earlier focus or another length, and a second answer to the same
  // request, which would throw away a selection made meanwhile.
  if (focusGeneration_ != stamp || focusLength_ != length || stamp == answeredFocusGeneration_) {
    return;
  }
  answeredFocusGeneration_ = stamp;
  auto keepAlive = shared_from_this();
  std::vector<ConversionCandidate> list;
  for (ConversionCandidate& candidate : sources.lexicon.candidates(head, lexiconPredictionLimit)) {
    // Only candidates that cover exactly the focused clause are kept. The lexicon's come first,
    // and an engine candidate is added if its text is not among them.
    if (candidate.readingCount == length) {
      list.push_back(std::move(candidate));
    }
  }
  const std::size_t lexicalCount = list.size();
  for (ConversionCandidate& candidate : engineList) {
    if (candidate.readingCount != length || candidate.isPrediction) {
      continue;
    }
    // The span is taken anew on each pass, because push_back may have moved the list's storage.
    if (!holdsText(std::span(list).first(lexicalCount), candidate.text)) {
      list.push_back(std::move(candidate));
    }
  }
  list = sources.learned.apply(std::move(list), head);
  // The clause's own kana stands in when nothing was found, so an answered focus has a candidate
  // to show and commit.
  if (list.empty()) {
    list.push_back(localCandidate(head, length));
  }
  focusCandidates_ = std::move(list);
  focusIndex_ = 0;
  updateMarkedText();
}

void CompositionManager::clearFocus() {
  if (!focusLength_) {
    return;
  }
  auto keepAlive = shared_from_this();
  // Back to the whole reading: its candidates are asked for again if they belong to another
  // reading, otherwise only the marked text needs redrawing.
  dropFocus();
  if (candidatesReading_ != reading_) {
    refreshCandidates();
  } else {
    updateMarkedText();
  }
}

// MARK: bar

std::vector<std::string> CompositionManager::barWords() const {
  // An empty result while composing can mean that the candidates are still on their way;
  // barIsCurrent tells the two apart.
  if (reading_.empty()) {
    return predictions_;
  }
  std::vector<std::string> texts;
  if (focusLength_) {
    for (const ConversionCandidate& candidate : focusCandidates_) {
      texts.push_back(candidate.text);
    }
  } else if (candidatesReading_ == reading_) {
    for (const ConversionCandidate& candidate : candidates_) {
      texts.push_back(candidate.text);
    }
  }
  return texts;
}

bool CompositionManager::barIsCurrent() const {
  if (reading_.empty()) {
    return true;
  }
  if (focusLength_) {
    // receiveFocusConversion leaves at least one candidate, so an empty list means the answer is
    // still awaited.
    return !focusCandidates_.empty();
  }
  return candidatesReading_ == reading_;
}

std::optional<std::int64_t> CompositionManager::barSelected() const {
  if (reading_.empty()) {
    return std::nullopt;
  }
  return focusLength_ ? focusIndex_ : selectedIndex_;
}

void CompositionManager::selectBar(std::int64_t index) {
  if (index < 0) {
    return;
  }
  const auto at = static_cast<std::size_t>(index);
  if (reading_.empty()) {
    if (at < predictions_.size()) {
      insertPrediction(std::string(predictions_[at]));
    }
    return;
  }
  if (!focusLength_) {
    if (at < candidates_.size()) {
      // Passes a copy, so the commit does not work on an element of a list it may change.
      commit(ConversionCandidate(candidates_[at]));
    }
    return;
  }
  // Only a candidate covering the whole focused clause is committed; any other tap is ignored.
  if (at < focusCandidates_.size() && focusCandidates_[at].readingCount == *focusLength_) {
    auto keepAlive = shared_from_this();
    commitCandidate(ConversionCandidate(focusCandidates_[at]));
  }
}

} // namespace tessel
