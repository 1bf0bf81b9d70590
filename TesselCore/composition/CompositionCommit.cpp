// CompositionManager: committing a candidate or the reading, what a commit teaches (learned
// choices, counters, phrase memory) and the typing events with their quick undo.

#include "TesselCore/composition/CompositionManager.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/composition/CompositionInternal.h"
#include "TesselCore/words/AlnumWords.h"
#include "TesselCore/words/BracketPairs.h"
#include "TesselCore/words/DateWords.h"
#include "TesselCore/words/SymbolWords.h"

namespace tessel {

using detail::callHook;
using detail::clampedCount;
using detail::clusterCount;

// MARK: commit

void CompositionManager::commitSelectedOrReading() {
  auto keepAlive = shared_from_this();
  if (!focusLength_) {
    // With steps still queued and the list belonging to another reading, the index cannot be
    // trusted yet, so the commit is queued behind the steps instead of writing the raw reading.
    if (pendingSelects_ > 0 && candidatesReading_ != reading_) {
      pendingCommit_ = true;
      return;
    }
    // The same three tests decide in display() whether a candidate or the raw reading is shown, so
    // what is committed here is what the field displays.
    if (!selectedIndex_ || *selectedIndex_ < 0 ||
        *selectedIndex_ >= static_cast<std::int64_t>(candidates_.size()) ||
        candidatesReading_ != reading_) {
      commitAsIs();
      return;
    }
    commit(ConversionCandidate(candidates_[static_cast<std::size_t>(*selectedIndex_)]));
    return;
  }
  // A focus with no candidate chosen commits the whole reading, not just the clause: display()
  // then shows the clause's own reading followed by the rest, and commitAsIs() writes that text.
  if (!focusIndex_ || *focusIndex_ < 0 ||
      *focusIndex_ >= static_cast<std::int64_t>(focusCandidates_.size())) {
    commitAsIs();
    return;
  }
  const ConversionCandidate chosen = focusCandidates_[static_cast<std::size_t>(*focusIndex_)];
  // The candidate must cover exactly the focused characters. With a focus of 3, a candidate with a
  // reading count of 2 commits nothing and leaves the composition as it is.
  if (reading_.empty() || chosen.readingCount != focusLength_) {
    return;
  }
  commitCandidate(chosen);
}

void CompositionManager::commit(const ConversionCandidate& candidate) {
  // The count must lie between 1 and the reading's length. A count of 0 would write text without
  // shortening the reading, and the chain of partial commits relies on each pass consuming
  // something.
  if (reading_.empty() || candidate.readingCount < 1 ||
      candidate.readingCount > clusterCount(reading_)) {
    return;
  }
  // A start in whole characters: a combining mark typed on joins the last one into another.
  const bool fits = candidatesReading_ == reading_ ||
                    (!candidatesReading_.empty() && hasPrefix(reading_, candidatesReading_));
  if (!fits) {
    return;
  }
  auto keepAlive = shared_from_this();
  commitCandidate(ConversionCandidate(candidate));
}

void CompositionManager::commitFocus(const ConversionCandidate& candidate) {
  if (reading_.empty() || !focusLength_ || candidate.readingCount != *focusLength_) {
    return;
  }
  auto keepAlive = shared_from_this();
  commitCandidate(ConversionCandidate(candidate));
}

std::vector<std::string> CompositionManager::shownTexts() const {
  // The texts from before context ranking are preferred, so a typing event does not record the
  // order that ranking itself produced. They belong to the whole reading's list, hence they are
  // passed over while a clause is focused.
  if (!focusLength_ && !unrankedTexts_.empty()) {
    return unrankedTexts_;
  }
  std::vector<std::string> texts;
  for (const ConversionCandidate& candidate : focusLength_ ? focusCandidates_ : candidates_) {
    texts.push_back(candidate.text);
  }
  return texts;
}

CompositionManager::CommitView
CompositionManager::commitView(const ConversionCandidate& candidate) const {
  CommitView view;
  view.left = usage ? leftContext() : std::string();
  view.shown = shownTexts();
  // The pick counts as placed only if it was made for this very reading and still heads the list;
  // a pick that was later displaced is recorded as ordinary typing.
  view.pickPlaced = aiPick_ && aiPick_->first == reading_ && aiPick_->second == candidate.text &&
                    !candidates_.empty() && candidates_.front().text == candidate.text;
  // The first shown candidate with the committed one's reading count tells whether the user
  // took the first offer.
  for (const ConversionCandidate& listed : focusLength_ ? focusCandidates_ : candidates_) {
    // Only candidates of equal reading count compete. If the list holds counts 3, 3, 2 and the
    // third is committed, it is still the first offer for its length. When no listed candidate has
    // that count, the default Offer::first stands.
    if (listed.readingCount == candidate.readingCount) {
      view.offer = listed.text == candidate.text ? Offer::first : Offer::other;
      break;
    }
  }
  return view;
}

// The candidate is taken by value by every caller: hooks below may change the lists it came
// from.
void CompositionManager::commitCandidate(const ConversionCandidate& candidate) {
  auto keepAlive = shared_from_this();
  pendingSelects_ = 0;
  pendingCommit_ = false;
  const std::size_t count = clampedCount(candidate.readingCount, graphemeCount(reading_));
  // Taken before finishMarked(), while the lists, the field and lastShown_ still describe the
  // moment of choice. leftContext() needs lastShown_ to cut the marked text off, and it is cleared
  // just below.
  const CommitView view = commitView(candidate);
  if (auto sink = sink_.lock()) {
    sink->finishMarked(candidate.text);
  }
  // The marked text is finished, so the record of it must go too. Otherwise updateMarkedText()
  // would skip drawing the rest of the reading whenever it equalled the text shown last.
  lastShown_.clear();
  lastHighlight_.reset();
  provider_->learn(candidate);
  const std::string committedReading(firstGraphemes(reading_, count));
  // One moment serves the date check, the learned choice and the phrase memory, so all of them see
  // the same day even when hooks take time.
  const Moment now = clock_();
  learnFromCommit(candidate, committedReading, view, now);
  // The session strings add up over partial commits: 今日 for きょう, then は for は, gives 今日は for きょうは.
  // finishComposition() remembers that sum as one word.
  sessionText_ += candidate.text;
  sessionReading_ += committedReading;
  // Hooks above may have edited the reading: cut what this commit covers, as far as it is
  // still there.
  if (reading_.starts_with(committedReading)) {
    reading_.erase(0, committedReading.size());
  }
  dropFocus();
  selectedIndex_.reset();
  // If anything is left, its candidates are requested and the session goes on. Nothing may follow
  // refreshCandidates() here, because an inline answer can already have committed further.
  if (!reading_.empty()) {
    callHook(hooks.onPartialCommit, std::string(sessionText_));
    refreshCandidates();
    return;
  }
  finishComposition(candidate, committedReading, now);
}

void CompositionManager::learnFromCommit(const ConversionCandidate& candidate,
                                         const std::string& committedReading,
                                         const CommitView& view, Moment now) {
  // The test is on bytes, so only ASCII digits pass; full-width digits are multi-byte and take the
  // later branches. The check for empty is needed because all_of is true for an empty range.
  const bool allDigits = !committedReading.empty() &&
                         std::all_of(committedReading.begin(), committedReading.end(),
                                     [](unsigned char c) { return c >= '0' && c <= '9'; });
  // Runs only once the symbol and digit tests have failed, so a calendar is not built for those.
  // The date words are generated again for the commit's moment and compared by exact text; without
  // a calendar the commit is treated as an ordinary word.
  const auto isDateWord = [&] {
    auto calendar = calendar_ ? calendar_() : nullptr;
    if (!calendar) {
      return false;
    }
    const auto dates = DateWords::candidates(committedReading, now, *calendar);
    return std::find(dates.begin(), dates.end(), candidate.text) != dates.end();
  };
  if (SymbolWords::composes(committedReading)) {
    // Symbol variants teach nothing.
  } else if (allDigits) {
    // A number teaches only the counter written after it.
    if (remembers) {
      if (const auto counter = AlnumWords::counter(candidate.text, committedReading)) {
        sources.counters.record(*counter);
        callHook(hooks.onLearn);
      }
    }
  } else if (isDateWord()) {
    // Date words change with the day: nothing to learn.
  } else {
    // The learned choice and the two hooks do not depend on `remembers`. The typing event below
    // does, through the check inside recordTypingEvent().
    sources.learned.record(committedReading, candidate.text, now);
    callHook(hooks.onLearn);
    callHook(hooks.onCommitWord, committedReading, candidate.text, view.offer);
    recordTypingEvent(committedReading, candidate.text, view.left, view.shown,
                      view.pickPlaced ? TypingEvent::Source::aiPlaced : TypingEvent::Source::typed);
  }
  if (remembers) {
    // Recorded after the branches, so numbers, symbols and dates reach the phrase memory as well.
    // lastCommitted_ is passed before it is overwritten; in the other order each word would be
    // stored as following itself.
    sources.memory.record(committedReading, candidate.text, lastCommitted_, now);
    lastCommitted_ = candidate.text;
  }
}

void CompositionManager::finishComposition(const ConversionCandidate& candidate,
                                           const std::string& committedReading, Moment now) {
  // The texts differ when the composition was built from several commits. A single commit was
  // already recorded by learnFromCommit(), so it is not remembered again as a whole.
  if (remembers && sessionText_ != candidate.text) {
    sources.memory.rememberWord(sessionReading_, sessionText_, now);
  }
  sessionText_.clear();
  sessionReading_.clear();
  resetProvider();
  // What comes next: the caret between a bracket pair, nothing after a number, letters or a
  // symbol, else the predictions after the word.
  if (auto back = BracketPairs::cursorBack(candidate.text)) {
    if (auto sink = sink_.lock()) {
      // Goes straight to the sink. The manager's own moveCursor() would also forget the last
      // committed word and close the quick-undo window that this commit has just opened.
      sink->moveCursor(-static_cast<std::int64_t>(*back));
    }
    changed();
    return;
  }
  if ((!committedReading.empty() && !AlnumWords::hasNonAlnum(committedReading)) ||
      SymbolWords::composes(committedReading)) {
    changed();
    return;
  }
  requestPredictions(candidate, committedReading);
}

void CompositionManager::commitAsIs() {
  if (reading_.empty()) {
    return;
  }
  auto keepAlive = shared_from_this();
  // The shown text, the left context and the candidate texts are all read before finishMarked()
  // changes the field.
  const std::string shownText = display().text;
  const std::string left = usage ? leftContext() : std::string();
  std::vector<std::string> shown = unrankedTexts_;
  if (shown.empty()) {
    for (const ConversionCandidate& candidate : candidates_) {
      shown.push_back(candidate.text);
    }
  }
  if (auto sink = sink_.lock()) {
    sink->finishMarked(shownText);
  }
  const std::string committedReading = reading_;
  // Only ASCII digits and punctuation pass, so 12:30 records no typing event, while a single
  // letter or kana is enough to fail the test.
  const bool plainAscii =
      std::all_of(committedReading.begin(), committedReading.end(),
                  [](unsigned char c) { return c < 0x80 && (std::isdigit(c) || std::ispunct(c)); });
  if (!SymbolWords::composes(committedReading) && !plainAscii) {
    // This event is the only trace the commit leaves: the engine, the learned choices, the phrase
    // memory and lastCommitted_ are not touched.
    recordTypingEvent(committedReading, shownText, left, std::move(shown),
                      TypingEvent::Source::typed);
  }
  clearReading();
  sessionText_.clear();
  sessionReading_.clear();
  resetProvider();
  changed();
}

void CompositionManager::commitReplacing(std::string_view text) {
  if (reading_.empty()) {
    return;
  }
  auto keepAlive = shared_from_this();
  pendingSelects_ = 0;
  pendingCommit_ = false;
  // Copied first, since the view may point into the reading or the predictions, which are emptied
  // below.
  const std::string replacement(text);
  if (auto sink = sink_.lock()) {
    sink->finishMarked(replacement);
  }
  clearReading();
  replacePredictions({});
  // The written text did not come from a candidate, so the next commit must not be stored as
  // following the earlier word, and canPredict() turns false.
  lastCommitted_.reset();
  sessionText_.clear();
  sessionReading_.clear();
  resetProvider();
  changed();
}

void CompositionManager::forgetLastCommit() {
  lastCommitted_.reset();
  lastEventAt_.reset();
}

// MARK: typing events

void CompositionManager::recordTypingEvent(const std::string& forReading, const std::string& text,
                                           const std::string& left, std::vector<std::string> shown,
                                           TypingEvent::Source source) {
  // Each caller may call without checking: this is the one gate for remembering, usage features
  // and empty texts.
  if (!remembers || !usage || forReading.empty() || text.empty()) {
    return;
  }
  const std::string right = callHook(hooks.contextAfter).value_or(std::string());
  TypingEvent event(forReading, text, left, right, clock_(), source, std::move(shown));
  // contextAfter may have cleared usage.
  if (!usage) {
    return;
  }
  // Absorbed before the hook runs, so the host receives an event that is already counted and can
  // hand it to retractUsage() at once.
  usage->absorb(event);
  lastEventAt_ = event.at;
  callHook(hooks.onTypingEvent, event);
}

void CompositionManager::retractUsage(const TypingEvent& event) {
  // The manager keeps only the moment of the last event, not the event. On onTypingUndo the host
  // passes back the one it got from onTypingEvent.
  if (usage) {
    usage->retract(event);
  }
}

void CompositionManager::checkQuickUndo() {
  if (!lastEventAt_) {
    return;
  }
  const Moment eventAt = *lastEventAt_;
  // Cleared whether or not the window still holds, and before the hook, so one event is undone at
  // most once. For an event at 10 s, a delete at 14 s fires the hook; a delete at 16 s does not,
  // and later deletes find nothing.
  lastEventAt_.reset();
  // Inclusive either way the moments were reached: `eventAt + 5 s` and the difference of two
  // moments can round apart by one unit, and the window's last instant must count.
  const Moment now = clock_();
  const bool inWindow = now - eventAt <= quickUndoSeconds || now <= eventAt + quickUndoSeconds;
  if (inWindow) {
    callHook(hooks.onTypingUndo);
  }
}

} // namespace tessel
