#include "Quillon/platform/linux/PendingHandshakes.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Ids for the table: handshake n is &ids[n].
const int ids[16] = {};
PendingHandshakes::Id id(int n) {
  return &ids[n];
}

TEST(ConnectionSource, IsTheIpv4AddressOrTheIpv6Network) {
  const struct {
    const char* address;
    const char* source;
  } cases[] = {
      {"192.168.1.20", "192.168.1.20"},
      {"::ffff:192.168.1.20", "192.168.1.20"},
      {"2001:db8:1:2:aaaa::1", "2001:db8:1:2::/64"},
      {"2001:db8:1:2:bbbb:cccc:dddd:eeee", "2001:db8:1:2::/64"},
      {"fe80::1", "fe80::/64"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(connectionSource(QHostAddress(QString::fromLatin1(c.address))), c.source)
        << c.address;
  }
}

TEST(PendingHandshakes, DropTheOldestOfTheCrowdPreferringOnesNotYetStarted) {
  // Bounds: 2 per source, 4 in all.
  struct Step {
    enum { add, start, remove } action;
    int handshake;
    const char* source;
    std::vector<int> dropped;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"within the bounds nothing goes",
       {{Step::add, 0, "a", {}}, {Step::add, 1, "a", {}}, {Step::add, 2, "b", {}}}},
      {"a third from one source drops its oldest",
       {{Step::add, 0, "a", {}},
        {Step::add, 1, "b", {}},
        {Step::add, 2, "a", {}},
        {Step::add, 3, "a", {0}}}},
      {"one that has started stays while an idle one can go",
       {{Step::add, 0, "a", {}},
        {Step::start, 0, "", {}},
        {Step::add, 1, "a", {}},
        {Step::add, 2, "a", {1}},
        {Step::add, 3, "a", {2}}}},
      {"with all started the oldest goes",
       {{Step::add, 0, "a", {}},
        {Step::start, 0, "", {}},
        {Step::add, 1, "a", {}},
        {Step::start, 1, "", {}},
        {Step::add, 2, "a", {0}}}},
      {"past the total the oldest idle anywhere goes",
       {{Step::add, 0, "a", {}},
        {Step::start, 0, "", {}},
        {Step::add, 1, "b", {}},
        {Step::add, 2, "c", {}},
        {Step::add, 3, "d", {}},
        {Step::add, 4, "e", {1}},
        {Step::add, 5, "f", {2}}}},
      {"a source at its bound that drops its own also keeps the total",
       {{Step::add, 0, "a", {}},
        {Step::add, 1, "b", {}},
        {Step::add, 2, "c", {}},
        {Step::add, 3, "c", {}},
        {Step::add, 4, "c", {2}},
        {Step::add, 5, "d", {0}}}},
      {"a finished handshake frees its place",
       {{Step::add, 0, "a", {}},
        {Step::add, 1, "a", {}},
        {Step::remove, 0, "", {}},
        {Step::add, 2, "a", {}},
        {Step::remove, 9, "", {}},
        {Step::add, 3, "a", {1}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PendingHandshakes handshakes(2, 4);
    for (std::size_t index = 0; index < c.steps.size(); ++index) {
      const Step& step = c.steps[index];
      switch (step.action) {
      case Step::add: {
        std::vector<PendingHandshakes::Id> expected;
        for (const int dropped : step.dropped) {
          expected.push_back(id(dropped));
        }
        EXPECT_EQ(handshakes.add(id(step.handshake), step.source), expected) << "step " << index;
        break;
      }
      case Step::start:
        handshakes.started(id(step.handshake));
        break;
      case Step::remove:
        handshakes.remove(id(step.handshake));
        break;
      }
    }
    EXPECT_LE(handshakes.size(), 4u);
  }
}

} // namespace
} // namespace quillon
