#include "TesselCore/composition/CompositionManager.h"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/CaseMapping.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Utf16.h"
#include "TesselCore/input/ContextRanker.h"
#include "TesselCore/input/HalfwidthKana.h"
#include "TesselCore/input/KatakanaSlot.h"
#include "TesselCore/input/WordDelete.h"
#include "TesselCore/words/AlnumWords.h"
#include "TesselCore/words/BracketPairs.h"
#include "TesselCore/words/DateWords.h"
#include "TesselCore/words/EmojiWords.h"
#include "TesselCore/words/Kaomoji.h"
#include "TesselCore/words/PhraseTable.h"
#include "TesselCore/words/QuoteWords.h"
#include "TesselCore/words/ReportedWords.h"
#include "TesselCore/words/SuggestionArranger.h"
#include "TesselCore/words/SymbolWords.h"

namespace tessel {

namespace {

std::int64_t clusterCount(std::string_view text) {
  return static_cast<std::int64_t>(graphemeCount(text));
}

// An engine's or host's reading count held to 0…length of the reading.
std::size_t clampedCount(std::int64_t count, std::size_t length) {
  if (count <= 0) {
    return 0;
  }
  return std::min(static_cast<std::size_t>(count), length);
}

// The text without its first `count` clusters.
std::string_view dropFirst(std::string_view text, std::size_t count) {
  return text.substr(firstGraphemes(text, count).size());
}

bool holdsText(std::span<const ConversionCandidate> list, std::string_view text) {
  return std::any_of(list.begin(), list.end(), [&](const ConversionCandidate& candidate) {
    return canonicallyEqual(candidate.text, text);
  });
}

ConversionCandidate localCandidate(std::string text, std::int64_t readingCount) {
  return ConversionCandidate(std::move(text), readingCount, ConversionCandidate::notFromEngine);
}

// Runs a host hook through a copy: the host may replace the hook from inside it, which would
// destroy the running closure and what it captured.
template <typename Hook, typename... Args> auto callHook(const Hook& hook, Args&&... args) {
  Hook running = hook;
  return running(std::forward<Args>(args)...);
}

// Stands in for a missing engine: it knows no words, so the manager offers its own alone.
class NoEngine final : public CandidateProvider {
public:
  void convert(std::string_view, CandidatesCompletion completion) override { completion({}); }
  void learn(const ConversionCandidate&) override {}
  void predictions(const ConversionCandidate&, PredictionsCompletion completion) override {
    completion({});
  }
  void reset() override {}
};

std::unique_ptr<icu::Calendar> defaultCalendar() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
  if (U_FAILURE(status)) {
    return nullptr;
  }
  return calendar;
}

} // namespace

std::shared_ptr<CompositionManager>
CompositionManager::create(std::weak_ptr<MarkedTextSink> sink,
                           std::shared_ptr<CandidateProvider> provider, Clock clock,
                           CalendarSource calendar) {
  if (!provider) {
    provider = std::make_shared<NoEngine>();
  }
  if (!clock) {
    clock = [] { return Moment::now(); };
  }
  if (!calendar) {
    calendar = defaultCalendar;
  }
  return std::shared_ptr<CompositionManager>(new CompositionManager(
      std::move(sink), std::move(provider), std::move(clock), std::move(calendar)));
}

CompositionManager::CompositionManager(std::weak_ptr<MarkedTextSink> sink,
                                       std::shared_ptr<CandidateProvider> provider, Clock clock,
                                       CalendarSource calendar)
    : sink_(std::move(sink)), provider_(std::move(provider)), clock_(std::move(clock)),
      calendar_(std::move(calendar)) {}

// MARK: display

