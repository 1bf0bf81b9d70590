/*
 * Checks reading, stepping, printing and storing of the tuning values. Expected tunings are built
 * from the defaults plus the members that differ, and whole structs are compared with exact
 * equality of their doubles. The storage test runs in a fixed order, since its last step needs the
 * file saved earlier to show that a failed save changes nothing.
 */
#include "TesselCore/voice/UnderlineTuning.h"

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "TesselCore/base/AppGroup.h"
#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/FileContents.h"
#include "TesselCore/testing/TemporaryDirectory.h"

namespace tessel {
namespace {

using test::TemporaryDirectory;

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
UnderlineTuning withDefaults(void (*change)(UnderlineTuning&)) {
  UnderlineTuning tuning;
  change(tuning);
  return tuning;
}

// Out-of-range numbers are pulled to the nearest limit, while a wrong type discards everything: in
// the row with hostEchoKeep as 1, the valid ownEcho of 0.3 is lost too. Null and unknown members
// do no harm.
TEST(UnderlineTuning, DecodesMissingMembersAsDefaultsAndClamps) {
  const struct {
    const char* text;
    UnderlineTuning expected;
  } cases[] = {
      {R"({"ownEcho":0.3})", withDefaults([](UnderlineTuning& t) { t.ownEcho = 0.3; })},
      {R"({"ownEcho":5})", withDefaults([](UnderlineTuning& t) { t.ownEcho = 1; })},
      {R"({"ownEcho":-1,"emptiedWindow":12,"reclearDelay2":-1})",
       withDefaults([](UnderlineTuning& t) {
         t.ownEcho = 0;
         t.emptiedWindow = 10;
         t.reclearDelay2 = 0;
       })},
      {R"({"hostEchoKeep":true,"chatGhostDelete":null,"unknown":"x"})",
       withDefaults([](UnderlineTuning& t) { t.hostEchoKeep = true; })},
      {R"({"ownEcho":"0.3"})", UnderlineTuning{}},
      {R"({"ownEcho":0.3,"hostEchoKeep":1})", UnderlineTuning{}},
      {R"([0.3])", UnderlineTuning{}},
      {"not json", UnderlineTuning{}},
      {"", UnderlineTuning{}},
      {R"({"afterCommitNoRead":1e400})", UnderlineTuning{}}, // beyond a double: not JSON here
      {R"({"afterCommitNoRead":1e300})",
       withDefaults([](UnderlineTuning& t) { t.afterCommitNoRead = 3; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UnderlineTuning::decode(c.text), c.expected);
  }
  EXPECT_TRUE(UnderlineTuning::decode("{}").isDefault());
}

TEST(UnderlineTuning, StepsRoundToWholeStepsAndThousandths) {
  // The cases below hold references into this array, so it has to stay alive until the loop ends.
  const auto sliders = UnderlineTuning::numbers();
  const auto& reMark = sliders[0];
  const auto& commit = sliders[4];
  const struct {
    const UnderlineTuning::Number& slider;
    double from;
    std::int64_t count;
    double expected;
  } cases[] = {
      {reMark, 0.1, 1, 0.15},      {reMark, 0.1, -3, 0},     {reMark, 0.1, 30, 1},
      {reMark, 0.12, 0, 0.1},      {reMark, 0.125, 0, 0.15}, {commit, 1.0, 7, 1.7},
      {commit, 0.3, 1, 0.4},       {commit, 2.95, 1, 3},     {reMark, 0.1, INT64_MIN, 0},
      {reMark, 0.1, INT64_MAX, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.slider.short_) + " " + std::to_string(c.from) + " by " +
                 std::to_string(c.count));
    UnderlineTuning tuning;
    // Writing through the member pointer skips clamping and rounding, which allows starting values
    // that lie between steps.
    tuning.*c.slider.key = c.from;
    tuning.step(c.slider, c.count);
    // Exact equality is intended: without the rounding to thousandths, 0.15 would miss by the last
    // bit.
    EXPECT_EQ(tuning.*c.slider.key, c.expected);
  }
}

TEST(UnderlineTuning, Summary) {
  EXPECT_EQ(UnderlineTuning{}.summary(),
            "tune re=0.10 own=0.15 win=0.40 ghost=0.35 commit=1.00 emp=0 echo=0 reclear=0 gdel=0");
  UnderlineTuning tuning;
  tuning.emptiedRecent = tuning.hostEchoKeep = tuning.chatReclear = tuning.chatGhostDelete = true;
  // 0.125 is exact in binary and lies halfway between two printed values, so this fixes which one
  // is shown.
  tuning.hostEchoPause = 0.125;
  EXPECT_EQ(tuning.summary(), "tune re=0.10 own=0.15 win=0.40 ghost=0.35 commit=1.00 emp=1/2.00 "
                              "echo=1/0.12 reclear=1/0.30,0.80 gdel=1");
  tuning.hostEchoPauseUntilType = true;
  // Searching with the next tag included shows that the pause is not printed after "type".
  EXPECT_NE(tuning.summary().find(" echo=1/type reclear="), std::string::npos);
}

TEST(UnderlineTuning, SavesAllMembersUnclampedAndLoadsClamped) {
  auto& registry = AppGroupRegistry::shared();
  registry.unregister(appGroup);
  UnderlineTuning tuning;
  // Above the slider's upper bound of 1, so the stored and the loaded value must differ.
  tuning.ownEcho = 5;
  tuning.chatReclear = true;
  UnderlineTuning::save(tuning); // no container: nothing happens
  EXPECT_TRUE(UnderlineTuning::load().isDefault());

  const TemporaryDirectory directory;
  registry.registerContainer(appGroup, directory.path());
  EXPECT_TRUE(UnderlineTuning::load().isDefault());
  UnderlineTuning::save(tuning);
  const auto stored =
      parseJson(*readFile(directory.path() / "underline-tuning.json").bytesIfRead());
  // Stops here on unreadable JSON, because the next lines dereference the result.
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->size(), 14u);
  EXPECT_EQ((*stored)["ownEcho"], 5);
  UnderlineTuning expected = tuning;
  expected.ownEcho = 1;
  EXPECT_EQ(UnderlineTuning::load(), expected);

  // A value that does not encode leaves the file as it was.
  UnderlineTuning broken;
  // JSON has no form for not-a-number, so encoding fails and save returns without writing.
  broken.hostEchoPause = std::nan("");
  UnderlineTuning::save(broken);
  EXPECT_EQ(UnderlineTuning::load(), expected);
  registry.unregister(appGroup);
}

} // namespace
} // namespace tessel
