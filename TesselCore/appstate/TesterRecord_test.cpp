/*
 * Covers three tester parts together: the record with its derived texts and JSON, the outbox rules
 * for deleting and sending, and the test-build check. Small builders make events and a sample
 * record, and tests then change the fields they are about. Times are plain numbers measured
 * against a fixed now, so the limits can be hit exactly.
 */
#include "TesselCore/appstate/TesterRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/appstate/TesterChannel.h"
#include "TesselCore/appstate/TesterOutbox.h"

namespace tessel {
namespace {

using RecordEvent = TesterRecord::Event;

// text and stripped get the same value, so a capital letter in an expected text marks a piece
// taken from a tidy answer.
RecordEvent heard(std::string text, std::optional<bool> tidyAsked = std::nullopt) {
  return {.t = 1, .kind = "heard", .text = text, .stripped = text, .tidyAsked = tidyAsked};
}
RecordEvent tidy(std::optional<std::string> accepted) {
  return {.t = 2, .kind = "tidy", .accepted = std::move(accepted)};
}
RecordEvent inserted(std::string text) {
  return {.t = 3, .kind = "inserted", .text = std::move(text)};
}

// Leaves v, the optional members, hasAudio and events unset, so their defaults show.
TesterRecord sampleRecord() {
  return {.id = "R1",
          .testerID = "T1",
          .locale = "ja-JP",
          .route = "keyboard",
          .startedAt = 1000,
          .device = "phone",
          .os = "26.0",
          .app = "Notes"};
}

TEST(TesterRecord, NewRecordIsVersion1WithoutEndAudioOrEvents) {
  const TesterRecord record = sampleRecord();
  EXPECT_EQ(record.v, 1);
  EXPECT_EQ(record.name, std::nullopt);
  EXPECT_EQ(record.endedAt, std::nullopt);
  EXPECT_EQ(record.end, std::nullopt);
  EXPECT_FALSE(record.hasAudio);
  EXPECT_TRUE(record.events.empty());
}

// A tidy answer ahead of the heard event is not found, as the search starts after it. In the
// absent-text case the second heard event asked, so the accepted A counts although no heard text
// exists.
TEST(TesterRecord, TextsOfTheEvents) {
  const struct {
    const char* name;
    std::vector<RecordEvent> events;
    std::string raw;
    std::string tidied;
    std::string inserted;
  } cases[] = {
      // The tidy answer after the second heard event still answers the first.
      {"later tidy answers earlier heard",
       {heard("a", true), heard("b"), tidy("A")},
       "ab",
       "Ab",
       ""},
      {"asked but last event", {heard("a", true)}, "a", "a", ""},
      {"tidy without accepted text", {heard("a", true), tidy(std::nullopt)}, "a", "a", ""},
      {"not asked", {heard("a", false), tidy("A")}, "a", "a", ""},
      {"both asked, one answer", {heard("a", true), heard("b", true), tidy("X")}, "ab", "XX", ""},
      {"no later tidy", {tidy("A"), heard("a", true), inserted("z")}, "a", "a", "z"},
      {"inserted texts",
       {heard("a"), inserted("x"), {.t = 4, .kind = "inserted"}, inserted("y")},
       "a",
       "a",
       "xy"},
      {"absent texts are skipped",
       {{.t = 0, .kind = "heard"}, {.t = 0, .kind = "heard", .tidyAsked = true}, tidy("A")},
       "",
       "A",
       ""},
      {"no events", {}, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TesterRecord record = sampleRecord();
    record.events = c.events;
    EXPECT_EQ(record.rawText(), c.raw);
    EXPECT_EQ(record.tidyText(), c.tidied);
    EXPECT_EQ(record.insertedText(), c.inserted);
  }
}

TEST(TesterRecord, JsonRoundTripLeavesAbsentMembersOut) {
  TesterRecord record = sampleRecord();
  // Members come out in alphabetical order, not in the order of the field table, and whole seconds
  // keep a decimal part.
  EXPECT_EQ(*encodeJson(record),
            R"({"app":"Notes","device":"phone","events":[],"hasAudio":false,"id":"R1",)"
            R"("locale":"ja-JP","os":"26.0","route":"keyboard","startedAt":1000.0,)"
            R"("testerID":"T1","v":1})");
  record.name = "Ann";
  record.endedAt = 1012.5;
  record.end = "stop";
  record.hasAudio = true;
  // Between them the three events set all nine event members, so none can drop out of the round
  // trip unnoticed.
  record.events = {heard("a", true), tidy("A"),
                   RecordEvent{.t = 5, .kind = "tidy", .model = "m", .reason = "r", .sec = 0.25}};
  const auto text = encodeJson(record);
  ASSERT_TRUE(text);
  EXPECT_EQ(decodeJson<TesterRecord>(*text), record);
}

// hasAudio and events have defaults in the struct but must still be present in the JSON. Optional
// members may be null and unknown ones are ignored; a wrong type inside one event rejects the
// whole record.
TEST(TesterRecord, DecodingIsStrict) {
  // Has no braces, hasAudio or events; the cases append those members, which is why they start
  // with a comma.
  const std::string_view base =
      R"("v":1,"id":"R","testerID":"T","locale":"ja","route":"r","startedAt":1,)"
      R"("device":"d","os":"o","app":"a")";
  const struct {
    std::string members;
    bool decodes;
  } cases[] = {
      {R"(,"hasAudio":false,"events":[])", true},
      {R"(,"hasAudio":false,"events":[],"name":null,"extra":[1])", true},
      {R"(,"events":[])", false}, // without hasAudio
      {R"(,"hasAudio":false)", false},
      {R"(,"hasAudio":"no","events":[])", false},
      {R"(,"hasAudio":false,"events":[],"endedAt":"soon")", false},
      {R"(,"hasAudio":false,"events":[{"t":1}])", false}, // an event without kind
      {R"(,"hasAudio":false,"events":[{"t":1,"kind":"heard","tidyAsked":1}])", false},
      {R"(,"hasAudio":false,"events":[{"t":1,"kind":"heard","sec":null}])", true},
  };
  for (const auto& c : cases) {
    const std::string text = "{" + std::string(base) + c.members + "}";
    SCOPED_TRACE(text);
    EXPECT_EQ(decodeJson<TesterRecord>(text).has_value(), c.decodes);
  }
}

TEST(TesterOutbox, ExpiresBeyond300AndOlderThanSevenDays) {
  constexpr double now = 1'000'000;
  std::vector<TesterOutbox::Entry> entries;
  // Ages run from 100 to 400 s, far below the limit, so e300 expires by count alone: it sorts to
  // position 300, the first one past the 300 kept.
  for (int index = 0; index < 301; ++index) {
    entries.push_back({"e" + std::to_string(index), now - 100 - index}); // within the last day
  }
  std::ranges::swap(entries.front(), entries.back()); // the oldest first in the input
  EXPECT_EQ(TesterOutbox::expired(entries, now), std::vector<std::string>{"e300"});

  // The limit is exclusive: an age of 604800 s is kept, 604801 s is not.
  const std::vector<TesterOutbox::Entry> aged = {
      {"exact", now - 604800},
      {"older", now - 604801},
      {"fresh", now},
      {"oldest", now - 700000},
  };
  EXPECT_EQ(TesterOutbox::expired(aged, now), (std::vector<std::string>{"older", "oldest"}));
  EXPECT_TRUE(TesterOutbox::expired({}, now).empty());
}

TEST(TesterOutbox, EqualStartsKeepTheirOrderAndNaNStartsCountAsOldest) {
  constexpr double now = 10'000;
  std::vector<TesterOutbox::Entry> entries;
  // Placed first so that keeping its input position would let it survive; it has to sort behind
  // all 301 equal entries to expire.
  entries.push_back({"nan", std::nan("")});
  for (int index = 0; index < 301; ++index) {
    entries.push_back({"same" + std::to_string(index), now});
  }
  // Position 300 onwards: the last of the equal entries, then the NaN one.
  EXPECT_EQ(TesterOutbox::expired(entries, now), (std::vector<std::string>{"same300", "nan"}));
}

// An end takes precedence over the start: a record that ended 25 s ago is ready though it also
// started just 25 s ago, far short of 600. Both limits are inclusive, at 20 s and 600 s.
TEST(TesterOutbox, ReadyAfterTheSettleTime) {
  constexpr double now = 5000;
  const struct {
    std::optional<double> endedAt;
    double startedAt;
    bool ready;
  } cases[] = {
      {now - 19, now - 100, false},     {now - 20, now - 100, true},     {now - 25, now - 25, true},
      {std::nullopt, now - 599, false}, {std::nullopt, now - 600, true},
  };
  for (const auto& c : cases) {
    TesterRecord record = sampleRecord();
    record.startedAt = c.startedAt;
    record.endedAt = c.endedAt;
    EXPECT_EQ(TesterOutbox::ready(record, now), c.ready)
        << record.endedAt.value_or(-1) << " " << record.startedAt;
  }
}

TEST(TesterChannel, TestFlightNeedsTheSandboxReceiptAndNoProfile) {
  // The check is constexpr, so a wrong rule stops the build instead of failing a run. The receipt
  // name must match exactly, including its case.
  static_assert(TesterChannel::isTestFlight("sandboxReceipt", false));
  static_assert(!TesterChannel::isTestFlight("sandboxReceipt", true));
  static_assert(!TesterChannel::isTestFlight(std::nullopt, false));
  static_assert(!TesterChannel::isTestFlight("receipt", false));
  static_assert(!TesterChannel::isTestFlight("SandboxReceipt", false));
  EXPECT_EQ(TesterChannel::folder, "tester");
}

} // namespace
} // namespace tessel