CompositionManager::Display CompositionManager::display() const {
  const std::size_t readingLength = graphemeCount(reading_);
  if (focusLength_) {
    const std::size_t length = clampedCount(*focusLength_, readingLength);
    std::string head;
    if (focusIndex_ && *focusIndex_ >= 0 &&
        *focusIndex_ < static_cast<std::int64_t>(focusCandidates_.size())) {
      head = focusCandidates_[static_cast<std::size_t>(*focusIndex_)].text;
    } else {
      head = std::string(firstGraphemes(reading_, length));
    }
    Utf16Range highlight{0, utf16Length(head)};
    return {head + std::string(dropFirst(reading_, length)), highlight};
  }
  if (!selectedIndex_ || *selectedIndex_ < 0 ||
      *selectedIndex_ >= static_cast<std::int64_t>(candidates_.size()) ||
      candidatesReading_ != reading_) {
    return {reading_, std::nullopt};
  }
  const ConversionCandidate& chosen = candidates_[static_cast<std::size_t>(*selectedIndex_)];
  const std::size_t covered = clampedCount(chosen.readingCount, readingLength);
  if (covered < readingLength) {
    Utf16Range highlight{0, utf16Length(chosen.text)};
    return {chosen.text + std::string(dropFirst(reading_, covered)), highlight};
  }
  return {chosen.text, std::nullopt};
}

void CompositionManager::updateMarkedText() {
  Display shown = display();
  if (shown.text != lastShown_ || shown.highlight != lastHighlight_) {
    if (auto sink = sink_.lock()) {
      if (shown.highlight) {
        sink->setMarked(shown.text, shown.highlight);
      } else {
        sink->setMarked(shown.text);
      }
    }
    lastShown_ = std::move(shown.text);
    lastHighlight_ = shown.highlight;
  }
  changed();
}

void CompositionManager::changed() {
  if (onChange) {
    // A copy: the host may replace the hook from inside it.
    auto hook = onChange;
    hook();
  }
}

void CompositionManager::dropFocus() {
  if (!focusLength_) {
    return;
  }
  focusLength_.reset();
  focusCandidates_.clear();
  focusIndex_.reset();
  ++focusGeneration_;
}

void CompositionManager::resetProvider() {
  pendingSelects_ = 0;
  pendingCommit_ = false;
  dropFocus();
  sessionText_.clear();
  sessionReading_.clear();
  ++generation_;
  candidates_.clear();
  candidatesReading_.clear();
  provider_->reset();
}

void CompositionManager::refillPredictions(std::vector<std::string> list) {
  predictions_ = std::move(list);
}

void CompositionManager::replacePredictions(std::vector<std::string> list) {
  predictions_ = std::move(list);
  ++predictionRevision_;
  aiPredictions_.clear();
  ownPredictionCount_ = 0;
}

std::string CompositionManager::leftContext() const {
  std::string before;
  if (auto sink = sink_.lock()) {
    before = sink->contextBefore().value_or("");
  }
  const std::string marked = lastShown_.empty() ? display().text : lastShown_;
  if (!marked.empty() && hasSuffix(before, marked)) {
    const std::size_t count = graphemeCount(marked);
    const std::size_t total = graphemeCount(before);
    return std::string(firstGraphemes(before, total > count ? total - count : 0));
  }
  return before;
}

// MARK: editing

std::optional<std::string> CompositionManager::contextBefore() const {
  if (!reading_.empty()) {
    return reading_;
  }
  if (auto sink = sink_.lock()) {
    return sink->contextBefore();
  }
  return std::nullopt;
}

void CompositionManager::editReading(std::int64_t dropCount, std::string_view text) {
  auto keepAlive = shared_from_this();
  // The host may hand in a view of the predictions or the reading, which change below.
  const std::string added(text);
  pendingSelects_ = 0;
  pendingCommit_ = false;
  dropFocus();
  selectedIndex_.reset();
  replacePredictions({});
  const std::size_t length = graphemeCount(reading_);
  const std::size_t dropped = clampedCount(dropCount, length);
  reading_.resize(firstGraphemes(reading_, length - dropped).size());
  reading_ += added;
  refreshCandidates();
}

void CompositionManager::insert(std::string_view text) {
  editReading(0, text);
}

void CompositionManager::replaceTail(std::int64_t count, std::string_view text) {
  editReading(count, text);
}

