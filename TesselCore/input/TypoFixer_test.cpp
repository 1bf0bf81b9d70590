/*
 * Pins the exact output of fixes and sites for short kana readings: the readings offered, their
 * order, the kinds of change and the cuts made by limit and maxFixes. A table drives fixes, one
 * row per call, while sites is checked site by site for its priors. The raw names of the kinds are
 * checked last; PrintTo uses them too, to show a Fix when a comparison fails.
 */
#include "TesselCore/input/TypoFixer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tessel::TypoFixer {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Fix. A
// value prints as がっこう ( small ).
void PrintTo(const Fix& fix, std::ostream* out) {
  *out << fix.reading << " (";
  for (const auto kind : fix.kinds) {
    *out << " " << toRaw(kind);
  }
  *out << " )";
}

} // namespace tessel::TypoFixer

namespace tessel {
namespace {

using TypoFixer::Fix;
using enum TypoFixer::Kind;

TEST(TypoFixer, FixesInOrderOfLikelihood) {
  const struct {
    const char* reading;
    std::int64_t limit;
    std::int64_t maxFixes;
    std::vector<Fix> fixes;
  } cases[] = {
      {"がつこう",
       10,
       2,
       {{"がっこう", {small}},
        {"がつごう", {dakuten}},
        {"がづこう", {dakuten}},
        {"がっごう", {small, dakuten}},
        {"がづごう", {dakuten, dakuten}}}},
      {"がつこう",
       10,
       1,
       {{"がっこう", {small}}, {"がつごう", {dakuten}}, {"がづこう", {dakuten}}}},
      {"はし",
       10,
       2,
       {{"はじ", {dakuten}},
        {"ばし", {dakuten}},
        {"ぱし", {handakuten}},
        {"ばじ", {dakuten, dakuten}},
        {"ぱじ", {dakuten, handakuten}}}},
      {"きやつた",
       4,
       2,
       {{"きゃった", {small, small}},
        {"きやった", {small}},
        {"きゃつた", {small}},
        {"きやつだ", {dakuten}}}},
      // With room for one change only, the all-small group is cut to its likeliest site, which
      // the single fixes then repeat.
      {"きやつた", 2, 1, {{"きやった", {small}}, {"きゃつた", {small}}}},
      {"ふあいと", 1, 2, {{"ふぁいと", {small}}}},                // the pair table
      {"でゆお", 2, 2, {{"でゅお", {small}}}},                    // ゆ after で only
      {"はは", 2, 1, {{"はば", {dakuten}}, {"ばは", {dakuten}}}}, // the later typo first
      {"がつこう", 1, 2, {{"がっこう", {small}}}},
      {"がつこう", 0, 2, {}},
      {"がつこう", -3, 2, {}},
      {"がつこう", 10, 0, {}},
      {"がつこう", 10, -1, {}},
      {"あい", 10, 2, {}},
      {"", 10, 2, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TypoFixer::fixes(c.reading, c.limit, c.maxFixes), c.fixes)
        << c.reading << " limit " << c.limit << " maxFixes " << c.maxFixes;
  }
}

TEST(TypoFixer, SitesCarryPriorsWithThePositionBonus) {
  const auto found = TypoFixer::sites("がつこう");
  // Ends the test on a wrong size, since the lines below index up to found[2].
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], (TypoFixer::Site{1, "っ", small, 3.0 + 0.0025}));
  EXPECT_EQ(found[1].to, "ご");
  // The bonus is 0.0025 per position: ご at index 2 gets 2.0 - 0.25 + 0.005 = 1.755, づ at index 1
  // gets 2.0 - 0.9 + 0.0025 = 1.1025.
  EXPECT_DOUBLE_EQ(found[1].prior, 2.0 - 0.05 * 5 + 0.005);
  EXPECT_EQ(found[2].to, "づ");
  EXPECT_DOUBLE_EQ(found[2].prior, 2.0 - 0.05 * 18 + 0.0025);
}

TEST(TypoFixer, KindsHaveTheirRawNames) {
  EXPECT_EQ(toRaw(small), "small");
  EXPECT_EQ(toRaw(dakuten), "dakuten");
  EXPECT_EQ(fromRaw<TypoFixer::Kind>("handakuten"), handakuten);
  EXPECT_EQ(fromRaw<TypoFixer::Kind>("Small"), std::nullopt);
}

} // namespace
} // namespace tessel
