/*
 * Tests which starter list is chosen, how lists are loaded and saved through an in-memory suite,
 * and how they are cleaned. The load test runs its steps on one suite and one key, so their order
 * matters: each stored value replaces the one before and sets up the next load.
 */
#include "TesselCore/appstate/Phrases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/base/MemorySuite.h"

namespace tessel {
namespace {

using List = std::vector<std::string>;

// The expected Japanese starter in its exact order; comparing a result with it tells which of the
// two lists was chosen.
const List japanese = {"ありがとうございます", "よろしくお願いします", "了解です", "お疲れさまです",
                       "今向かっています"};

TEST(Phrases, StarterFollowsTheLanguages) {
  const struct {
    List languages;
    bool japanese;
  } cases[] = {
      {{"en-US", "ja-JP"}, true},
      {{"en-GB"}, false},
      {{"JA"}, true},
      {{}, false},
  };
  for (const auto& c : cases) {
    const auto list = Phrases::starter(c.languages);
    EXPECT_EQ(list == japanese, c.japanese) << testing::PrintToString(c.languages);
    EXPECT_EQ(list.size(), 5u);
  }
  EXPECT_EQ(Phrases::starter(List{"en-GB"}).front(), "Thank you!");
}

TEST(Phrases, LoadGivesTheStarterUntilAListIsSaved) {
  MemorySuite suite;
  const List english = Phrases::starter(List{});
  EXPECT_EQ(Phrases::load(&suite, List{"en-US", "ja-JP"}), japanese);
  EXPECT_EQ(Phrases::load(nullptr, List{"en-GB"}), english);
  // A value that is not a list of texts reads as nothing stored.
  suite.set(Phrases::key, PreferenceList{PreferenceValue("了解です"), PreferenceValue(3)});
  EXPECT_EQ(Phrases::load(&suite, List{"ja"}), japanese);

  // An empty list that was saved counts as stored, so the next load must not fall back to the
  // starter.
  ASSERT_TRUE(Phrases::save(List{}, &suite));
  EXPECT_EQ(Phrases::load(&suite, List{"ja"}), List{});

  // Six texts are one more than maxCount, which shows that neither save nor load cuts the list.
  const List six = {"a", "b", "c", "d", "e", "f"};
  ASSERT_TRUE(Phrases::save(six, &suite));
  EXPECT_EQ(suite.stringList(Phrases::key), six);
  EXPECT_EQ(Phrases::load(&suite, List{"ja"}), six);
  EXPECT_FALSE(Phrases::save(six, nullptr));
}

TEST(Phrases, CleanTrimsAndDropsEmptiesAndRepeats) {
  EXPECT_EQ(Phrases::clean(List{" 了解です\n", "了解です", "", " "}), List{"了解です"});
  // U+3000 is the ideographic space and is trimmed like the tab; "b " becomes "b", which is
  // already kept, so two texts remain.
  EXPECT_EQ(Phrases::clean(List{"b", "\u3000a\t", "b ", "a"}), (List{"b", "a"}));
  // Canonically equal texts are repeats.
  EXPECT_EQ(Phrases::clean(List{"が", "か\u3099"}), List{"が"});
  const List stored = {"  x  ", "x"};
  MemorySuite suite;
  Phrases::save(stored, &suite);
  // Read straight from the suite, because load would clean the list too and hide a save that did
  // not.
  EXPECT_EQ(suite.stringList(Phrases::key), List{"x"});
}

} // namespace
} // namespace tessel
