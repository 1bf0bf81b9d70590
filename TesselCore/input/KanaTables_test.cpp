/*
 * Pins the built key tables and the two character lookups to literal expectations. The
 * table-driven tests walk a local array of cases with EXPECT checks, so one mismatch does not hide
 * the later ones, and a trace or message tells which entry failed. The tables are constant objects
 * built on first use, so the tests need no set-up and can run in any order.
 */
#include "TesselCore/input/KanaTables.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tessel {
namespace {

using Strings = std::vector<std::string>;

TEST(KanaTables, EnumerationsCycleAndRejectUnknownRawValues) {
  EXPECT_EQ(next(InputMode::kana), InputMode::alphabet);
  EXPECT_EQ(next(InputMode::alphabet), InputMode::number);
  EXPECT_EQ(next(InputMode::number), InputMode::kana);
  // 3 and 5 are the first values past the last case of their enumerations, so an upper bound that
  // is off by one fails here.
  EXPECT_FALSE(fromRaw<InputMode>(3).has_value());
  EXPECT_FALSE(fromRaw<FlickDirection>(5).has_value());
  EXPECT_FALSE(fromRaw<FlickDirection>(-1).has_value());
  EXPECT_EQ(fromRaw<FlickDirection>(4), FlickDirection::down);
  // The ends of the list match the order in which the flick texts are written: centre first, down
  // last.
  constexpr auto directions = allCases<FlickDirection>();
  EXPECT_EQ(directions.front(), FlickDirection::center);
  EXPECT_EQ(directions.back(), FlickDirection::down);
}

TEST(KanaTables, EveryModeHasTwelveKeysInItsOwnTable) {
  for (const auto mode : allCases<InputMode>()) {
    EXPECT_EQ(KanaTables::keys(mode).size(), KanaTables::keyCount);
  }
  // Comparing addresses, not contents, shows that keys() hands out the very table of the mode,
  // with no copy and no mix-up between modes.
  EXPECT_EQ(&KanaTables::keys(InputMode::kana), &KanaTables::kana());
  EXPECT_EQ(&KanaTables::keys(InputMode::alphabet), &KanaTables::alphabet());
  EXPECT_EQ(&KanaTables::keys(InputMode::number), &KanaTables::number());
}

TEST(KanaTables, FlickOutputsKeepTheirOddities) {
  const struct {
    InputMode mode;
    std::size_t index;
    FlickDirection direction;
    // Absent where the table holds an empty flick text: number key 10 has "0", "〜" and "…" for
    // centre, left and up, then nothing to the right.
    std::optional<std::string> output;
  } cases[] = {
      {InputMode::kana, 10, FlickDirection::down, "ん"},
      {InputMode::kana, 10, FlickDirection::right, "\u30FC"},
      {InputMode::kana, 11, FlickDirection::down, "\uFF1F"},
      {InputMode::kana, 11, FlickDirection::right, "\uFF01"},
      {InputMode::kana, 7, FlickDirection::left, "「"},
      {InputMode::kana, 9, FlickDirection::center, std::nullopt},
      {InputMode::alphabet, 1, FlickDirection::center, "a"},
      {InputMode::alphabet, 1, FlickDirection::right, std::nullopt},
      {InputMode::alphabet, 6, FlickDirection::right, "s"},
      {InputMode::alphabet, 9, FlickDirection::up, std::nullopt},
      {InputMode::alphabet, 10, FlickDirection::left, "\""},
      {InputMode::number, 8, FlickDirection::right, "\\"},
      {InputMode::number, 10, FlickDirection::up, "\u2026"},
      {InputMode::number, 10, FlickDirection::right, std::nullopt},
      {InputMode::number, 3, FlickDirection::left, "\u25CB"},
      {InputMode::number, 3, FlickDirection::right, "\u30FB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.mode) << " key " << c.index << " " << toRaw(c.direction));
    EXPECT_EQ(KanaTables::keys(c.mode).at(c.index).output(c.direction), c.output);
  }
}

TEST(KanaTables, ToggleListsFollowFlicksUnlessGivenApart) {
  const struct {
    InputMode mode;
    std::size_t index;
    // Expected tap cycle in order. Where the table gives no toggle text, it is the present flick
    // outputs with the gaps skipped, so alphabet key 1 gives a, b, c; kana key 7 has its own text,
    // which drops the brackets.
    Strings toggle;
  } cases[] = {
      {InputMode::kana, 0, {"あ", "い", "う", "え", "お", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ"}},
      {InputMode::kana, 1, {"か", "き", "く", "け", "こ"}},
      {InputMode::kana, 3, {"た", "ち", "つ", "て", "と", "っ"}},
      {InputMode::kana, 7, {"や", "ゆ", "よ", "ゃ", "ゅ", "ょ"}},
      {InputMode::kana, 9, {}},
      {InputMode::kana, 10, {"わ", "を", "ん", "ゎ", "\u30FC"}},
      {InputMode::kana, 11, {"、", "。", "\uFF1F", "\uFF01", "\u2026"}},
      {InputMode::alphabet, 1, {"a", "b", "c"}},
      {InputMode::alphabet, 8, {"w", "x", "y", "z"}},
      {InputMode::alphabet, 9, {}},
      {InputMode::number, 10, {"0", "\u301C", "\u2026"}},
      {InputMode::number, 9, {"(", ")", "[", "]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " key " << c.index);
    EXPECT_EQ(KanaTables::keys(c.mode).at(c.index).toggle, c.toggle);
  }
}

TEST(KanaTables, LabelsAndKinds) {
  const auto& kana = KanaTables::kana();
  EXPECT_EQ(kana[11].label, "、。?!"); // ASCII marks over full-width outputs
  EXPECT_EQ(kana[9].label, "小゛゜");
  EXPECT_EQ(kana[9].kind, FlickKey::Kind::transform);
  EXPECT_EQ(KanaTables::alphabet()[9].kind, FlickKey::Kind::caseToggle);
  EXPECT_EQ(KanaTables::alphabet()[10].label, "'\"()");
  EXPECT_EQ(KanaTables::number()[8].subLabel, "^|\\");
  EXPECT_EQ(KanaTables::number()[9].subLabel, "");
  for (const auto mode : allCases<InputMode>()) {
    for (const auto& key : KanaTables::keys(mode)) {
      if (mode != InputMode::number) {
        EXPECT_EQ(key.subLabel, "") << key.label;
      }
      // Checks both directions at once: a character key must have a tap cycle, and the transform
      // and case keys, which have no flick texts to derive one from, must have none.
      EXPECT_EQ(key.kind != FlickKey::Kind::chars, key.toggle.empty()) << key.label;
    }
  }
}

TEST(KanaTables, TransformNextCyclesSmallVoicedAndHalfVoicedKana) {
  // 22 pairs give 44 entries, five groups of three (は to ほ) give 15, and the つ and う groups give
  // 6: 65 in all. A character placed in two groups would lower the count, because emplace keeps
  // the first entry.
  EXPECT_EQ(KanaTables::transformNext().size(), 65u);
  const struct {
    const char* character;
    // The last member of a group wraps to the first: ぷ is at index 2 of ふ, ぶ, ぷ, and (2 + 1) % 3
    // is 0, so ふ follows.
    std::optional<std::string> next;
  } cases[] = {
      {"ふ", "ぶ"},
      {"ぶ", "ぷ"},
      {"ぷ", "ふ"},
      {"つ", "っ"},
      {"っ", "づ"},
      {"づ", "つ"},
      {"う", "ぅ"},
      {"ゔ", "う"},
      {"か", "が"},
      {"が", "か"},
      {"か\u3099", "か"}, // a decomposed が is the same
                          // character
      {"わ", "ゎ"},
      {"ゎ", "わ"},
      {"と", "ど"},
      {"ん", std::nullopt},
      {"ア", std::nullopt},
      {"ぬ", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KanaTables::transformNext(c.character), c.next) << c.character;
  }
}

TEST(KanaTables, CaseToggleSwitchesOneCharacterOrGivesNothing) {
  const struct {
    const char* character;
    std::optional<std::string> toggled;
  } cases[] = {
      {"a", "A"},          {"Q", "q"}, {"1", std::nullopt}, {"あ", std::nullopt},
      {"ß", std::nullopt}, // its full upper case is two letters
      {"é", "É"},          {"Ω", "ω"}, {"ａ", "Ａ"},        {"@", std::nullopt},
  };
  for (const auto& c : cases) {
    // Upper case is tried first. "Q" is unchanged by it and so falls through to lower case; "1" is
    // unchanged by both and gives nothing.
    EXPECT_EQ(KanaTables::caseToggled(c.character), c.toggled) << c.character;
  }
}

} // namespace
} // namespace tessel
