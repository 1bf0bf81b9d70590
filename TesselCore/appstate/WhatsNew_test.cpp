/*
 * Checks the announcement's version parsing, built-in content, paging and device filter, then the
 * gate that counts showings in a preference suite. Each gate test starts from an empty MemorySuite
 * and calls onAppear several times, because the answer depends on the id and count that earlier
 * calls stored. The tests on current() spell out its id, items and rows, so they have to change
 * along with the announcement.
 */
#include "TesselCore/appstate/WhatsNew.h"

#include <gtest/gtest.h>

#include <string_view>

#include "TesselCore/appstate/WhatsNewGate.h"
#include "TesselCore/base/MemorySuite.h"

namespace tessel {
namespace {

using Demo = WhatsNew::Item::Demo;

TEST(WhatsNew, MajorVersionOfTheId) {
  const struct {
    std::string_view id;
    std::int64_t major;
    bool isMajor;
  } cases[] = {
      {"2.0", 2, true},
      {"2.1", 2, false},
      {"3", 3, true},
      {"2.0.0", 2, true},
      {"2.0.1", 2, false},
      {"abc", 0, false},
      {"", 0, false},
      {"...", 0, false},
      {"2..0", 2, true},  // empty parts are dropped
      {".3.", 3, true},   // so are leading and trailing ones
      {"+4.-0", 4, true}, // a sign is part of a decimal integer
      {"-1.0", -1, true},
      {"2.0a", 2, false}, // a part with a suffix does not read
      {"2.x", 2, false},
      {"2b.0", 0, false},
      {"99999999999999999999.0", 0, false}, // beyond 64 bits
      {" 2.0", 0, false},
  };
  for (const auto& c : cases) {
    // Names the id in a failure message, as all rows share the two expectations below.
    SCOPED_TRACE(c.id);
    const WhatsNew news{.id = std::string(c.id)};
    EXPECT_EQ(news.major(), c.major);
    EXPECT_EQ(news.isMajor(), c.isMajor);
  }
}

TEST(WhatsNew, CurrentAnnouncement) {
  const WhatsNew& news = WhatsNew::current();
  EXPECT_EQ(news.id, "2.0");
  EXPECT_TRUE(news.isMajor());
  // An assertion, because the indexing below would run out of bounds with fewer items.
  ASSERT_EQ(news.items.size(), 3U);
  EXPECT_EQ(news.items[0].demo, Demo::redesign);
  EXPECT_EQ(news.items[1].demo, Demo::privacy);
  EXPECT_EQ(news.items[1].title, "プライバシーを守る\nAI音声入力");
  EXPECT_EQ(news.items[1].link, "voice-privacy");
  EXPECT_EQ(news.items[2].demo, Demo::hand);
  EXPECT_EQ(news.items[2].link, std::nullopt);
  EXPECT_EQ(news.more.size(), 11U);
  EXPECT_EQ(news.more.front(), (WhatsNew::More{"delete.left", "話している間も文字を消せます"}));
  EXPECT_EQ(news.more.back(), (WhatsNew::More{"hand.tap", "はじめの案内で操作を試せます"}));
  EXPECT_EQ(&WhatsNew::current(), &news); // built once

  EXPECT_EQ(news.itemsFor(false), news); // no item is for the foldable kind only
}

TEST(WhatsNew, MorePagesHoldFourRowsEach) {
  const auto pages = WhatsNew::current().morePages();
  ASSERT_EQ(pages.size(), 3U);
  EXPECT_EQ(pages[0].size(), 4U);
  EXPECT_EQ(pages[1].size(), 4U);
  EXPECT_EQ(pages[2].size(), 3U);
  EXPECT_EQ(pages[2].back().symbol, "hand.tap");
  // Row index 4 opens the second page, so no row is lost or repeated at the boundary.
  EXPECT_EQ(pages[1].front().symbol, "number");

  WhatsNew news;
  EXPECT_TRUE(news.morePages().empty());
  // An exact multiple of the page size: pages start at 0 and 4, and the loop ends at 8 without
  // adding an empty third page.
  news.more.resize(8);
  EXPECT_EQ(news.morePages().size(), 2U);
}

TEST(WhatsNew, FoldableOnlyItemsShowOnlyOnTheFoldableKind) {
  const WhatsNew news{.id = "3.0",
                      .items = {{.demo = Demo::split, .duoOnly = true},
                                {.demo = Demo::emoji},
                                {.demo = Demo::cornerCycle, .duoOnly = true}},
                      .more = {{"mic", "m"}}};
  // Only the middle item leaves duoOnly at its default of false, so it alone passes the filter;
  // the id and the further rows are copied whatever the device.
  const WhatsNew phone = news.itemsFor(false);
  ASSERT_EQ(phone.items.size(), 1U);
  EXPECT_EQ(phone.items[0].demo, Demo::emoji);
  EXPECT_EQ(phone.id, news.id);
  EXPECT_EQ(phone.more, news.more);
  EXPECT_EQ(news.itemsFor(true), news);
}

TEST(WhatsNew, DemoRawValuesAreTheCaseNames) {
  EXPECT_EQ(fromRaw<Demo>("cornerCycle"), Demo::cornerCycle);
  EXPECT_EQ(fromRaw<Demo>("CornerCycle"), std::nullopt);
  EXPECT_EQ(fromRaw<Demo>("cornercycle"), std::nullopt);
  EXPECT_EQ(allCases<Demo>().size(), 16U);
  EXPECT_EQ(toRaw(Demo::keepComposing), "keepComposing");
}

TEST(WhatsNewGate, ShowsTwiceToAReturningUser) {
  MemorySuite defaults;
  const WhatsNew& news = WhatsNew::current();
  // A braced list is evaluated left to right, so the calls run in order: the first stores the id
  // and a count of 1, the second raises it to 2, and the third finds maxShows reached.
  const bool shown[] = {WhatsNewGate::onAppear(news, true, defaults),
                        WhatsNewGate::onAppear(news, true, defaults),
                        WhatsNewGate::onAppear(news, true, defaults)};
  EXPECT_TRUE(shown[0]);
  EXPECT_TRUE(shown[1]);
  EXPECT_FALSE(shown[2]);
  EXPECT_EQ(defaults.integer(WhatsNewGate::countKey), 2);
  EXPECT_EQ(defaults.string(WhatsNewGate::idKey), "2.0");
}

TEST(WhatsNewGate, CountsAreStoredOneThenTwo) {
  MemorySuite defaults;
  const WhatsNew& news = WhatsNew::current();
  std::vector<std::optional<std::int64_t>> counts;
  for (int occasion = 0; occasion < 3; ++occasion) {
    WhatsNewGate::onAppear(news, true, defaults);
    counts.push_back(defaults.integer(WhatsNewGate::countKey));
  }
  // The third occasion leaves 2 in place, because a refused showing returns before anything is
  // written.
  EXPECT_EQ(counts, (std::vector<std::optional<std::int64_t>>{1, 2, 2}));
}

TEST(WhatsNewGate, ANewUserNeverSeesTheCurrentAnnouncement) {
  MemorySuite defaults;
  const WhatsNew& news = WhatsNew::current();
  // With no stored id and usedBefore false, the count goes straight to maxShows. The next call is
  // refused although it passes true: the flag matters only on the first occasion for an id.
  EXPECT_FALSE(WhatsNewGate::onAppear(news, false, defaults));
  EXPECT_EQ(defaults.integer(WhatsNewGate::countKey), 2);
  EXPECT_FALSE(WhatsNewGate::onAppear(news, true, defaults));
  EXPECT_FALSE(WhatsNewGate::onAppear(news, false, defaults));

  // The next release is decided afresh.
  const WhatsNew next{.id = "2.1"};
  // The stored "2.0" differs from "2.1", so the spent count is overwritten with 1 rather than
  // compared with maxShows.
  EXPECT_TRUE(WhatsNewGate::onAppear(next, true, defaults));
  EXPECT_EQ(defaults.string(WhatsNewGate::idKey), "2.1");
  EXPECT_EQ(defaults.integer(WhatsNewGate::countKey), 1);
}

TEST(WhatsNewGate, StoredValuesOfAnotherTypeReadAsAbsent) {
  MemorySuite defaults;
  const WhatsNew& news = WhatsNew::current();
  defaults.set(WhatsNewGate::idKey, "2.0");
  defaults.set(WhatsNewGate::countKey, "2"); // a text, not an integer: counts as 0
  // The id matches, so the count decides: it falls back to 0, which is below maxShows, and 0 + 1
  // is stored as an integer over the text.
  EXPECT_TRUE(WhatsNewGate::onAppear(news, true, defaults));
  EXPECT_EQ(defaults.integer(WhatsNewGate::countKey), 1);

  defaults.set(WhatsNewGate::idKey, 2.0); // a number, not a text: no stored id
  // Without a readable id this is a first occasion again, so usedBefore false refuses the showing
  // and the id is written back as text.
  EXPECT_FALSE(WhatsNewGate::onAppear(news, false, defaults));
  EXPECT_EQ(defaults.string(WhatsNewGate::idKey), "2.0");
}

} // namespace
} // namespace tessel
