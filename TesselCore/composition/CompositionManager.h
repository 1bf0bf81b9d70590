#pragma once
// The kana-kanji composition session: the reading being typed, its marked text in the host's
// field, the candidate list merged from the conversion engine and the library's word sources,
// the selection and the focused clause.
//
// Re-entrancy. The manager runs on the host's one thread, but its hooks and the provider may
// call back in:
// - a conversion completion may run inside convert(); stamps are taken and state updated before
//   the call, and nothing is touched after handing a completion to the provider;
// - hooks run mid-operation and the host may call back in (selectNext from onChange): no
//   reference, iterator or index into member containers is held across a hook or provider
//   call, state is read again afterwards;
// - a public operation that calls out keeps the manager alive meanwhile, so a host dropping
//   its last reference inside a hook frees nothing under the call;
// - the chain finishList → commit → refresh of the rest → inline answer → finishList ends:
//   every pass commits at least one character and clears the queued commit first;
// - an engine completion is taken once: a repeated call with the same stamp is dropped.
// Counts are grapheme clusters; only highlight ranges are UTF-16 units.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/calendar.h>

#include "TesselCore/base/Moment.h"
#include "TesselCore/base/Utf16Range.h"
#include "TesselCore/composition/CounterMemory.h"
#include "TesselCore/input/CandidateProvider.h"
#include "TesselCore/input/ConversionCandidate.h"
#include "TesselCore/input/LearnedChoices.h"
#include "TesselCore/input/MarkedTextSink.h"
#include "TesselCore/input/TextSink.h"
#include "TesselCore/input/TypingEvent.h"
#include "TesselCore/input/UsageFeatures.h"
#include "TesselCore/words/PhraseMemory.h"
#include "TesselCore/words/UserLexicon.h"