void CompositionManager::replaceLast(std::string_view text) {
  if (!reading_.empty() && isPlainReading()) {
    editReading(1, text);
    return;
  }
  auto keepAlive = shared_from_this();
  const std::string added(text);
  deleteBackward();
  insert(added);
}

void CompositionManager::clearReading() {
  lastShown_.clear();
  lastHighlight_.reset();
  reading_.clear();
  dropFocus();
  selectedIndex_.reset();
}

void CompositionManager::abandon() {
  auto keepAlive = shared_from_this();
  clearReading();
  replacePredictions({});
  resetProvider();
  changed();
}

void CompositionManager::deleteBackward() {
  auto keepAlive = shared_from_this();
  pendingSelects_ = 0;
  pendingCommit_ = false;
  if (focusLength_) {
    clearFocus();
    return;
  }
  if (selectedIndex_) {
    selectedIndex_.reset();
    updateMarkedText();
    return;
  }
  if (!reading_.empty()) {
    reading_.resize(firstGraphemes(reading_, graphemeCount(reading_) - 1).size());
    refreshCandidates();
    return;
  }
  replacePredictions({});
  checkQuickUndo();
  if (auto sink = sink_.lock()) {
    sink->deleteBackward();
  }
  changed();
}

void CompositionManager::deleteWord(std::optional<std::string_view> justDeleted) {
  auto keepAlive = shared_from_this();
  pendingSelects_ = 0;
  pendingCommit_ = false;
  if (!reading_.empty()) {
    dropFocus();
    selectedIndex_.reset();
    replacePredictions({});
    reading_.clear();
    refreshCandidates();
    return;
  }
  replacePredictions({});
  checkQuickUndo();
  std::string before;
  if (auto sink = sink_.lock()) {
    before = sink->contextBefore().value_or("");
  }
  const std::size_t count = WordDelete::count(before, justDeleted);
  for (std::size_t step = 0; step < count; ++step) {
    // Re-read each time: a hook may have dropped the sink.
    if (auto sink = sink_.lock()) {
      sink->deleteBackward();
    }
  }
  changed();
}

void CompositionManager::checkQuickUndo() {
  if (!lastEventAt_) {
    return;
  }
  const Moment eventAt = *lastEventAt_;
  lastEventAt_.reset();
  // Inclusive either way the moments were reached: `eventAt + 5 s` and the difference of two
  // moments can round apart by one unit, and the window's last instant must count.
  const Moment now = clock_();
  const bool inWindow = now - eventAt <= quickUndoSeconds || now <= eventAt + quickUndoSeconds;
  if (inWindow && onTypingUndo) {
    auto hook = onTypingUndo;
    hook();
  }
}

void CompositionManager::moveCursor(std::int64_t by) {
  lastCommitted_.reset();
  lastEventAt_.reset();
  if (!reading_.empty()) {
    return;
  }
  if (auto sink = sink_.lock()) {
    sink->moveCursor(by);
  }
}

// MARK: selection

void CompositionManager::selectNext() {
  auto keepAlive = shared_from_this();
  if (focusLength_) {
    if (focusCandidates_.empty()) {
      return;
    }
    const auto count = static_cast<std::int64_t>(focusCandidates_.size());
    const std::int64_t current = focusIndex_.value_or(-1);
    focusIndex_ = (std::clamp<std::int64_t>(current, -1, count - 1) + 1) % count;
    updateMarkedText();
    return;
  }
  if (reading_.empty()) {
    return;
  }
  if (candidatesReading_ != reading_) {
    ++pendingSelects_;
    return;
  }
  if (candidates_.empty()) {
    return;
  }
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
  if (at == steppable.end()) {
    selectedIndex_ = steppable.front();
  } else {
    ++at;
    selectedIndex_ = at == steppable.end() ? steppable.front() : *at;
  }
  updateMarkedText();
}

