// CompositionManager: creation, the marked text shown in the field, and the edits of the
// reading. The other members are defined beside this file by concern: CompositionSelection.cpp
// (selection, focused clause, candidate bar), CompositionCandidates.cpp (conversion request and
// merge), CompositionCommit.cpp (commit and learning), CompositionPredictions.cpp (predictions
// and the model's suggestions).

#include "TesselCore/composition/CompositionManager.h"

#include <memory>
#include <utility>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Utf16.h"
#include "TesselCore/composition/CompositionInternal.h"
#include "TesselCore/input/WordDelete.h"

namespace tessel {

using detail::callHook;
using detail::clampedCount;

namespace {

// The text without its first `count` clusters.
std::string_view dropFirst(std::string_view text, std::size_t count) {
  // The cluster count is turned into bytes through the size of the prefix: かなa without 2 clusters
  // skips 6 bytes and leaves a. The result points into `text` and must not outlive it.
  return text.substr(firstGraphemes(text, count).size());
}

// Stands in for a missing engine: it knows no words, so the manager offers its own alone.
class NoEngine final : public CandidateProvider {
public:
  // Answers inside the call, so callers must have their state ready before they convert.
  void convert(std::string_view, CandidatesCompletion completion) override { completion({}); }
  void learn(const ConversionCandidate&) override {}
  void predictions(const ConversionCandidate&, PredictionsCompletion completion) override {
    completion({});
  }
  void reset() override {}
};

// Builds a new calendar in the default time zone on each call. A null result on an ICU failure is
// allowed; learnFromCommit() then finds no date words.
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
  // The three defaults let the other methods call the provider, the clock and the calendar source
  // without testing for an empty one.
  if (!provider) {
    provider = std::make_shared<NoEngine>();
  }
  if (!clock) {
    clock = [] { return Moment::now(); };
  }
  if (!calendar) {
    calendar = defaultCalendar;
  }
  // The private constructor is out of reach for make_shared, hence the plain new. Shared ownership
  // is required, because the operations call shared_from_this().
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
    // The focus shows the chosen candidate, or the clause's reading when none is chosen, followed
    // by the untouched rest. For きょうは with a focus of 3 and 今日 chosen, the text is 今日は and the
    // highlight covers the first 2 UTF-16 units.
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
  // A list built for another reading is ignored, so the raw reading is shown until the candidates
  // match it again.
  if (!selectedIndex_ || *selectedIndex_ < 0 ||
      *selectedIndex_ >= static_cast<std::int64_t>(candidates_.size()) ||
      candidatesReading_ != reading_) {
    return {reading_, std::nullopt};
  }
  const ConversionCandidate& chosen = candidates_[static_cast<std::size_t>(*selectedIndex_)];
  const std::size_t covered = clampedCount(chosen.readingCount, readingLength);
  // A candidate that covers only the head is highlighted to set it apart from the unconverted
  // rest; one that covers the whole reading needs no highlight.
  if (covered < readingLength) {
    Utf16Range highlight{0, utf16Length(chosen.text)};
    return {chosen.text + std::string(dropFirst(reading_, covered)), highlight};
  }
  return {chosen.text, std::nullopt};
}

void CompositionManager::updateMarkedText() {
  Display shown = display();
  // The sink is called only when the text or the highlight differs from what it was last given.
  // changed() runs regardless, since the selection or the list may have changed behind the same
  // text.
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
  callHook(hooks.onChange);
}

void CompositionManager::dropFocus() {
  // Without a focus the generation stays put, so callers can drop a focus freely.
  if (!focusLength_) {
    return;
  }
  focusLength_.reset();
  focusCandidates_.clear();
  focusIndex_.reset();
  // Moving the generation on makes the stamp of a focus conversion still under way out of date.
  ++focusGeneration_;
}

void CompositionManager::resetProvider() {
  // Resets more than the engine: queued steps, focus, session texts and candidates go as well. The
  // reading and the predictions stay, so callers that end a composition clear those themselves.
  pendingSelects_ = 0;
  pendingCommit_ = false;
  dropFocus();
  sessionText_.clear();
  sessionReading_.clear();
  // Moved on before the engine is reset, so an answer that arrives during reset() already carries
  // an old stamp.
  ++generation_;
  candidates_.clear();
  candidatesReading_.clear();
  provider_->reset();
}

std::string CompositionManager::leftContext() const {
  std::string before;
  if (auto sink = sink_.lock()) {
    before = sink->contextBefore().value_or("");
  }
  // What the field holds is the text last sent, which can lag behind display(); display() serves
  // only when nothing is recorded as sent.
  const std::string marked = lastShown_.empty() ? display().text : lastShown_;
  // With 私はきょう before the caret and きょう marked, 5 − 3 clusters leave 私は. A field that does not
  // report marked text fails the suffix test and its text is returned whole.
  if (!marked.empty() && hasSuffix(before, marked)) {
    const std::size_t count = graphemeCount(marked);
    const std::size_t total = graphemeCount(before);
    // The counts are unsigned, so the comparison keeps the subtraction from wrapping.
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
  // Counts outside the range are harmless: a negative one drops nothing, one past the length drops
  // the whole reading. For はか, a drop of 1 with が added gives はが.
  const std::size_t dropped = clampedCount(dropCount, length);
  reading_.resize(firstGraphemes(reading_, length - dropped).size());
  reading_ += added;
  // Comes last because the engine may answer inline and a queued action or hook may change the
  // reading again.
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
  // With a selection or focus this only clears it, so the text is then appended to the full
  // reading. With an empty reading it deletes from the field, and the text starts a new
  // composition.
  deleteBackward();
  insert(added);
}

void CompositionManager::clearReading() {
  // The sink is not told, so callers that want text in the field call finishMarked() first. The
  // candidates and session texts are left to resetProvider(), which the callers run afterwards.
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
  // Each press takes back one layer: first the focus, then the selection, then a character of the
  // reading, and only with no composition a character of the field.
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
  // Checked before the field loses its character, so the host hears of the undo while the
  // committed text is still whole.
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
  // The number of deletions is fixed once from the text before the caret; the loop does not look
  // at the text again.
  const std::size_t count = WordDelete::count(before, justDeleted);
  for (std::size_t step = 0; step < count; ++step) {
    // Re-read each time: a hook may have dropped the sink.
    if (auto sink = sink_.lock()) {
      sink->deleteBackward();
    }
  }
  changed();
}

void CompositionManager::moveCursor(std::int64_t by) {
  // Forgotten even while composing, before the early return: after a caret move the next word no
  // longer follows the last one, and a delete no longer refers to it.
  lastCommitted_.reset();
  lastEventAt_.reset();
  if (!reading_.empty()) {
    return;
  }
  if (auto sink = sink_.lock()) {
    sink->moveCursor(by);
  }
}

} // namespace tessel
