/*
 * Logs into an in-memory suite and reads the stored list back to check the stamp, the order, the
 * limit and the destination. The last test changes the shared registry, so it unregisters the app
 * group before and after using it.
 */
#include "TesselCore/relay/MacRelayLog.h"

#include <gtest/gtest.h>
#include <regex>

#include "TesselCore/base/AppGroup.h"
#include "TesselCore/base/MemorySuite.h"

namespace tessel::MacRelayLog {
namespace {

TEST(MacRelayLog, AppendsStampedLinesAndKeepsTheNewest200) {
  MemorySuite suite;
  for (int index = 1; index <= 201; ++index) {
    add(suite, "send", "line " + std::to_string(index), Moment{800000000.0 + index});
  }
  const auto lines = suite.stringList(key);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 200u);
  const std::regex shape(R"(\d\d/\d\d \d\d:\d\d:\d\d send line \d+)");
  EXPECT_TRUE(std::regex_match(lines->front(), shape)) << lines->front();
  EXPECT_TRUE(lines->front().ends_with(" send line 2"));
  EXPECT_TRUE(lines->back().ends_with(" send line 201"));
  // 800000201 seconds after the reference date is 41 seconds past a whole minute in every
  // time zone that is offset by whole minutes.
  EXPECT_EQ(lines->back().substr(11, 3), ":41");
}

TEST(MacRelayLog, StartsOverWhenTheStoredValueIsNotAListOfText) {
  MemorySuite suite;
  suite.set(key, "oops");
  // A plain string does not read as a list, so the log begins again from an empty one.
  add(suite, "t", "x", Moment{0});
  EXPECT_EQ(suite.stringList(key)->size(), 1u);
}

TEST(MacRelayLog, WritesToTheAppGroupSuiteOrNowhere) {
  auto& registry = AppGroupRegistry::shared();
  registry.unregister(appGroup);
  add("t", "dropped"); // no suite: nothing happens, nothing crashes

  const auto suite = std::make_shared<MemorySuite>();
  registry.registerSuite(appGroup, suite);
  add("t", "kept");
  registry.unregister(appGroup);
  const auto lines = suite->stringList(key);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_TRUE(lines->front().ends_with(" t kept"));
}

} // namespace
} // namespace tessel::MacRelayLog
