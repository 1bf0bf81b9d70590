/*
 * Tests how CounterMemory counts, ranks and stores counters. The ranking tests rely on the order
 * of the real default list, so a change to its first entries or its last one shows up here too.
 */
#include "TesselCore/composition/CounterMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/words/AlnumWords.h"

namespace tessel {
namespace {

using Texts = std::vector<std::string>;

// The count must not exceed the size of the texts.
Texts firstOf(const Texts& texts, std::size_t count) {
  return Texts(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(count));
}

TEST(CounterMemory, OrdersTheDefaultsByCountKeepingTheirOrderOtherwise) {
  const auto& defaults = AlnumWords::defaultCounters();
  CounterMemory memory;
  EXPECT_EQ(memory.order(defaults), defaults);

  memory.record("本");
  memory.record("枚");
  memory.record("本");
  memory.record("匹"); // typed by hand: not a default counter
  memory.record("");
  EXPECT_EQ(memory.counts, (std::map<std::string, std::int64_t>{{"本", 2}, {"枚", 1}}));

  const auto ordered = memory.order(defaults);
  // The two counted entries lead, by 2 and 1; the rest follow with count 0 in their default order.
  EXPECT_EQ(firstOf(ordered, 5), (Texts{"本", "枚", "個", "人", "回"}));
  EXPECT_EQ(ordered.size(), defaults.size());
  EXPECT_EQ(ordered.back(), "%");

  EXPECT_TRUE(memory.order({}).empty());
  // A text that is no default counter counts 0, even when a stored record counts it.
  auto stored = decodeJson<CounterMemory>(R"({"counts":{"匹":9,"本":2}})");
  ASSERT_TRUE(stored);
  // The stored 9 is not looked up, so the first two texts tie at 0 and keep their order behind the
  // one with 2.
  EXPECT_EQ(stored->order(Texts{"匹", "個", "本"}), (Texts{"本", "匹", "個"}));
}

TEST(CounterMemory, CountsSaturate) {
  auto memory = decodeJson<CounterMemory>(R"({"counts":{"個":9223372036854775807}})");
  ASSERT_TRUE(memory);
  // The count starts at the maximum, so one more use must leave it there.
  memory->record("個");
  EXPECT_EQ(memory->counts.at("個"), INT64_MAX);
}

TEST(CounterMemory, JsonIsStrictAndRoundTrips) {
  CounterMemory memory;
  memory.record("%");
  memory.record("歳");
  const auto text = encodeJson(memory);
  ASSERT_TRUE(text);
  EXPECT_EQ(decodeJson<CounterMemory>(*text), memory);

  // In turn: the field is missing, has the wrong type, holds a fraction, holds a string.
  for (const char* stored :
       {R"({})", R"({"counts":[]})", R"({"counts":{"個":1.5}})", R"({"counts":{"個":"1"}})"}) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(decodeJson<CounterMemory>(stored), std::nullopt);
  }
}

} // namespace
} // namespace tessel
