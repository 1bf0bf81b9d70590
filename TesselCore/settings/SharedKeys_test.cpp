/*
 * Pins the exact text of the composed keys, which must stay stable for stored values to be found
 * again, and the language rule behind the kana default.
 */
#include "TesselCore/settings/SharedKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessel {
namespace {

TEST(SharedKeys, PostureKeysEndInThePostureName) {
  const struct {
    std::string key;
    const char* expected;
  } cases[] = {
      {SharedKeys::keyboardArea(true, false), "tessel.keyboardArea.open.portrait"},
      {SharedKeys::keyboardArea(false, true), "tessel.keyboardArea.closed.landscape"},
      {SharedKeys::keyboardArea(true, true), "tessel.keyboardArea.open.landscape"},
      {SharedKeys::postureArea(BuilderPosture::closed), "tessel.area.closed"},
      {SharedKeys::areaOriginX(BuilderPosture::openPortrait), "tessel.areaOriginX.openPortrait"},
      {SharedKeys::placedFrames(BuilderPosture::openLandscape), "tessel.diag.frames.openLandscape"},
      {SharedKeys::builderFrames(BuilderPosture::openLandscape),
       "tessel.diag.builderFrames.openLandscape"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.key, c.expected);
  }
}

// Only the start of a tag counts, and one match anywhere in the list is enough: "JA-jp" in second
// place gives false, while "en-JA" has the letters in the wrong place and "j" is too short, so
// both give true.
TEST(SharedKeys, NoKanaByDefaultUnlessSomeLanguageIsJapanese) {
  const struct {
    std::vector<std::string> languages;
    bool noKana;
  } cases[] = {
      {{"en-US", "JA-jp"}, false},
      {{"en-GB", "fr-FR"}, true},
      {{}, true},
      {{"ja"}, false},
      {{"jam"}, false}, // a prefix test only
      {{"Ja_JP"}, false},
      {{"j"}, true},
      {{"en-JA"}, true},
      {{""}, true},
  };
  for (const auto& c : cases) {
    // Prints the language list with a failure, since all cases share one assertion.
    SCOPED_TRACE(testing::PrintToString(c.languages));
    EXPECT_EQ(SharedKeys::defaultNoKana(c.languages), c.noKana);
  }
}

} // namespace
} // namespace tessel
