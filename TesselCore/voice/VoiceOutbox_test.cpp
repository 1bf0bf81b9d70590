/*
 * Drives the outbox through a sequence of deliveries, tidy answers and flushes, comparing the
 * returned effects and the kept state after each step. Small factories wrap an event as a function
 * of the outbox, so a table row can hold it until its turn. The PrintTo overloads sit in the
 * namespace of the outbox types, where the test library finds them by argument-dependent lookup. A
 * second test covers equality, canonical comparison and stage names.
 */
#include "TesselCore/voice/VoiceOutbox.h"

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

namespace tessel {

using Outbox = VoiceOutbox<std::string>;

// Readable effects in failure messages.
void PrintTo(const Outbox::Insert& insert, std::ostream* out) {
  *out << "insert(" << insert.text << " → " << insert.target.value_or("∅") << ", "
       << toRaw(insert.stage) << ")";
}
void PrintTo(const Outbox::Tidy& tidy, std::ostream* out) {
  *out << "tidy(" << tidy.id << ", " << tidy.text << ")";
}
void PrintTo(const Outbox::Replace& replace, std::ostream* out) {
  *out << "replace(" << replace.flushed << " by " << replace.with << " in "
       << replace.target.value_or("∅") << ")";
}
void PrintTo(const Outbox::Waiting& waiting, std::ostream* out) {
  *out << "(" << waiting.id << ", " << waiting.text << ", " << waiting.target.value_or("∅") << ")";
}

namespace {

using Stage = VoiceOutboxStage;
using Effects = Outbox::Effects;
using Insert = Outbox::Insert;
using Tidy = Outbox::Tidy;
using Replace = Outbox::Replace;
using Waiting = Outbox::Waiting;

// The closure owns copies of the text and target, so they are still alive when the row runs, long
// after the factory has returned.
std::function<Effects(Outbox&)> deliver(std::string text, std::optional<std::string> target,
                                        bool tidy) {
  return [=](Outbox& outbox) { return outbox.deliver(text, target, tidy); };
}
// The text is kept as an owned string and turned into a view only during the call. Absent means
// the pass gave no answer, which differs from an empty answer.
std::function<Effects(Outbox&)> answer(std::int64_t id, std::optional<std::string> text) {
  return [=](Outbox& outbox) {
    return outbox.tidied(id, text ? std::optional<std::string_view>(*text) : std::nullopt);
  };
}
std::function<Effects(Outbox&)> flush() {
  return [](Outbox& outbox) { return outbox.flush(); };
}

// One outbox through every row of its transition table, in order.
TEST(VoiceOutbox, TransitionTable) {
  // `waiting` and `flushed` are the state expected after the event. Rows depend on the ones before
  // them, because ids continue through the table: an empty or raw delivery takes none, so T4 gets
  // 4, raw T5 gets nothing and T6 gets 5. Inserting or moving a delivery with a tidy pass
  // therefore shifts the ids in later rows.
  const struct {
    const char* row;
    std::function<Effects(Outbox&)> event;
    Effects effects;
    std::optional<Waiting> waiting;
    std::optional<Waiting> flushed;
  } steps[] = {
      {"flush with nothing waiting", flush(), {}, {}, {}},
      {"empty text, tidy wanted: no id used", deliver("", "G0", true), {}, {}, {}},
      {"text with tidy", deliver("T1", "G1", true), {Tidy{1, "T1"}}, Waiting{1, "T1", "G1"}, {}},
      {"second text flushes the first",
       deliver("T2", "G2", true),
       {Insert{"T1", "G1", Stage::flush}, Tidy{2, "T2"}},
       Waiting{2, "T2", "G2"},
       Waiting{1, "T1", "G1"}},
      {"late answer for the flushed text replaces it",
       answer(1, "T1!"),
       {Replace{"T1", "T1!", "G1"}},
       Waiting{2, "T2", "G2"},
       {}},
      {"a second late answer is ignored", answer(1, "T1?"), {}, Waiting{2, "T2", "G2"}, {}},
      {"no answer for the waiting text types it as heard",
       answer(2, std::nullopt),
       {Insert{"T2", "G2", Stage::fallback}},
       {},
       {}},
      {"an answer after the fallback is ignored", answer(2, "T2!"), {}, {}, {}},
      {"text with tidy", deliver("T3", "G3", true), {Tidy{3, "T3"}}, Waiting{3, "T3", "G3"}, {}},
      {"an empty answer is typed as given",
       answer(3, ""),
       {Insert{"", "G3", Stage::tidied}},
       {},
       {}},
      {"text with tidy", deliver("T4", "G4", true), {Tidy{4, "T4"}}, Waiting{4, "T4", "G4"}, {}},
      {"raw text flushes the waiting text first (and uses no id)",
       deliver("T5", "G5", false),
       {Insert{"T4", "G4", Stage::flush}, Insert{"T5", "G5", Stage::raw}},
       {},
       Waiting{4, "T4", "G4"}},
      {"a late answer equal to the flushed text only forgets it", answer(4, "T4"), {}, {}, {}},
      {"text with tidy", deliver("T6", {}, true), {Tidy{5, "T6"}}, Waiting{5, "T6", {}}, {}},
      {"flush types it", flush(), {Insert{"T6", {}, Stage::flush}}, {}, Waiting{5, "T6", {}}},
      {"no late answer only forgets it", answer(5, std::nullopt), {}, {}, {}},
      {"text with tidy", deliver("T7", "G7", true), {Tidy{6, "T7"}}, Waiting{6, "T7", "G7"}, {}},
      {"empty text only flushes",
       deliver("", "G8", false),
       {Insert{"T7", "G7", Stage::flush}},
       {},
       Waiting{6, "T7", "G7"}},
      {"text with tidy",
       deliver("T8", "G8", true),
       {Tidy{7, "T8"}},
       Waiting{7, "T8", "G8"},
       Waiting{6, "T7", "G7"}},
      {"a later flush overwrites the flushed record",
       flush(),
       {Insert{"T8", "G8", Stage::flush}},
       {},
       Waiting{7, "T8", "G8"}},
      {"an answer for the overwritten record is ignored",
       answer(6, "T7!"),
       {},
       {},
       Waiting{7, "T8", "G8"}},
      {"an answer for the waiting text when a flushed one is kept",
       deliver("T9", "G9", true),
       {Tidy{8, "T9"}},
       Waiting{8, "T9", "G9"},
       Waiting{7, "T8", "G8"}},
      {"answer for the waiting id leaves the flushed record",
       answer(8, "T9!"),
       {Insert{"T9!", "G9", Stage::tidied}},
       {},
       Waiting{7, "T8", "G8"}},
      {"an unknown id changes nothing", answer(42, "x"), {}, {}, Waiting{7, "T8", "G8"}},
  };
  Outbox outbox;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.row);
    // The event must run first, since it changes the outbox that the next checks read. Effects are
    // compared as a list, so their order counts: a flushed text has to be inserted before the
    // newer text is tidied or typed, or the dictation would appear out of order.
    EXPECT_EQ(step.event(outbox), step.effects);
    EXPECT_EQ(outbox.waiting(), step.waiting);
    EXPECT_EQ(outbox.isWaiting(), step.waiting.has_value());
    EXPECT_EQ(outbox.flushedLast(), step.flushed);
  }
}