void CompositionManager::moveBoundary(std::int64_t delta) {
  const auto length = clusterCount(reading_);
  if (length < 2 || !AlnumWords::hasNonAlnum(reading_)) {
    return;
  }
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
  if (reading_.empty() || length < 1 || length > clusterCount(reading_) || focusLength_ == length) {
    return;
  }
  auto keepAlive = shared_from_this();
  selectedIndex_.reset();
  focusLength_ = length;
  focusCandidates_.clear();
  focusIndex_.reset();
  const std::int64_t stamp = ++focusGeneration_;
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
  if (focusGeneration_ != stamp || focusLength_ != length || stamp == answeredFocusGeneration_) {
    return;
  }
  answeredFocusGeneration_ = stamp;
  auto keepAlive = shared_from_this();
  std::vector<ConversionCandidate> list;
  for (ConversionCandidate& candidate : lexicon.candidates(head, lexiconPredictionLimit)) {
    if (candidate.readingCount == length) {
      list.push_back(std::move(candidate));
    }
  }
  const std::size_t lexicalCount = list.size();
  for (ConversionCandidate& candidate : engineList) {
    if (candidate.readingCount != length || candidate.isPrediction) {
      continue;
    }
    if (!holdsText(std::span(list).first(lexicalCount), candidate.text)) {
      list.push_back(std::move(candidate));
    }
  }
  list = learned.apply(std::move(list), head);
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
  dropFocus();
  if (candidatesReading_ != reading_) {
    refreshCandidates();
  } else {
    updateMarkedText();
  }
}

