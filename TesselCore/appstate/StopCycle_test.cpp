/*
 * Checks the mode key's cycle: the walk through the stops, the return to the last used one, and
 * loading and saving. The state is a plain aggregate, so tests set it directly as {current,
 * usedHere, lastUsed} and compare whole cycles, which also catches a field that changed by
 * mistake.
 */
#include "TesselCore/appstate/StopCycle.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "TesselCore/base/Bytes.h"
#include "TesselCore/base/MemorySuite.h"

namespace tessel {
namespace {

constexpr Stop kana = Stop::kana;
constexpr Stop alphabet = Stop::alphabet;
constexpr Stop number = Stop::number;
constexpr Stop emoji = Stop::emoji;
const std::vector<Stop> allStops = {kana, alphabet, number, emoji};

TEST(StopCycle, ConvertsToAndFromInputModes) {
  EXPECT_EQ(mode(kana), InputMode::kana);
  EXPECT_EQ(mode(alphabet), InputMode::alphabet);
  EXPECT_EQ(mode(number), InputMode::number);
  EXPECT_EQ(mode(emoji), std::nullopt);
  // An input mode added to the cases but not to toStop() would fall back to kana and fail here.
  for (const InputMode inputMode : allCases<InputMode>()) {
    EXPECT_EQ(mode(toStop(inputMode)), inputMode);
  }
  EXPECT_EQ(allCases<Stop>(), (std::array{kana, alphabet, number, emoji}));
}

TEST(StopCycle, WalksTheStopsInOrderAndWraps) {
  StopCycle cycle;
  std::vector<Stop> visited;
  // Nothing is typed between presses, so usedHere stays false and the walk visits all four stops,
  // the fourth press wrapping to kana.
  for (int press = 0; press < 4; ++press) {
    const Stop next = cycle.next(allStops);
    visited.push_back(next);
    cycle.moved(next);
  }
  EXPECT_EQ(visited, (std::vector{alphabet, number, emoji, kana}));
}

TEST(StopCycle, ReturnsToTheLastUsedStopOnlyAfterTypingHere) {
  StopCycle cycle;
  cycle.used();
  cycle.moved(alphabet);
  // kana was typed at before leaving, so it becomes lastUsed, and arriving clears usedHere.
  EXPECT_EQ(cycle, (StopCycle{alphabet, false, kana}));
  EXPECT_EQ(cycle.next(allStops), number); // nothing typed at alphabet yet
  cycle.used();
  EXPECT_EQ(cycle.next(allStops), kana);
  // The last used stop must be offered.
  EXPECT_EQ(cycle.next(std::vector{alphabet, number}), number);

  // Leaving an unused stop keeps the earlier last used stop.
  StopCycle unused{number, false, kana};
  unused.moved(emoji);
  EXPECT_EQ(unused, (StopCycle{emoji, false, kana}));
}

TEST(StopCycle, MovingToTheCurrentStopChangesNothing) {
  // With true, handling the move like any other would clear usedHere and set lastUsed to alphabet.
  for (const bool usedHere : {false, true}) {
    StopCycle cycle{alphabet, usedHere, kana};
    cycle.moved(alphabet);
    EXPECT_EQ(cycle, (StopCycle{alphabet, usedHere, kana}));
  }
}

// Members left out of a case mean not used and no lastUsed, so {emoji} sets just current. Where
// current and lastUsed are both kana, going back would leave the key stuck, so the walk moves on
// to alphabet.
TEST(StopCycle, NextOverDifferentOffers) {
  const struct {
    StopCycle cycle;
    std::vector<Stop> available;
    Stop expected;
  } cases[] = {
      {{emoji}, {kana, alphabet, number}, kana}, // nothing after emoji: the first offered
      {{kana}, {number}, number},
      {{kana}, {}, kana},
      {{emoji, true, number}, {}, emoji},
      {{alphabet}, {emoji, kana, kana}, emoji}, // unavailable current: the next one after it
      {{number}, {alphabet, kana}, kana},       // nothing after number offered: wrap
      {{kana}, {emoji, number, kana, alphabet}, alphabet}, // order of the offer does not matter
      {{kana, true, kana}, allStops, alphabet},            // lastUsed equal to current
      {{number, true, std::nullopt}, allStops, emoji},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(toRaw(c.cycle.current)));
    EXPECT_EQ(c.cycle.next(c.available), c.expected);
  }
}

TEST(StopCycle, SavesAndLoadsThroughASuite) {
  MemorySuite suite;
  EXPECT_EQ(StopCycle::load(suite), StopCycle{});

  const StopCycle cycles[] = {{emoji, true, alphabet}, {number, false, std::nullopt}};
  for (const auto& cycle : cycles) {
    // Both cycles go to one suite, so the second save must replace the first, including its
    // lastUsed.
    ASSERT_TRUE(cycle.save(suite));
    EXPECT_EQ(StopCycle::load(suite), cycle);
  }
  // The suite still holds the second cycle, whose absent lastUsed is not written at all.
  EXPECT_EQ(toString(*suite.bytes(StopCycle::key)), R"({"current":"number","usedHere":false})");
}

// Loading has no partial result: one missing or mistyped member gives up the whole stored cycle.
// Names are matched by case, so Emoji is refused.
TEST(StopCycle, StoredDataThatDoesNotDecodeLoadsAsInitial) {
  const std::string_view stored[] = {
      R"({"current":"emoji"})", // no usedHere
      R"({"current":"symbols","usedHere":true})",
      R"({"current":"Emoji","usedHere":true})",
      R"({"current":"emoji","usedHere":1})",
      R"({"current":"emoji","usedHere":true,"lastUsed":"moon"})",
      R"(["emoji"])",
      "not json",
      "",
  };
  for (const auto text : stored) {
    SCOPED_TRACE(text);
    MemorySuite suite;
    suite.set(StopCycle::key, toBytes(text));
    EXPECT_EQ(StopCycle::load(suite), StopCycle{});
  }
  // Data of another type under the key is no cycle either.
  MemorySuite suite;
  suite.set(StopCycle::key, R"({"current":"emoji","usedHere":true})");
  EXPECT_EQ(StopCycle::load(suite), StopCycle{});

  // A null lastUsed and unknown members are accepted.
  suite.set(StopCycle::key,
            toBytes(R"({"current":"emoji","usedHere":true,"lastUsed":null,"extra":1})"));
  EXPECT_EQ(StopCycle::load(suite), (StopCycle{emoji, true}));
}

} // namespace
} // namespace tessel