TEST(VoiceOutbox, ComparesStateAndIdsAndCanonicalAnswers) {
  Outbox first;
  Outbox second;
  EXPECT_EQ(first, second);
  first.deliver("a", "G", false); // no id used, nothing kept
  EXPECT_EQ(first, second);
  first.deliver("a", "G", true);
  first.tidied(1, "A");
  // Equality includes the id counter: both outboxes have nothing waiting and nothing flushed, but
  // the counter is 1 in the first and 0 in the second.
  EXPECT_NE(first, second); // same fields, but one id used
  // A late answer canonically equal to the flushed text is no change.
  Outbox outbox;
  // The held text is か followed by a combining voiced mark, and the answer below is the single
  // character が. Their bytes differ but they are canonically equal, so typing over the field would
  // change nothing visible and no Replace is returned. The flush is needed to reach this branch;
  // an answer for text still waiting would be inserted as given.
  outbox.deliver("か\u3099", "G", true);
  outbox.flush();
  EXPECT_EQ(outbox.tidied(1, "が"), Effects{});
  EXPECT_EQ(fromRaw<VoiceOutboxStage>("fallback"), Stage::fallback);
  // Raw names match exactly, so a capital letter makes the name unknown.
  EXPECT_EQ(fromRaw<VoiceOutboxStage>("Flush"), std::nullopt);
}

} // namespace
} // namespace tessel