std::vector<std::string> CompositionManager::barWords() const {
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

// MARK: candidates

void CompositionManager::refreshCandidates() {
  auto keepAlive = shared_from_this();
  unrankedTexts_.clear();
  const std::int64_t before = generation_;
  updateMarkedText();
  // onChange may have edited or ended the composition: that refresh or end stands for this one.
  if (generation_ != before) {
    return;
  }
  const std::int64_t stamp = ++generation_;
  if (reading_.empty()) {
    resetProvider();
    changed();
    return;
  }
  const std::string forReading = reading_;
  std::string converted = conversionReading ? callHook(conversionReading, forReading) : forReading;
  // The hook is host code that may have edited the reading meanwhile: that edit's refresh has
  // set or asked for the newer list, which an older one must not replace.
  if (stamp != generation_) {
    return;
  }
  if (converted.empty()) {
    setCandidates({}, forReading);
    return;
  }
  if (SymbolWords::composes(converted)) {
    const std::int64_t count = clusterCount(converted);
    std::vector<ConversionCandidate> list;
    for (std::string& text : SymbolWords::candidates(converted)) {
      list.push_back(localCandidate(std::move(text), count));
    }
    setCandidates(std::move(list), forReading);
    return;
  }
  if (AlnumWords::hasNonAlnum(converted)) {
    std::weak_ptr<CompositionManager> weakSelf = weak_from_this();
    // The completion may run inside convert(): nothing of this frame is read after the call.
    provider_->convert(
        converted, [weakSelf, stamp, converted, forReading](std::vector<ConversionCandidate> list) {
          if (auto self = weakSelf.lock()) {
            self->receiveConversion(std::move(list), stamp, converted, forReading);
          }
        });
    return;
  }
  auto list = localAlnumCandidates(converted);
  // alnumCompletions is host code too.
  if (stamp != generation_) {
    return;
  }
  list = learned.apply(std::move(list), converted);
  setCandidates(std::move(list), forReading);
}

std::vector<ConversionCandidate>
CompositionManager::localAlnumCandidates(const std::string& converted) {
  auto lexical = lexicon.candidates(converted, lexiconPredictionLimit);
  const std::vector<std::string> completions =
      alnumCompletions ? callHook(alnumCompletions, converted) : std::vector<std::string>{};
  const auto words =
      AlnumWords::candidates(converted, completions, counters.order(AlnumWords::defaultCounters()));
  const std::int64_t count = clusterCount(converted);
  const std::string lowerInput = lowercased(converted);
  std::vector<ConversionCandidate> alnum;
  for (const std::string& word : words) {
    if (holdsText(lexical, word)) {
      continue;
    }
    ConversionCandidate candidate = localCandidate(word, count);
    candidate.isPrediction = graphemeCount(word) > static_cast<std::size_t>(count) &&
                             hasPrefix(lowercased(word), lowerInput);
    alnum.push_back(std::move(candidate));
  }
  std::vector<ConversionCandidate> list;
  if (!alnum.empty()) {
    list.push_back(alnum.front());
  }
  list.insert(list.end(), lexical.begin(), lexical.end());
  if (alnum.size() > 1) {
    list.insert(list.end(), alnum.begin() + 1, alnum.end());
  }
  return list;
}

void CompositionManager::receiveConversion(std::vector<ConversionCandidate> engineList,
                                           std::int64_t stamp, std::string converted,
                                           std::string forReading) {
  // An engine that calls a completion twice must not replace the list under a selection made
  // from the first answer: each request is answered once.
  if (stamp != generation_ || stamp == answeredGeneration_) {
    return;
  }
  answeredGeneration_ = stamp;
  auto keepAlive = shared_from_this();
  // 1-2: the lexicon first, then the engine's candidates it does not already hold.
  auto list = lexicon.candidates(converted, lexiconPredictionLimit);
  const std::size_t lexicalCount = list.size();
  for (ConversionCandidate& candidate : engineList) {
    if (!holdsText(std::span(list).first(lexicalCount), candidate.text)) {
      list.push_back(std::move(candidate));
    }
  }
  // 3-5: reported words, the half-width form, the user's earlier choices.
  list = ReportedWords::place(std::move(list), converted);
  list = HalfwidthKana::place(std::move(list), converted);
  list = learned.apply(std::move(list), converted);
  // 6-8: local words, phrases and emoji, reported words once more.
  list = addLocalWords(std::move(list), converted);
  list = addPhrasesAndEmoji(std::move(list), converted);
  list = ReportedWords::place(std::move(list), converted);
  // 9: the order before context ranking.
  std::vector<std::string> texts;
  texts.reserve(list.size());
  for (const ConversionCandidate& candidate : list) {
    texts.push_back(candidate.text);
  }
  // 10: the context around the composition, read before the stamp check below: the sink and
  // contextAfter are host code that may call back in.
  const bool ranks = contextRanking && usage && !usage->isEmpty();
  std::string left;
  std::string right;
  if (ranks) {
    left = leftContext();
    right = contextAfter ? callHook(contextAfter) : std::string();
  }
  // The hooks above may have edited the reading; only a still-current answer is set.
  if (stamp != generation_) {
    return;
  }
  unrankedTexts_ = std::move(texts);
  // A hook may have switched ranking off or taken the features away meanwhile.
  if (ranks && contextRanking && usage && !usage->isEmpty()) {
    list = ContextRanker::rank(std::move(list), converted, left, right, *usage,
                               ContextRanker::defaultThreshold);
  }
  // 11-12: the katakana slot, then set.
  list = KatakanaSlot::place(std::move(list), converted);
  setCandidates(std::move(list), std::move(forReading));
}

std::vector<ConversionCandidate>
CompositionManager::addLocalWords(std::vector<ConversionCandidate> list,
                                  const std::string& converted) {
  std::vector<std::string> gathered;
  auto gather = [&](std::vector<std::string> words) {
    gathered.insert(gathered.end(), std::make_move_iterator(words.begin()),
                    std::make_move_iterator(words.end()));
  };
  if (dateCandidates) {
    if (auto calendar = calendar_ ? calendar_() : nullptr) {
      gather(DateWords::candidates(converted, clock_(), *calendar));
    }
  }
  gather(BracketPairs::candidates(converted));
  gather(QuoteWords::candidates(converted));
  gather(Kaomoji::candidates(converted));
  if (loanwords) {
    gather(callHook(loanwords, converted));
  }
  const std::int64_t count = clusterCount(converted);
  std::vector<ConversionCandidate> block;
  for (std::string& word : gathered) {
    if (!holdsText(list, word)) {
      block.push_back(localCandidate(std::move(word), count));
    }
  }
  if (block.empty()) {
    return list;
  }
  const std::size_t at = list.empty() ? 0 : 1;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at),
              std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
  return list;
}

