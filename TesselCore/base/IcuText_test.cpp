/*
 * Checks the build-once, clone-per-thread helpers with two recipes, one that works and counts its
 * builds and one that fails. Each recipe type has its own prototype and thread clones, so the
 * tests share no ICU object.
 */
#include "TesselCore/base/IcuText.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "TesselCore/base/Log.h"

namespace tessel::detail {
namespace {

// Counts the builds of a working recipe.
int workingBuilds = 0;

struct WorkingRecipe {
  static constexpr std::string_view name = "the working iterator";
  static icu::BreakIterator* make(UErrorCode& status) {
    ++workingBuilds;
    return icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status);
  }
};

// What an ICU without its data gives.
struct BrokenRecipe {
  static constexpr std::string_view name = "the broken transform";
  static icu::Transliterator* make(UErrorCode& status) {
    status = U_MISSING_RESOURCE_ERROR;
    return nullptr;
  }
};

TEST(IcuObjects, BuiltOncePerProcessAndClonedOncePerThread) {
  icu::BreakIterator* mine = threadIcuObject<WorkingRecipe>();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(threadIcuObject<WorkingRecipe>(), mine);
  EXPECT_NE(static_cast<const icu::BreakIterator*>(mine), icuPrototype<WorkingRecipe>());

  icu::BreakIterator* theirs = nullptr;
  // Joining at once makes the write to theirs visible here. That thread's clone is gone by then,
  // so only the pointer value is compared.
  std::thread([&] { theirs = threadIcuObject<WorkingRecipe>(); }).join();
  EXPECT_NE(theirs, nullptr);
  EXPECT_NE(theirs, mine);
  const auto own = icuClone<WorkingRecipe>();
  EXPECT_NE(own.get(), mine);
  // Two thread clones and one separate clone all came from a single build.
  EXPECT_EQ(workingBuilds, 1);
}

TEST(IcuObjects, AnObjectICUCannotBuildIsReportedOnceAndThenAbsent) {
  std::vector<std::string> reports;
  // Set before the recipe's first use, because the report is made only while the prototype is
  // being built; the null result is then kept and not retried.
  const LogHook previous =
      setLogHook([&](LogLevel level, std::string_view area, std::string_view message) {
        EXPECT_EQ(level, LogLevel::error);
        EXPECT_EQ(area, "base.icu");
        reports.emplace_back(message);
      });
  EXPECT_EQ(threadIcuObject<BrokenRecipe>(), nullptr);
  EXPECT_EQ(icuClone<BrokenRecipe>(), nullptr);
  EXPECT_EQ(icuPrototype<BrokenRecipe>(), nullptr);
  // The rule for ICU failures: a transform gives the text back unchanged.
  EXPECT_EQ(transliterated(threadIcuObject<BrokenRecipe>(), "ｶﾞ"), "ｶﾞ");
  // The hook refers to the local reports, so it must be replaced before this test returns.
  setLogHook(previous);
  EXPECT_EQ(reports, std::vector<std::string>{
                         "ICU cannot build the broken transform: U_MISSING_RESOURCE_ERROR"});
}

} // namespace
} // namespace tessel::detail
