/*
 * Checks which handshakes the table gives up once a bound is passed, and how an address becomes a
 * source. The largest test is a list of scripts: each runs its steps against a new
 * PendingHandshakes with small bounds and compares what every add returns with the ids the script
 * expects. Scripts name handshakes by small numbers, which id() turns into addresses, and moments
 * by milliseconds, which at() turns into clock times, so nothing waits for real time.
 */
#include "Quillon/platform/linux/PendingHandshakes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace quillon {
namespace {

// Ids for the table: handshake n is &ids[n].
const int ids[16] = {};
// `n` must be from 0 to 15, the range of `ids`. The elements are never read: as distinct objects
// they have distinct addresses, which is all an id needs.
PendingHandshakes::Id id(int n) {
  return &ids[n];
}

// The two 2001:db8:1:2 addresses differ only past their first 64 bits, so both must give one
// source. The IPv4-mapped address must give the same text as the plain one, or one host would
// count as two sources.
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

// A moment `ms` milliseconds after the tests' origin.
PendingHandshakes::Clock::time_point at(int ms) {
  return PendingHandshakes::Clock::time_point() + std::chrono::milliseconds(ms);
}

// In the third script, handshakes 1 and 3 begin with one earlier handshake from their source, and
// 0, 2 and 4 with none. So adding 4 drops 1, adding 5 drops 3, and 6, the second from c, goes
// itself; with all the rest at none, adding 7 drops the oldest, 0.
TEST(PendingHandshakes, DropFromTheLargestCrowdAndFromKnownSourcesLast) {
  // Bounds: 2 per source, 4 in all.
  struct Step {
    enum { add, finish, remove } action;
    int handshake;
    const char* source;
    std::vector<int> dropped;
    int atMs = 0;
  };
  // In the script of the flood long past, a's three handshakes of time 0 have faded by 10 seconds
  // to 3/1024, about 0.003, while b's one of 9 seconds has halved to 0.5. So 5 goes although 4 is
  // older. This also pins that counts outlive remove: otherwise both would stand at 0 and 4 would
  // go.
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
      // Stalled handshakes from several sources, and then a phone's: those that came with
      // others from their source go first, also a new one.
      {"past the total the source that began the most gives way",
       {{Step::add, 0, "a", {}},
        {Step::add, 1, "a", {}},
        {Step::add, 2, "b", {}},
        {Step::add, 3, "b", {}},
        {Step::add, 4, "phone", {1}},
        {Step::add, 5, "c", {3}},
        {Step::add, 6, "c", {6}},
        {Step::add, 7, "d", {0}}}},
      {"among sources of one each the oldest goes",
       {{Step::add, 0, "a", {}},
        {Step::add, 1, "b", {}},
        {Step::add, 2, "c", {}},
        {Step::add, 3, "d", {}},
        {Step::add, 4, "e", {0}},
        {Step::add, 5, "f", {1}}}},
      {"a flood long past counts for less than a recent crowd",
       {{Step::add, 0, "a", {}},
        {Step::remove, 0, "", {}},
        {Step::add, 1, "a", {}},
        {Step::remove, 1, "", {}},
        {Step::add, 2, "a", {}},
        {Step::remove, 2, "", {}},
        {Step::add, 3, "b", {}, 9000},
        {Step::remove, 3, "", {}},
        {Step::add, 4, "a", {}, 10'000},
        {Step::add, 5, "b", {}, 10'000},
        {Step::add, 6, "c", {}, 10'000},
        {Step::add, 7, "d", {}, 10'000},
        {Step::add, 8, "e", {5}, 10'000}}},
      {"known sources' handshakes go last, and the newest when all others are known",
       {{Step::add, 0, "phone", {}},
        {Step::finish, 0, "", {}},
        {Step::add, 1, "tablet", {}},
        {Step::finish, 1, "", {}},
        {Step::add, 2, "phone", {}},
        {Step::add, 3, "phone", {}},
        {Step::add, 4, "tablet", {}},
        {Step::add, 5, "tablet", {}},
        {Step::add, 6, "a", {6}},
        {Step::remove, 5, "", {}},
        {Step::add, 7, "a", {}},
        {Step::add, 8, "b", {7}},
        {Step::add, 9, "c", {8}}}},
      {"a failed handshake makes its source no known one",
       {{Step::add, 0, "a", {}},
        {Step::remove, 0, "", {}},
        {Step::add, 1, "a", {}},
        {Step::add, 2, "b", {}},
        {Step::add, 3, "c", {}},
        {Step::add, 4, "d", {}},
        {Step::add, 5, "e", {1}}}},
      {"a finished handshake frees its place",
       {{Step::add, 0, "a", {}},
        {Step::add, 1, "a", {}},
        {Step::finish, 0, "", {}},
        {Step::add, 2, "a", {}},
        {Step::remove, 9, "", {}},
        {Step::add, 3, "a", {1}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new table for each script, so that no crowd or known source carries over.
    PendingHandshakes handshakes(2, 4);
    for (std::size_t index = 0; index < c.steps.size(); ++index) {
      const Step& step = c.steps[index];
      switch (step.action) {
      case Step::add: {
        std::vector<PendingHandshakes::Id> expected;
        for (const int dropped : step.dropped) {
          expected.push_back(id(dropped));
        }
        EXPECT_EQ(handshakes.add(id(step.handshake), step.source, at(step.atMs)), expected)
            << "step " << index;
        break;
      }
      case Step::finish:
        handshakes.finished(id(step.handshake));
        break;
      case Step::remove:
        handshakes.remove(id(step.handshake));
        break;
      }
    }
    EXPECT_LE(handshakes.size(), 4u);
  }
}

TEST(PendingHandshakes, RemembersOnlyTheLatestKnownSources) {
  // With a total of one, a second handshake forces a choice between the two, which shows whether
  // the older one's source is known.
  PendingHandshakes handshakes(1, 1);
  const auto source = [](std::size_t index) { return "s" + std::to_string(index); };
  // The first known source, then as many others as are kept.
  for (std::size_t index = 0; index <= PendingHandshakes::knownSourcesKept; ++index) {
    // The loop runs 17 times, from s0 to s16, for the 16 sources that are kept, so the last finish
    // pushes s0 out.
    handshakes.add(id(0), source(index), at(0));
    handshakes.finished(id(0));
  }
  // The first is forgotten: a stranger's new handshake displaces its handshake.
  handshakes.add(id(1), source(0), at(0));
  EXPECT_EQ(handshakes.add(id(2), "stranger", at(0)), std::vector<PendingHandshakes::Id>{id(1)});
  // A kept one is not displaced: the stranger's new handshake goes.
  handshakes.remove(id(2));
  handshakes.add(id(3), source(PendingHandshakes::knownSourcesKept), at(0));
  EXPECT_EQ(handshakes.add(id(4), "stranger", at(0)), std::vector<PendingHandshakes::Id>{id(4)});
}

} // namespace
} // namespace quillon