std::vector<ConversionCandidate>
CompositionManager::addPhrasesAndEmoji(std::vector<ConversionCandidate> list,
                                       const std::string& converted) {
  const std::int64_t count = clusterCount(converted);
  auto pairs = memory.candidates(converted);
  auto tablePairs = PhraseTable::candidates(converted);
  pairs.insert(pairs.end(), tablePairs.begin(), tablePairs.end());
  std::vector<ConversionCandidate> phrases;
  for (const PhraseCompletion& pair : pairs) {
    if (phrases.size() >= phraseCompletionLimit) {
      break;
    }
    if (holdsText(phrases, pair.text)) {
      continue;
    }
    ConversionCandidate candidate = localCandidate(pair.text, count);
    candidate.isPrediction = true;
    phrases.push_back(std::move(candidate));
  }
  std::vector<ConversionCandidate> emoji;
  for (std::string& text : emojiSuggestions(converted)) {
    emoji.push_back(localCandidate(std::move(text), count));
  }
  return SuggestionArranger::arrange(list, phrases, emoji);
}

std::vector<std::string> CompositionManager::emojiSuggestions(std::string_view forReading) {
  if (!emojiLookup) {
    return {};
  }
  const std::vector<std::string> found = callHook(emojiLookup, forReading);
  std::vector<std::string> chosen;
  for (const LearnedChoices::Item& item : learned.items(forReading)) {
    chosen.push_back(item.text);
  }
  return EmojiWords::pick(forReading, found, chosen);
}

void CompositionManager::setCandidates(std::vector<ConversionCandidate> list,
                                       std::string forReading) {
  candidates_ = std::move(list);
  candidatesReading_ = std::move(forReading);
  changed();
  finishList();
}

void CompositionManager::finishList() {
  const std::int64_t steps = pendingSelects_;
  const bool commit = pendingCommit_;
  pendingSelects_ = 0;
  pendingCommit_ = false;
  // A step's onChange may edit the reading, which clears the queue: what is left of it was
  // asked for before that edit and does not carry over to the new reading.
  const std::int64_t stamp = generation_;
  for (std::int64_t step = 0; step < steps && generation_ == stamp; ++step) {
    selectNext();
  }
  if (commit && generation_ == stamp) {
    commitSelectedOrReading();
  }
}

// MARK: commit

void CompositionManager::commitSelectedOrReading() {
  auto keepAlive = shared_from_this();
  if (!focusLength_) {
    if (pendingSelects_ > 0 && candidatesReading_ != reading_) {
      pendingCommit_ = true;
      return;
    }
    if (!selectedIndex_ || *selectedIndex_ < 0 ||
        *selectedIndex_ >= static_cast<std::int64_t>(candidates_.size()) ||
        candidatesReading_ != reading_) {
      commitAsIs();
      return;
    }
    commit(ConversionCandidate(candidates_[static_cast<std::size_t>(*selectedIndex_)]));
    return;
  }
  if (!focusIndex_ || *focusIndex_ < 0 ||
      *focusIndex_ >= static_cast<std::int64_t>(focusCandidates_.size())) {
    commitAsIs();
    return;
  }
  const ConversionCandidate chosen = focusCandidates_[static_cast<std::size_t>(*focusIndex_)];
  if (reading_.empty() || chosen.readingCount != focusLength_) {
    return;
  }
  commitCandidate(chosen);
}

void CompositionManager::commit(const ConversionCandidate& candidate) {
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
  if (!focusLength_ && !unrankedTexts_.empty()) {
    return unrankedTexts_;
  }
  std::vector<std::string> texts;
  for (const ConversionCandidate& candidate : focusLength_ ? focusCandidates_ : candidates_) {
    texts.push_back(candidate.text);
  }
  return texts;
}

