/*
 * Pins the stored JSON format of recordings and misses, and the equality and sorting rules for
 * values that may not be numbers. Round trips go through encode and decode, while literal texts
 * fix the exact output and the inputs that must be refused. The two decoders differ on purpose in
 * these checks: a bad recording is skipped alone, but a bad miss empties its whole list.
 */
#include "TesselCore/geometry/HandLab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TesselCore/testing/NonFinite.h"

namespace tessel::HandLab {
namespace {

using nonfinite::nan;

// The members differ from their defaults, so one lost in a round trip makes the comparison fail.
Session recording() {
  return Session{1.5,
                 Hand::left,
                 390,
                 844,
                 "歩きながら",
                 {Sample{0.1, 0.01, -0.5, -0.8, 0.2, 0.3, 0.01, 0.02, 0.125}},
                 {Touch{0.05, 10, 20, 1, 2, 8.5}}};
}

TEST(HandLabHand, RawValuesAndTitles) {
  EXPECT_EQ(fromRaw<Hand>("right"), Hand::right);
  EXPECT_EQ(fromRaw<Hand>("left"), Hand::left);
  EXPECT_EQ(fromRaw<Hand>("Left"), std::nullopt);
  EXPECT_EQ(title(Hand::right), "右手");
  EXPECT_EQ(title(Hand::left), "左手");
  EXPECT_EQ(allCases<Hand>(), (std::array{Hand::right, Hand::left}));
}

TEST(HandLabSession, EncodesSortedCompactAndReadsBack) {
  const Session session{
      0.5, Hand::right, 1, 2, "m", {Sample{1, 2, 3, 4, 5, 6, 7, 8, 9}}, {Touch{1, 2, 3, 4, 5, 6}}};
  // Whole numbers keep a decimal point in the text, as in 2.0, and members are sorted inside
  // nested objects too, so t comes last in a sample.
  EXPECT_EQ(encode(session),
            R"({"at":0.5,"hand":"right","height":2.0,"motion":"m",)"
            R"("samples":[{"gx":2.0,"gy":3.0,"gz":4.0,"pitch":6.0,"roll":5.0,"rx":7.0,"ry":8.0,)"
            R"("rz":9.0,"t":1.0}],"touches":[{"dx":4.0,"dy":5.0,"radius":6.0,"t":1.0,"x":2.0,)"
            R"("y":3.0}],"width":1.0})");
  // Covers a filled recording and one with empty text and lists, which must come back equal as
  // well.
  for (const auto& original : {recording(), Session{0, Hand::right, 0, 0, "", {}, {}}}) {
    const auto text = encode(original);
    ASSERT_TRUE(text);
    EXPECT_EQ(decode({*text}), std::vector{original});
  }
}

TEST(HandLabSession, NonFiniteNumbersDoNotEncode) {
  auto withNaN = recording();
  // One bad number deep inside a sample makes the whole recording fail to encode, just as the
  // infinite width does below.
  withNaN.samples[0].rz = nan;
  EXPECT_EQ(encode(withNaN), std::nullopt);
  auto withInfinity = recording();
  withInfinity.width = std::numeric_limits<double>::infinity();
  EXPECT_EQ(encode(withInfinity), std::nullopt);
}

TEST(HandLabSession, DecodeSkipsUnreadableEntries) {
  const auto valid = *encode(recording());
  // Works on a copy, so valid stays unchanged. The member must occur in the text, because replace
  // throws when find returns npos.
  auto replaced = [&](std::string_view member, std::string_view replacement) {
    auto text = valid;
    return text.replace(text.find(member), member.size(), replacement);
  };
  EXPECT_TRUE(decode({}).empty());
  // The unreadable text comes first to show that decoding carries on after it.
  EXPECT_EQ(decode({"x", valid}), std::vector{recording()});
  // Each text has its own fault: touches missing or null, a hand in the wrong case, a width given
  // as text, a sample without most fields, a number too large for a double, an unknown hand, and
  // an array in place of an object.
  const std::vector<std::string> bad = {
      R"({"at":1,"hand":"right","width":1,"height":1,"motion":"","samples":[]})",
      R"({"at":1,"hand":"right","width":1,"height":1,"motion":"","samples":[],"touches":null})",
      R"({"at":1,"hand":"Left","width":1,"height":1,"motion":"","samples":[],"touches":[]})",
      R"({"at":1,"hand":"left","width":"1","height":1,"motion":"","samples":[],"touches":[]})",
      R"({"at":1,"hand":"left","width":1,"height":1,"motion":"","samples":[{"t":1}],"touches":[]})",
      R"({"at":1e400,"hand":"left","width":1,"height":1,"motion":"","samples":[],"touches":[]})",
      replaced("\"hand\":\"left\"", "\"hand\":\"both\""),
      "[]",
  };
  EXPECT_TRUE(decode(bad).empty());
  // Unknown members are ignored, and whole numbers without a decimal point are accepted.
  EXPECT_EQ(decode({R"({"at":1,"hand":"left","width":1,"height":1,"motion":"","samples":[],)"
                    R"("touches":[],"extra":true})"}),
            (std::vector{Session{1, Hand::left, 1, 1, "", {}, {}}}));
}

TEST(HandLabMisses, KeepsTheLastTwentyInOrder) {
  std::vector<Miss> misses;
  // Values run from 0.5 to 12.5 with alternating hands. The last twenty start at index 5, whose
  // value is 3.0, and index 0, changed further down, is among the dropped ones.
  for (int index = 1; index <= 25; ++index) {
    misses.push_back({index * 0.5, index % 2 == 0 ? Hand::left : Hand::right});
  }
  const auto text = encodeMisses(misses);
  ASSERT_TRUE(text);
  EXPECT_EQ(decodeMisses(text), std::vector<Miss>(misses.begin() + 5, misses.end()));
  EXPECT_EQ(encodeMisses({}), "[]");
  EXPECT_EQ(encodeMisses({{nan, Hand::left}}), std::nullopt);
  // Only the kept misses must be finite.
  misses[0].value = nan;
  EXPECT_TRUE(encodeMisses(misses));
}

TEST(HandLabMisses, UnreadableListsReadAsEmpty) {
  // The fourth text holds one good miss and one without a hand. The good one is not salvaged,
  // unlike in a list of recordings.
  for (const std::optional<std::string>& text :
       {std::optional<std::string>{}, std::optional<std::string>{""},
        std::optional<std::string>{"{}"},
        std::optional<std::string>{R"([{"value":1,"hand":"left"},{"value":2}])"},
        std::optional<std::string>{R"([{"value":"1","hand":"left"}])"},
        std::optional<std::string>{R"([{"value":1e400,"hand":"left"}])"}}) {
    EXPECT_TRUE(decodeMisses(text).empty()) << text.value_or("(none)");
  }
  // Members may come in either order, and exponents are read.
  EXPECT_EQ(decodeMisses(R"([{"hand":"left","value":-0.25},{"value":1e-3,"hand":"right"}])"),
            (std::vector<Miss>{{-0.25, Hand::left}, {0.001, Hand::right}}));
}

TEST(HandLabRecords, EqualityIsMemberwiseWithNaNUnequal) {
  const Sample sample{0.1, 1, 2, 3, 4, 5, 6, 7, 8};
  auto other = sample;
  other.rz = 8.5;
  EXPECT_NE(sample, other);
  // Tries the members one at a time through a member pointer. The defaulted comparison uses the
  // equality of double, under which not-a-number differs even from its own copy.
  for (double Sample::*member : {&Sample::t, &Sample::gx, &Sample::gy, &Sample::gz, &Sample::roll,
                                 &Sample::pitch, &Sample::rx, &Sample::ry, &Sample::rz}) {
    auto withNaN = sample;
    withNaN.*member = nan;
    const auto copy = withNaN;
    EXPECT_NE(withNaN, copy);
  }
  EXPECT_NE((Miss{nan, Hand::left}), (Miss{nan, Hand::left}));
}

TEST(HandLabOrder, SortsNaNLast) {
  const auto sorted = sortedAscending({2, nan, -1, nan, 0.5, 2});
  ASSERT_EQ(sorted.size(), 6u);
  // The numbers are compared as a separate vector because the last two elements would never
  // compare equal and need isnan instead.
  EXPECT_EQ(std::vector(sorted.begin(), sorted.begin() + 4), (std::vector<double>{-1, 0.5, 2, 2}));
  EXPECT_TRUE(std::isnan(sorted[4]) && std::isnan(sorted[5]));
}

} // namespace
} // namespace tessel::HandLab
