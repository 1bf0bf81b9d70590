#include "Quillon/platform/linux/KeyTypeLevels.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillon {
namespace {

// The types a standard keymap starts with, as the X server reports them.
KeyType oneLevel() {
  return {0, 1, {}};
}
KeyType twoLevel() {
  return {shiftModifier, 2, {{true, shiftModifier, 1, 0}}};
}
KeyType alphabetic() {
  return {
      shiftModifier | lockModifier, 2, {{true, shiftModifier, 1, 0}, {true, lockModifier, 1, 0}}};
}
// Lock picks the first level but is left for the client to apply: it capitalises.
KeyType lockPreserved() {
  return {shiftModifier | lockModifier,
          2,
          {{true, shiftModifier, 1, 0},
           {true, lockModifier, 0, lockModifier},
           {true, shiftModifier | lockModifier, 1, lockModifier}}};
}
// Shift and Lock consumed, but Lock reaches no other level: the first level only under Lock.
KeyType lockSwallowed() {
  return {shiftModifier | lockModifier,
          2,
          {{true, shiftModifier, 1, 0}, {true, shiftModifier | lockModifier, 0, 0}}};
}

TEST(KeyTypeLevels, OnlyATypeThatConsumesLockReachesBothLevelsUnderCapsLock) {
  const struct {
    const char* what = nullptr;
    KeyType type;
    // Shift for the first and the second level, with Lock off and on.
    std::optional<bool> lockOff[2];
    std::optional<bool> lockOn[2];
  } cases[] = {
      {"one level: Lock capitalises it", oneLevel(), {false, std::nullopt}, {}},
      {"Shift's two levels: Lock capitalises both", twoLevel(), {false, true}, {}},
      {"alphabetic: Shift undoes Lock's level", alphabetic(), {false, true}, {true, false}},
      {"Lock preserved", lockPreserved(), {false, true}, {}},
      {"Lock reaches only the first level", lockSwallowed(), {false, true}, {false, std::nullopt}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    for (unsigned level = 0; level < 2; ++level) {
      EXPECT_EQ(shiftReaching(testCase.type, level, false), testCase.lockOff[level]) << level;
      EXPECT_EQ(shiftReaching(testCase.type, level, true), testCase.lockOn[level]) << level;
    }
  }
}

TEST(KeyTypeLevels, TranslatesAsTheClientDoes) {
  const struct {
    const char* what = nullptr;
    KeyType type;
    unsigned modifiers = 0;
    unsigned level = 0;
    unsigned consumed = 0;
  } cases[] = {
      {"one level consumes nothing", oneLevel(), shiftModifier | lockModifier, 0, 0},
      {"Shift's type leaves Lock to the client", twoLevel(), shiftModifier | lockModifier, 1,
       shiftModifier},
      {"alphabetic under Lock", alphabetic(), lockModifier, 1, shiftModifier | lockModifier},
      {"alphabetic under Shift and Lock", alphabetic(), shiftModifier | lockModifier, 0,
       shiftModifier | lockModifier},
      {"a preserved modifier is not consumed", lockPreserved(), lockModifier, 0, shiftModifier},
      {"an inactive entry picks nothing", KeyType{shiftModifier, 2, {{false, shiftModifier, 1, 0}}},
       shiftModifier, 0, shiftModifier},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    const KeyTranslation translation = translate(testCase.type, testCase.modifiers);
    EXPECT_EQ(translation.level, testCase.level);
    EXPECT_EQ(translation.consumed, testCase.consumed);
  }
}

TEST(KeyTypeLevels, FindsTheAlphabeticTypeOfAKeymap) {
  EXPECT_EQ(lockProofTwoLevelType(std::vector{oneLevel(), twoLevel(), alphabetic()}), 2U);
  EXPECT_EQ(
      lockProofTwoLevelType(std::vector{oneLevel(), twoLevel(), lockPreserved(), lockSwallowed()}),
      std::nullopt);
  EXPECT_EQ(lockProofTwoLevelType(std::vector<KeyType>{}), std::nullopt);
}

} // namespace
} // namespace quillon
