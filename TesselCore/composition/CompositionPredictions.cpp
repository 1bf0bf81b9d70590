// CompositionManager: the predictions offered after a committed word, and the language model's
// additions to the predictions and to the candidate list.

#include "TesselCore/composition/CompositionManager.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/composition/CompositionInternal.h"
#include "TesselCore/words/EmojiWords.h"

namespace tessel {

using detail::callHook;
using detail::clampedCount;
using detail::clusterCount;
using detail::localCandidate;

namespace {

// The texts without repeats (and, when asked, without empty ones); the first occurrence stays.
std::vector<std::string> distinctTexts(std::vector<std::string> texts, bool dropEmpty) {
  std::vector<std::string> kept;
  std::set<std::string> seen;
  for (std::string& text : texts) {
    // The empty test comes first, so a dropped empty text never enters seen. Texts are compared by
    // nfcKey, taken before the move below empties the string, while the kept text keeps its own
    // spelling.
    if ((!dropEmpty || !text.empty()) && seen.insert(nfcKey(text)).second) {
      kept.push_back(std::move(text));
    }
  }
  return kept;
}

} // namespace

// MARK: predictions

void CompositionManager::refillPredictions(std::vector<std::string> list) {
  // The revision, the model's marks and the own count stay as they are, so model texts asked for
  // under the current revision are still accepted after the provider's answer has been merged.
  predictions_ = std::move(list);
}

// Starts a new list. The raised revision makes applyAIPredictions refuse texts that were asked for
// under the earlier one. A caller whose list has own entries must set ownPredictionCount_
// afterwards, since it is zeroed here.
void CompositionManager::replacePredictions(std::vector<std::string> list) {
  predictions_ = std::move(list);
  ++predictionRevision_;
  aiPredictions_.clear();
  ownPredictionCount_ = 0;
}

// Shows what is at hand at once, the memory's next words and then emoji, and asks the provider for
// more; receivePredictions merges the answer behind these.
void CompositionManager::requestPredictions(const ConversionCandidate& after,
                                            const std::string& forReading) {
  // The stamp is compared after the emoji hook and again when the answer arrives; once generation_
  // has moved on, the work for this word is dropped.
  const std::int64_t stamp = generation_;
  std::vector<std::string> own = sources.memory.next(after.text);
  if (!EmojiWords::isEmoji(after.text)) {
    for (std::string& emoji : emojiSuggestions(forReading)) {
      own.push_back(std::move(emoji));
    }
  }
  // The emoji hook may have typed on: the new reading's own refresh stands, and predictions of
  // the committed word no longer belong.
  if (stamp != generation_ || !reading_.empty()) {
    return;
  }
  const auto ownCount = static_cast<std::int64_t>(own.size());
  replacePredictions(own);
  ownPredictionCount_ = ownCount;
  // The callback holds the manager weakly, so a provider that keeps it does not keep the manager
  // alive, and an answer after its end does nothing.
  std::weak_ptr<CompositionManager> weakSelf = weak_from_this();
  provider_->predictions(after, [weakSelf, stamp, own](std::vector<std::string> texts) {
    if (auto self = weakSelf.lock()) {
      self->receivePredictions(std::move(texts), stamp, own);
    }
  });
  // The answer may have come inside the call; onChange reports whatever stands now.
  changed();
}

// Rebuilds the list as own entries, then the model's texts still shown, then the provider's texts
// without emoji. With own a, b, a shown list a, b, m where m is the model's, and the answer b, c,
// the result is a, b, m, c.
void CompositionManager::receivePredictions(std::vector<std::string> texts, std::int64_t stamp,
                                            const std::vector<std::string>& own) {
  if (stamp != generation_ || !reading_.empty()) {
    return;
  }
  // Holds the object until the return, in case a callback run by changed() lets go of the last
  // other owner.
  auto keepAlive = shared_from_this();
  std::vector<std::string> merged = own;
  for (const std::string& text : predictions_) {
    if (aiPredictions_.contains(text)) {
      merged.push_back(text);
    }
  }
  for (std::string& text : texts) {
    if (!EmojiWords::isEmoji(text)) {
      merged.push_back(std::move(text));
    }
  }
  refillPredictions(distinctTexts(std::move(merged), false));
  changed();
}

void CompositionManager::insertPrediction(std::string_view text) {
  if (!reading_.empty()) {
    return;
  }
  auto keepAlive = shared_from_this();
  // The view may point into predictions_, which is replaced below, so the text is copied first.
  const std::string inserted(text);
  std::string left;
  if (usage) {
    // Read before the insert; afterwards the context would already end with the prediction itself.
    if (auto sink = sink_.lock()) {
      left = sink->contextBefore().value_or("");
    }
  }
  if (auto sink = sink_.lock()) {
    sink->insert(inserted);
  }
  // The event names the word committed before this one, so it must be recorded before
  // lastCommitted_ moves on below.
  if (lastCommitted_) {
    recordTypingEvent(std::string(TypingEvent::predictionMark) + *lastCommitted_, inserted, left,
                      {}, TypingEvent::Source::typed);
  }
  replacePredictions({});
  if (remembers) {
    // The pair is recorded under the preceding word, then the inserted text takes that word's
    // place. After a is committed, inserting b and then c records a with b and b with c.
    if (lastCommitted_) {
      sources.memory.record("", inserted, lastCommitted_, clock_());
    }
    lastCommitted_ = inserted;
    callHook(hooks.onLearn);
  }
  changed();
}

void CompositionManager::clearPredictions() {
  // An empty list returns early, so the revision stays and onChange is not run for nothing;
  // InputEngine calls this without looking whether predictions are shown.
  if (predictions_.empty()) {
    return;
  }
  auto keepAlive = shared_from_this();
  replacePredictions({});
  changed();
}

// MARK: the model's suggestions

std::set<std::string> CompositionManager::barAIWords() const {
  // The marks are checked against the words now in the bar, so a mark whose word has gone yields
  // nothing.
  std::set<std::string> words;
  if (reading_.empty()) {
    for (const std::string& text : predictions_) {
      if (aiPredictions_.contains(text)) {
        words.insert(text);
      }
    }
    return words;
  }
  // With a focus the bar shows the clause's own candidates, and candidates of another reading are
  // not shown, so neither can carry marks.
  if (focusLength_ || candidatesReading_ != reading_) {
    return words;
  }
  if (aiPick_ && aiPick_->first == reading_ && !candidates_.empty() &&
      candidates_.front().text == aiPick_->second) {
    words.insert(aiPick_->second);
  }
  if (aiCompletions_ && aiCompletions_->first == reading_) {
    for (const ConversionCandidate& candidate : candidates_) {
      if (aiCompletions_->second.contains(candidate.text)) {
        words.insert(candidate.text);
      }
    }
  }
  return words;
}

// Acts only if the list is still exactly the one the model saw, text by text, and the user has not
// begun to select, focus or commit. Otherwise it returns false and changes nothing.
bool CompositionManager::applyAIPick(std::string_view pick, std::string_view forReading,
                                     const std::vector<std::string>& texts) {
  if (reading_.empty() || reading_ != forReading || focusLength_ || selectedIndex_ ||
      pendingSelects_ > 0 || pendingCommit_ || candidatesReading_ != reading_ ||
      candidates_.size() != texts.size()) {
    return false;
  }
  for (std::size_t index = 0; index < texts.size(); ++index) {
    if (candidates_[index].text != texts[index]) {
      return false;
    }
  }
  auto found = std::find_if(candidates_.begin(), candidates_.end(),
                            [&](const ConversionCandidate& c) { return c.text == pick; });
  // A pick already in front has nothing to move. One with another readingCount is refused, so the
  // front candidate goes on covering the same stretch of the reading.
  if (found == candidates_.end() || found == candidates_.begin() ||
      found->readingCount != candidates_.front().readingCount) {
    return false;
  }
  auto keepAlive = shared_from_this();
  // Only the pick changes its relative place: a, b, c, d with c picked becomes c, a, b, d.
  std::rotate(candidates_.begin(), found, found + 1);
  aiPick_ = std::pair{reading_, std::string(pick)};
  changed();
  return true;
}

bool CompositionManager::applyAICompletions(const std::vector<AICompletion>& items,
                                            std::string_view forReading) {
  if (reading_.empty() || reading_ != forReading || focusLength_ || selectedIndex_ ||
      pendingSelects_ > 0 || pendingCommit_ || candidatesReading_ != reading_ ||
      candidates_.empty()) {
    return false;
  }
  // One set refuses both texts already in the bar and repeats among the items, because accepted
  // items are added to it as well.
  std::set<std::string> texts;
  for (const ConversionCandidate& candidate : candidates_) {
    texts.insert(candidate.text);
  }
  const std::int64_t count = clusterCount(reading_);
  std::vector<ConversionCandidate> block;
  std::set<std::string> taken;
  for (const AICompletion& item : items) {
    // The kana must begin with the reading and be longer: for a reading of three characters, kana
    // of three is refused and kana of four passes. The insert stands last so that a refused item
    // does not block a later one with the same text.
    if (item.text.empty() || !hasPrefix(item.kana, reading_) ||
        graphemeCount(item.kana) <= static_cast<std::size_t>(count) ||
        !texts.insert(item.text).second) {
      continue;
    }
    // The candidate counts as covering the typed reading only, while fullReading holds the longer
    // kana. The prediction flag makes selectNext pass over it.
    ConversionCandidate candidate = localCandidate(item.text, count);
    candidate.isPrediction = true;
    candidate.fullReading = item.kana;
    block.push_back(std::move(candidate));
    taken.insert(item.text);
  }
  if (block.empty()) {
    return false;
  }
  auto keepAlive = shared_from_this();
  // The block goes behind the first candidate, which exists because an empty list was refused
  // above: a, b with x, y becomes a, x, y, b. No selected index needs shifting, as a selection was
  // refused too.
  candidates_.insert(candidates_.begin() + 1, std::make_move_iterator(block.begin()),
                     std::make_move_iterator(block.end()));
  aiCompletions_ = std::pair{reading_, std::move(taken)};
  changed();
  return true;
}

bool CompositionManager::applyAIPredictions(const std::vector<std::string>& texts,
                                            std::int64_t revision) {
  if (!reading_.empty() || revision != predictionRevision_ || texts.empty()) {
    return false;
  }
  auto keepAlive = shared_from_this();
  const std::size_t ownCount = clampedCount(ownPredictionCount_, predictions_.size());
  std::vector<std::string> merged(predictions_.begin(),
                                  predictions_.begin() + static_cast<std::ptrdiff_t>(ownCount));
  merged.insert(merged.end(), texts.begin(), texts.end());
  // Earlier model texts are left out here, so a new answer replaces them. With two own entries, a,
  // b, c, d and the text m give a, b, m, c, d; a later n gives a, b, n, c, d.
  for (std::size_t index = ownCount; index < predictions_.size(); ++index) {
    if (!aiPredictions_.contains(predictions_[index])) {
      merged.push_back(predictions_[index]);
    }
  }
  refillPredictions(distinctTexts(std::move(merged), true));
  // Set after the loop, which needs the old marks, and before changed(), so that onChange already
  // finds the new ones.
  aiPredictions_ = std::set<std::string>(texts.begin(), texts.end());
  changed();
  return true;
}

} // namespace tessel