namespace tessel {

class CompositionManager : public TextSink,
                           public std::enable_shared_from_this<CompositionManager> {
public:
  // A completion the host's language model proposed: its text and the kana it reads as.
  struct AICompletion {
    std::string text;
    std::string kana;
  };
  using WordsHook = std::function<std::vector<std::string>(std::string_view)>;
  // Which offer a committed candidate was: the first one shown with its reading count, or
  // another.
  enum class Offer { first, other };
  // A fresh calendar in the zone that date words are written in.
  using CalendarSource = std::function<std::unique_ptr<icu::Calendar>()>;

  // User lexicon candidates are prefix matches; at most this many predictions among them.
  static constexpr std::int64_t lexiconPredictionLimit = 10;
  // Phrase completions placed among the conversion results.
  static constexpr std::size_t phraseCompletionLimit = 2;
  // A deletion this soon after a typing event takes it back.
  static constexpr double quickUndoSeconds = 5.0;

  // The sink is held weakly, the provider for the manager's whole life; without a provider the
  // manager offers only its own words. The clock and the
  // calendar source default to the system clock and the default time zone.
  static std::shared_ptr<CompositionManager> create(std::weak_ptr<MarkedTextSink> sink,
                                                    std::shared_ptr<CandidateProvider> provider,
                                                    Clock clock = {}, CalendarSource calendar = {});

  // What the host hears and is asked. Each hook runs through a copy, so the host may replace
  // it from inside; an empty one is an absent hook.
  struct Hooks {
    std::function<void()> onChange;
    // A committed word was learned: its reading, its text and the offer it was.
    std::function<void(std::string_view, std::string_view, Offer)> onCommitWord;
    std::function<void()> onLearn;
    // The head of the reading was committed: the text committed so far in this composition.
    std::function<void(std::string_view)> onPartialCommit;
    std::function<void(const TypingEvent&)> onTypingEvent;
    std::function<void()> onTypingUndo;
    // The reading to convert in place of the typed one.
    std::function<std::string(std::string_view)> conversionReading;
    // The field's text after the caret.
    std::function<std::string()> contextAfter;
  };

  // The manager's own words, offered beside the conversion engine's.
  struct WordSources {
    UserLexicon lexicon;
    PhraseMemory memory;
    LearnedChoices learned;
    // Counter words committed after numbers; they order the counters offered for a number.
    CounterMemory counters;
    WordsHook emojiLookup;
    WordsHook alnumCompletions;
    WordsHook loanwords;
  };

  // Settable by the host.
  Hooks hooks;
  WordSources sources;
  // Whether commits teach the phrase memory and the counters and record typing events.
  bool remembers = true;
  bool dateCandidates = true;
  // Context features learned from typing; absent switches typing events off.
  std::optional<UsageFeatures> usage;
  // Whether the context ranker reorders the engine's answers with `usage`.
  bool contextRanking = false;

  // Published state.
  const std::string& reading() const { return reading_; }
  const std::vector<ConversionCandidate>& candidates() const { return candidates_; }
  const std::string& candidatesReading() const { return candidatesReading_; }
  std::optional<std::int64_t> selectedIndex() const { return selectedIndex_; }
  const std::vector<std::string>& predictions() const { return predictions_; }
  std::int64_t predictionRevision() const { return predictionRevision_; }
  std::optional<std::int64_t> focusLength() const { return focusLength_; }
  const std::vector<ConversionCandidate>& focusCandidates() const { return focusCandidates_; }
  std::optional<std::int64_t> focusIndex() const { return focusIndex_; }
  bool isComposing() const { return !reading_.empty(); }
  bool isPlainReading() const { return !focusLength_ && !selectedIndex_; }
  // Candidate texts before context ranking and the katakana slot.
  const std::vector<std::string>& unrankedTexts() const { return unrankedTexts_; }

  // TextSink: the reading when composing, else the field's text before the caret.
  std::optional<std::string> contextBefore() const override;
  // Key input: appended to the reading.
  void insert(std::string_view text) override;
  // Clears a selection or focus first; otherwise deletes the reading's last character.
  void deleteBackward() override;
  // Moves the field's caret; not while composing.
  void moveCursor(std::int64_t by) override;
  // Replaces the reading's last character on a plain reading.
  void replaceLast(std::string_view text) override;

  // Replaces the last `count` characters of the reading (none for 0 or less) with the text.
  void replaceTail(std::int64_t count, std::string_view text);
  // Inside a composition empties the reading; outside deletes a word of the field's text.
  // `justDeleted` is the character the previous delete removed moments before.
  void deleteWord(std::optional<std::string_view> justDeleted);
  // Forgets the composition without telling the text field.
  void abandon();
  // Steps the selection, or queues the step while the engine's answer is on its way.
  void selectNext();

  // Moves the end of the focused clause by `delta` characters, or starts a focus.
  void moveBoundary(std::int64_t delta);
  // Focuses the first `length` characters as one clause with its own candidates.
  void setFocus(std::int64_t length);
  // Leaves the focus; the whole reading's candidates come back.
  void clearFocus();
  // What the candidate bar shows: predictions, the focus candidates or the current candidates.
  std::vector<std::string> barWords() const;
  bool barIsCurrent() const;
  std::optional<std::int64_t> barSelected() const;

  // Commits the selection (or the focused clause's), else the reading as it is shown; queued
  // while selection steps wait for the engine's answer.
  void commitSelectedOrReading();
  // Commits a candidate of the current list; nothing when it no longer fits the reading.
  void commit(const ConversionCandidate& candidate);
  // Commits a candidate of the focused clause.
  void commitFocus(const ConversionCandidate& candidate);
  // Commits the shown text without learning from it.
  void commitAsIs();
  // Ends the composition by writing another text in its place, without learning.
  void commitReplacing(std::string_view text);
  // Forgets the last committed word and the quick-undo moment.
  void forgetLastCommit();

  // The user tapped the bar entry at that index; an index outside the list does nothing.
  void selectBar(std::int64_t index);

  // The user tapped a prediction: inserted into the field and learned after the last word.
  void insertPrediction(std::string_view text);
  void clearPredictions();
  // True when no reading is composed and a last committed word is known.
  bool canPredict() const { return reading_.empty() && lastCommitted_.has_value(); }
  // The model's predictions last merged.
  const std::set<std::string>& aiPredictions() const { return aiPredictions_; }
  // The bar entries that came from the model.
  std::set<std::string> barAIWords() const;
  // Places the model's pick first when it saw exactly the current list; false otherwise.
  bool applyAIPick(std::string_view pick, std::string_view forReading,
                   const std::vector<std::string>& texts);
  // Inserts the model's completions of the reading after the first candidate.
  bool applyAICompletions(const std::vector<AICompletion>& items, std::string_view forReading);
  // Merges the model's predictions after the own ones, when the revision still holds.
  bool applyAIPredictions(const std::vector<std::string>& texts, std::int64_t revision);
  // Takes back what the usage features learned from the event.
  void retractUsage(const TypingEvent& event);

  // The field's text before the caret with the marked text cut off its end.
  std::string leftContext() const;

private:
  struct Display {
    std::string text;
    std::optional<Utf16Range> highlight;
  };

  CompositionManager(std::weak_ptr<MarkedTextSink> sink,
                     std::shared_ptr<CandidateProvider> provider, Clock clock,
                     CalendarSource calendar);

  Display display() const;
  void updateMarkedText();
  void dropFocus();
  // Forgets the reading and what was shown of it, with its selection and focus.
  void clearReading();
  void resetProvider();
  void changed();
  // Replaces predictions as a counted replacement.
  void replacePredictions(std::vector<std::string> list);
  // Rewrites predictions without counting as a replacement.
  void refillPredictions(std::vector<std::string> list);
  void requestPredictions(const ConversionCandidate& after, const std::string& forReading);
  void receivePredictions(std::vector<std::string> texts, std::int64_t stamp,
                          const std::vector<std::string>& own);
  void checkQuickUndo();
  // What the user saw of a candidate being committed.
  struct CommitView {
    // The field's text before the composition, read only when usage features are kept.
    std::string left;
    std::vector<std::string> shown;
    // The model's pick, placed first, is the candidate.
    bool pickPlaced = false;
    Offer offer = Offer::first;
  };
  CommitView commitView(const ConversionCandidate& candidate) const;
  // Commits the candidate: writes it, learns from it, cuts its reading and goes on with the
  // rest of the reading or finishes the composition.
  void commitCandidate(const ConversionCandidate& candidate);
  // What a commit teaches: a word its learned choice and a typing event, a number the counter
  // written after it, symbol variants and date words nothing; and, while the manager
  // remembers, every commit the phrase memory.
  void learnFromCommit(const ConversionCandidate& candidate, const std::string& committedReading,
                       const CommitView& view, Moment now);
  // After the commit of the reading's last clause: the whole composition remembered as a
  // word, the engine reset, and what comes next.
  void finishComposition(const ConversionCandidate& candidate, const std::string& committedReading,
                         Moment now);
  void recordTypingEvent(const std::string& forReading, const std::string& text,
                         const std::string& left, std::vector<std::string> shown,
                         TypingEvent::Source source);
  std::vector<std::string> shownTexts() const;
  void editReading(std::int64_t dropCount, std::string_view text);

  void refreshCandidates();
  // The receivers own their texts: an engine may destroy the running completion, and what it
  // captured, when a hook ends the composition meanwhile.
  void receiveConversion(std::vector<ConversionCandidate> list, std::int64_t stamp,
                         std::string converted, std::string forReading);
  void receiveFocusConversion(std::vector<ConversionCandidate> list, std::int64_t stamp,
                              std::int64_t length, std::string head);
  std::vector<ConversionCandidate> localAlnumCandidates(const std::string& converted);
  std::vector<ConversionCandidate> addLocalWords(std::vector<ConversionCandidate> list,
                                                 const std::string& converted);
  std::vector<ConversionCandidate> addPhrasesAndEmoji(std::vector<ConversionCandidate> list,
                                                      const std::string& converted);
  std::vector<std::string> emojiSuggestions(std::string_view reading);
  void setCandidates(std::vector<ConversionCandidate> list, std::string forReading);
  void finishList();

  std::string reading_;
  std::vector<ConversionCandidate> candidates_;
  std::string candidatesReading_;
  std::optional<std::int64_t> selectedIndex_;
  std::vector<std::string> predictions_;
  std::int64_t predictionRevision_ = 0;
  std::int64_t ownPredictionCount_ = 0;
  std::set<std::string> aiPredictions_;
  std::optional<std::pair<std::string, std::string>> aiPick_;
  std::optional<std::pair<std::string, std::set<std::string>>> aiCompletions_;
  std::string lastShown_;
  std::optional<Utf16Range> lastHighlight_;
  std::optional<std::int64_t> focusLength_;
  std::vector<ConversionCandidate> focusCandidates_;
  std::optional<std::int64_t> focusIndex_;
  std::int64_t focusGeneration_ = 0;
  // The focus generation whose conversion answer was taken already.
  std::int64_t answeredFocusGeneration_ = -1;
  std::string sessionText_;
  std::string sessionReading_;
  std::int64_t pendingSelects_ = 0;
  bool pendingCommit_ = false;
  std::weak_ptr<MarkedTextSink> sink_;
  std::shared_ptr<CandidateProvider> provider_;
  std::int64_t generation_ = 0;
  // The generation whose conversion answer was taken already.
  std::int64_t answeredGeneration_ = -1;
  std::vector<std::string> unrankedTexts_;
  std::optional<std::string> lastCommitted_;
  std::optional<Moment> lastEventAt_;
  Clock clock_;
  CalendarSource calendar_;
};

} // namespace tessel