// The candidate is taken by value by every caller: hooks below may change the lists it came
// from.
void CompositionManager::commitCandidate(const ConversionCandidate& candidate) {
  auto keepAlive = shared_from_this();
  pendingSelects_ = 0;
  pendingCommit_ = false;
  const std::size_t count = clampedCount(candidate.readingCount, graphemeCount(reading_));
  const std::string left = usage ? leftContext() : std::string();
  const std::vector<std::string> shown = shownTexts();
  const bool pickPlaced = aiPick_ && aiPick_->first == reading_ &&
                          aiPick_->second == candidate.text && !candidates_.empty() &&
                          candidates_.front().text == candidate.text;
  // The first shown candidate with the committed one's reading count tells whether the user
  // took the first offer.
  bool tookFirst = true;
  for (const ConversionCandidate& listed : focusLength_ ? focusCandidates_ : candidates_) {
    if (listed.readingCount == candidate.readingCount) {
      tookFirst = listed.text == candidate.text;
      break;
    }
  }
  if (auto sink = sink_.lock()) {
    sink->finishMarked(candidate.text);
  }
  lastShown_.clear();
  lastHighlight_.reset();
  provider_->learn(candidate);
  const std::string committedReading(firstGraphemes(reading_, count));
  const Moment now = clock_();
  const bool allDigits = !committedReading.empty() &&
                         std::all_of(committedReading.begin(), committedReading.end(),
                                     [](unsigned char c) { return c >= '0' && c <= '9'; });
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
        counters.record(*counter);
        if (onLearn) {
          auto hook = onLearn;
          hook();
        }
      }
    }
  } else if (isDateWord()) {
    // Date words change with the day: nothing to learn.
  } else {
    learned.record(committedReading, candidate.text, now);
    if (onLearn) {
      auto hook = onLearn;
      hook();
    }
    if (onCommitWord) {
      auto hook = onCommitWord;
      hook(committedReading, candidate.text, tookFirst);
    }
    recordTypingEvent(committedReading, candidate.text, left, shown,
                      pickPlaced ? TypingEvent::Source::aiPlaced : TypingEvent::Source::typed);
  }
  if (remembers) {
    memory.record(committedReading, candidate.text, lastCommitted_, now);
    lastCommitted_ = candidate.text;
  }
  sessionText_ += candidate.text;
  sessionReading_ += committedReading;
  // Hooks above may have edited the reading: cut what this commit covers, as far as it is
  // still there.
  if (reading_.starts_with(committedReading)) {
    reading_.erase(0, committedReading.size());
  }
  dropFocus();
  selectedIndex_.reset();
  if (!reading_.empty()) {
    if (onPartialCommit) {
      auto hook = onPartialCommit;
      hook(std::string(sessionText_));
    }
    refreshCandidates();
    return;
  }
  if (remembers && sessionText_ != candidate.text) {
    memory.rememberWord(sessionReading_, sessionText_, now);
  }
  sessionText_.clear();
  sessionReading_.clear();
  resetProvider();
  if (auto back = BracketPairs::cursorBack(candidate.text)) {
    if (auto sink = sink_.lock()) {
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

void CompositionManager::recordTypingEvent(const std::string& forReading, const std::string& text,
                                           const std::string& left, std::vector<std::string> shown,
                                           TypingEvent::Source source) {
  if (!remembers || !usage || forReading.empty() || text.empty()) {
    return;
  }
  const std::string right = contextAfter ? callHook(contextAfter) : std::string();
  TypingEvent event(forReading, text, left, right, clock_(), source, std::move(shown));
  // contextAfter may have cleared usage.
  if (!usage) {
    return;
  }
  usage->absorb(event);
  lastEventAt_ = event.at;
  if (onTypingEvent) {
    auto hook = onTypingEvent;
    hook(event);
  }
}

void CompositionManager::commitAsIs() {
  if (reading_.empty()) {
    return;
  }
  auto keepAlive = shared_from_this();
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
  const bool plainAscii =
      std::all_of(committedReading.begin(), committedReading.end(),
                  [](unsigned char c) { return c < 0x80 && (std::isdigit(c) || std::ispunct(c)); });
  if (!SymbolWords::composes(committedReading) && !plainAscii) {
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
  const std::string replacement(text);
  if (auto sink = sink_.lock()) {
    sink->finishMarked(replacement);
  }
  clearReading();
  replacePredictions({});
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

} // namespace tessel

namespace tessel {

namespace {

// The texts without repeats (and, when asked, without empty ones); the first occurrence stays.
std::vector<std::string> distinctTexts(std::vector<std::string> texts, bool dropEmpty) {
  std::vector<std::string> kept;
  std::set<std::string> seen;
  for (std::string& text : texts) {
    if ((!dropEmpty || !text.empty()) && seen.insert(nfcKey(text)).second) {
      kept.push_back(std::move(text));
    }
  }
  return kept;
}

} // namespace

// MARK: predictions

void CompositionManager::requestPredictions(const ConversionCandidate& after,
                                            const std::string& forReading) {
  const std::int64_t stamp = generation_;
  std::vector<std::string> own = memory.next(after.text);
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
  std::weak_ptr<CompositionManager> weakSelf = weak_from_this();
  provider_->predictions(after, [weakSelf, stamp, own](std::vector<std::string> texts) {
    if (auto self = weakSelf.lock()) {
      self->receivePredictions(std::move(texts), stamp, own);
    }
  });
  // The answer may have come inside the call; onChange reports whatever stands now.
  changed();
}

void CompositionManager::receivePredictions(std::vector<std::string> texts, std::int64_t stamp,
                                            const std::vector<std::string>& own) {
  if (stamp != generation_ || !reading_.empty()) {
    return;
  }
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
  const std::string inserted(text);
  std::string left;
  if (usage) {
    if (auto sink = sink_.lock()) {
      left = sink->contextBefore().value_or("");
    }
  }
  if (auto sink = sink_.lock()) {
    sink->insert(inserted);
  }
  if (lastCommitted_) {
    recordTypingEvent(std::string(TypingEvent::predictionMark) + *lastCommitted_, inserted, left,
                      {}, TypingEvent::Source::typed);
  }
  replacePredictions({});
  if (remembers) {
    if (lastCommitted_) {
      memory.record("", inserted, lastCommitted_, clock_());
    }
    lastCommitted_ = inserted;
    if (onLearn) {
      auto hook = onLearn;
      hook();
    }
  }
  changed();
}

void CompositionManager::clearPredictions() {
  if (predictions_.empty()) {
    return;
  }
  auto keepAlive = shared_from_this();
  replacePredictions({});
  changed();
}

std::set<std::string> CompositionManager::barAIWords() const {
  std::set<std::string> words;
  if (reading_.empty()) {
    for (const std::string& text : predictions_) {
      if (aiPredictions_.contains(text)) {
        words.insert(text);
      }
    }
    return words;
  }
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
  if (found == candidates_.end() || found == candidates_.begin() ||
      found->readingCount != candidates_.front().readingCount) {
    return false;
  }
  auto keepAlive = shared_from_this();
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
  std::set<std::string> texts;
  for (const ConversionCandidate& candidate : candidates_) {
    texts.insert(candidate.text);
  }
  const std::int64_t count = clusterCount(reading_);
  std::vector<ConversionCandidate> block;
  std::set<std::string> taken;
  for (const AICompletion& item : items) {
    if (item.text.empty() || !hasPrefix(item.kana, reading_) ||
        graphemeCount(item.kana) <= static_cast<std::size_t>(count) ||
        !texts.insert(item.text).second) {
      continue;
    }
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
  for (std::size_t index = ownCount; index < predictions_.size(); ++index) {
    if (!aiPredictions_.contains(predictions_[index])) {
      merged.push_back(predictions_[index]);
    }
  }
  refillPredictions(distinctTexts(std::move(merged), true));
  aiPredictions_ = std::set<std::string>(texts.begin(), texts.end());
  changed();
  return true;
}

void CompositionManager::retractUsage(const TypingEvent& event) {
  if (usage) {
    usage->retract(event);
  }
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
      commit(ConversionCandidate(candidates_[at]));
    }
    return;
  }
  if (at < focusCandidates_.size() && focusCandidates_[at].readingCount == *focusLength_) {
    auto keepAlive = shared_from_this();
    commitCandidate(ConversionCandidate(focusCandidates_[at]));
  }
}

} // namespace tessel
