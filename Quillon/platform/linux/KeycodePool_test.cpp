#include "Quillon/platform/linux/KeycodePool.h"

#include <chrono>
#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(KeycodePool, RebindsOnlyKeycodesWhoseLastPressIsASafeIntervalAgo) {
  using namespace std::chrono_literals;
  using Plan = std::map<int, unsigned long>;
  using Keys = std::vector<unsigned long>;
  const KeycodePool::Clock::time_point start{};
  const auto at = [&](auto offset) { return start + offset; };
  KeycodePool pool({10, 11, 12}, 50ms, 1000ms);
  constexpr unsigned long a = 'a', b = 'b', c = 'c', d = 'd', e = 'e';

  // The first keysyms ahead that fit go on the keycodes, in order.
  KeycodePool::Plan plan = pool.plan(Keys{a, b, a, c, d}, at(0ms));
  EXPECT_EQ(plan.bind, (Plan{{10, a}, {11, b}, {12, c}}));
  pool.bound(plan.bind, at(0ms));
  // Pressed only once settled.
  EXPECT_EQ(pool.keycodeFor(a, at(49ms)), std::nullopt);
  EXPECT_EQ(pool.settledAt(a), at(50ms));
  EXPECT_EQ(pool.keycodeFor(a, at(50ms)), 10);
  pool.pressed(10, at(60ms));
  pool.pressed(11, at(70ms));
  pool.pressed(12, at(80ms));
  pool.pressed(10, at(90ms));

  // "d" needs a keycode. "a" is wanted too, so 10 stays; the least recently pressed of the
  // others, 11, comes free a second after its press, not before.
  plan = pool.plan(Keys{d, a}, at(100ms));
  EXPECT_TRUE(plan.bind.empty());
  EXPECT_EQ(plan.retryAt, at(1070ms));
  plan = pool.plan(Keys{d, a}, at(1070ms));
  EXPECT_EQ(plan.bind, (Plan{{11, d}}));
  pool.bound(plan.bind, at(1070ms));
  EXPECT_EQ(pool.keycodeFor(b, at(2000ms)), std::nullopt);
  EXPECT_EQ(pool.keycodeFor(d, at(2000ms)), 11);

  // Keysyms already bound need nothing; two missing ones take the two free keycodes.
  EXPECT_TRUE(pool.plan(Keys{a, d, a}, at(2000ms)).bind.empty());
  pool.pressed(11, at(2000ms));
  plan = pool.plan(Keys{b, e}, at(2000ms));
  EXPECT_EQ(plan.bind, (Plan{{12, b}, {10, e}}));

  // Given back once every bound keycode's last press is a safe interval ago.
  EXPECT_EQ(pool.boundKeycodes(), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(pool.restoreAt(), at(3000ms));
  pool.clear();
  EXPECT_TRUE(pool.boundKeycodes().empty());
}

TEST(KeycodePool, NeverPressedKeycodesGoFirst) {
  using namespace std::chrono_literals;
  using Keys = std::vector<unsigned long>;
  KeycodePool pool({10, 11}, 50ms, 1000ms);
  const KeycodePool::Clock::time_point start{};
  pool.bound({{10, 'a'}}, start);
  pool.pressed(10, start + 60ms);
  const auto plan = pool.plan(Keys{'b'}, start + 5000ms);
  EXPECT_EQ(plan.bind, (std::map<int, unsigned long>{{11, 'b'}}));
}

TEST(KeycodePool, AConfirmedPressFreesItsKeycodeAndSettlesTheBindingsBeforeIt) {
  using namespace std::chrono_literals;
  using Plan = std::map<int, unsigned long>;
  using Keys = std::vector<unsigned long>;
  const KeycodePool::Clock::time_point start{};
  const auto at = [&](auto offset) { return start + offset; };
  KeycodePool pool({10, 11}, 50ms, 1000ms);
  constexpr unsigned long a = 'a', b = 'b', c = 'c', d = 'd';
  pool.expectConfirmations(true);

  pool.bound({{10, a}, {11, b}}, at(0ms));
  // Nothing pressed since the binding: the first press goes after the settle time...
  EXPECT_EQ(pool.keycodeFor(a, at(49ms)), std::nullopt);
  ASSERT_EQ(pool.keycodeFor(a, at(50ms)), 10);
  const KeycodePool::PressId pressOfA = pool.pressed(10, at(50ms));
  // ...and the others once the field has shown a key pressed after the binding, or after the
  // long interval when it shows nothing.
  EXPECT_EQ(pool.keycodeFor(b, at(60ms)), std::nullopt);
  EXPECT_EQ(pool.settledAt(b), at(1000ms));
  pool.confirmed(pressOfA, at(60ms));
  ASSERT_EQ(pool.keycodeFor(b, at(60ms)), 11);
  const KeycodePool::PressId pressOfB = pool.pressed(11, at(60ms));

  // "a" was shown: its keycode takes "c" at once; "b"'s waits for its press to be shown.
  KeycodePool::Plan plan = pool.plan(Keys{c, d}, at(70ms));
  EXPECT_EQ(plan.bind, (Plan{{10, c}}));
  pool.bound(plan.bind, at(70ms));
  EXPECT_EQ(pool.plan(Keys{c, d}, at(80ms)).retryAt, at(1060ms));
  pool.confirmed(pressOfB, at(80ms));
  EXPECT_EQ(pool.plan(Keys{c, d}, at(80ms)).bind, (Plan{{11, d}}));

  // A text that the field does not confirm: its presses hold their keycodes for the long
  // interval, even once a later text's field confirms its own presses.
  ASSERT_EQ(pool.keycodeFor(c, at(120ms)), 10);
  pool.expectConfirmations(false);
  pool.pressed(10, at(200ms));
  EXPECT_EQ(pool.plan(Keys{d, b}, at(300ms)).retryAt, at(1200ms));
  pool.expectConfirmations(true);
  pool.confirmed(pool.pressed(11, at(300ms)), at(300ms));
  EXPECT_EQ(pool.plan(Keys{d, b}, at(400ms)).retryAt, at(1200ms));
  EXPECT_EQ(pool.restoreAt(), at(1200ms));
}

TEST(KeycodePool, AFieldFarBehindTheKeysHoldsThemAsLongAsItGoesOnShowingThem) {
  using namespace std::chrono_literals;
  using Keys = std::vector<unsigned long>;
  const KeycodePool::Clock::time_point start{};
  const auto at = [&](auto offset) { return start + offset; };
  KeycodePool pool({1, 2}, 50ms, 1000ms);
  pool.expectConfirmations(true);
  pool.bound({{1, 'a'}, {2, 'b'}}, at(0ms));
  const KeycodePool::PressId pressOfA = pool.pressed(1, at(50ms));
  pool.pressed(2, at(60ms));
  // The field, stalled, shows "a" 1.5 s after its press: "b" is still ahead of it, and its
  // keycode is held until the field has shown nothing for the interval.
  pool.confirmed(pressOfA, at(1500ms));
  const KeycodePool::Plan plan = pool.plan(Keys{'a', 'c'}, at(1600ms));
  EXPECT_TRUE(plan.bind.empty());
  EXPECT_EQ(plan.retryAt, at(2500ms));
  EXPECT_EQ(pool.restoreAt(), at(2500ms));
  // A binding made meanwhile waits for the field as long, when a key was pressed after it.
  pool.bound({{1, 'c'}}, at(1600ms));
  pool.pressed(2, at(1700ms));
  // A key shown before, shown again, is no news of the field.
  pool.confirmed(pressOfA, at(2400ms));
  EXPECT_EQ(pool.keycodeFor('c', at(2599ms)), std::nullopt);
  EXPECT_EQ(pool.settledAt('c'), at(2600ms));
}

// A field that is to confirm its keys but has shown none of them yet may be far behind them
// (its application has only just learnt of the listener): its keycodes are held for it until
// its first confirmation, or until it is clear that it shows nothing; then the usual intervals.
TEST(KeycodePool, KeysWaitForTheFieldsFirstConfirmationAsLongAsItMayTake) {
  using namespace std::chrono_literals;
  using Keys = std::vector<unsigned long>;
  using Plan = std::map<int, unsigned long>;
  const KeycodePool::Clock::time_point start{};
  const auto at = [&](auto offset) { return start + offset; };
  const auto typeTwoKeys = [&](KeycodePool& pool) {
    pool.expectConfirmations(true);
    pool.bound({{1, 'a'}, {2, 'b'}}, at(0ms));
    return std::pair{pool.pressed(1, at(50ms)), pool.pressed(2, at(60ms))};
  };
  {
    SCOPED_TRACE("a field that confirms late");
    KeycodePool pool({1, 2, 3}, 50ms, 1000ms, {}, 3000ms);
    const auto [pressOfA, pressOfB] = typeTwoKeys(pool);
    EXPECT_EQ(pool.plan(Keys{'c', 'd'}, at(1500ms)).bind, (Plan{{3, 'c'}}));
    pool.bound({{3, 'c'}}, at(1500ms));
    pool.pressed(1, at(1510ms)); // a key pressed after the binding, to tell when it has arrived
    EXPECT_EQ(pool.plan(Keys{'c', 'd'}, at(1600ms)).retryAt, at(3050ms));
    EXPECT_EQ(pool.settledAt('c'), at(3050ms));
    // Its first confirmation shows it is working through the keys.
    pool.confirmed(pressOfA, at(2000ms));
    EXPECT_EQ(pool.plan(Keys{'c', 'd'}, at(2000ms)).retryAt, at(3000ms));
    pool.confirmed(pressOfB, at(2100ms));
    EXPECT_EQ(pool.plan(Keys{'c', 'd'}, at(2100ms)).bind, (Plan{{2, 'd'}}));
  }
  {
    SCOPED_TRACE("a field that confirms nothing");
    KeycodePool pool({1, 2}, 50ms, 1000ms, {}, 3000ms);
    typeTwoKeys(pool);
    EXPECT_EQ(pool.plan(Keys{'c'}, at(1500ms)).retryAt, at(3050ms));
    EXPECT_EQ(pool.plan(Keys{'c'}, at(3050ms)).bind, (Plan{{1, 'c'}}));
    pool.bound({{1, 'c'}}, at(3050ms));
    EXPECT_EQ(pool.keycodeFor('c', at(3100ms)), 1);
    pool.pressed(1, at(3100ms));
    EXPECT_EQ(pool.plan(Keys{'b', 'd'}, at(3100ms)).retryAt, at(4100ms));
    EXPECT_EQ(pool.restoreAt(), at(4100ms));
    // The next text's field is given the same time again, its presses only.
    pool.expectConfirmations(true);
    pool.pressed(1, at(5000ms));
    EXPECT_EQ(pool.plan(Keys{'d', 'c'}, at(5000ms)).bind, (Plan{{2, 'd'}}));
    EXPECT_EQ(pool.plan(Keys{'b', 'e'}, at(5000ms)).retryAt, at(8000ms));
  }
  {
    SCOPED_TRACE("a field that does not report at all");
    KeycodePool pool({1}, 50ms, 1000ms, {}, 3000ms);
    pool.bound({{1, 'a'}}, at(0ms));
    pool.pressed(1, at(50ms));
    EXPECT_EQ(pool.plan(Keys{'b'}, at(100ms)).retryAt, at(1050ms));
  }
}

// Keycodes 10 and 11 with their second levels 20 and 21; a tab goes on both levels of one.
TEST(KeycodePool, AKeysymThatNeedsAWholeKeycodeGoesOnBothItsLevels) {
  using namespace std::chrono_literals;
  using Keys = std::vector<unsigned long>;
  using Plan = std::map<int, unsigned long>;
  constexpr unsigned long tab = '\t';
  const KeycodePool::Clock::time_point start{};
  const auto at = [&](auto offset) { return start + offset; };
  const auto makePool = [] {
    return KeycodePool({10, 11, 20, 21}, 50ms, 1000ms,
                       {{{10, 20}, {11, 21}}, [](unsigned long keysym) { return keysym == tab; }});
  };

  KeycodePool pool = makePool();
  pool.bound({{10, 'a'}, {20, '0'}, {11, 'b'}, {21, 'c'}}, at(0ms));
  for (const int slot : {10, 20, 11, 21}) {
    pool.pressed(slot, at(60ms));
  }
  // Not beside the "a" wanted after it: on the keycode whose levels are both free.
  KeycodePool::Plan plan = pool.plan(Keys{'a', tab}, at(2000ms));
  EXPECT_EQ(plan.bind, (Plan{{11, tab}, {21, tab}}));
  pool.bound(plan.bind, at(2000ms));
  ASSERT_EQ(pool.keycodeFor(tab, at(2050ms)), 11);
  // Its press holds the other level as well.
  pool.pressed(11, at(2100ms));
  plan = pool.plan(Keys{'d', 'e', 'f'}, at(2500ms));
  EXPECT_EQ(plan.bind, (Plan{{10, 'd'}, {20, 'e'}}));
  EXPECT_FALSE(plan.complete);
  // Once one level carries something else, the other types the tab no more: bound anew.
  pool.bound({{21, 'f'}}, at(3200ms));
  EXPECT_EQ(pool.keycodeFor(tab, at(4000ms)), std::nullopt);
  EXPECT_EQ(pool.plan(Keys{'f', tab}, at(4500ms)).bind, (Plan{{10, tab}, {20, tab}}));

  // Where every keycode has a level wanted, the tab waits until it is the front key, then
  // takes a keycode whose other level's keysym is bound again later.
  KeycodePool full = makePool();
  full.bound({{10, 'a'}, {20, 'b'}, {11, 'c'}, {21, 'd'}}, at(0ms));
  plan = full.plan(Keys{'a', tab, 'c'}, at(100ms));
  EXPECT_TRUE(plan.bind.empty());
  EXPECT_EQ(full.plan(Keys{tab, 'a', 'c'}, at(100ms)).bind, (Plan{{10, tab}, {20, tab}}));
}

TEST(KeycodePool, BindsInBatchesBeforeTheLastKeysAheadOfThemArePressed) {
  using namespace std::chrono_literals;
  using Plan = std::map<int, unsigned long>;
  using Keys = std::vector<unsigned long>;
  const KeycodePool::Clock::time_point start{};
  const auto at = [&](auto offset) { return start + offset; };
  // Eight keycodes: a batch is two.
  KeycodePool pool({1, 2, 3, 4, 5, 6, 7, 8}, 50ms, 1000ms);
  pool.expectConfirmations(true);
  const Keys text{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k'};
  const auto ahead = [&](std::size_t from) { return std::span(text).subspan(from); };

  // The front key has no keycode: whatever is free is bound at once.
  KeycodePool::Step step = pool.step(ahead(0), at(0ms));
  EXPECT_EQ(step.bind.size(), 8u);
  EXPECT_EQ(step.holdUntil, std::nullopt);
  pool.bound(step.bind, at(0ms));
  std::vector<KeycodePool::PressId> presses;
  for (std::size_t key = 0; key < 7; ++key) {
    presses.push_back(pool.pressed(static_cast<int>(key + 1), at(60ms)));
  }

  // "h" is bound, "i" after it is not, and no keycode is free: "h" is held back while the
  // confirmations are on their way, until the first keycode comes free by time.
  step = pool.step(ahead(7), at(70ms));
  EXPECT_TRUE(step.bind.empty());
  EXPECT_EQ(step.holdUntil, at(1060ms));
  // One keycode free is less than a batch, and "j" and "k" want keycodes too: still held.
  pool.confirmed(presses[0], at(80ms));
  step = pool.step(ahead(7), at(80ms));
  EXPECT_TRUE(step.bind.empty());
  EXPECT_NE(step.holdUntil, std::nullopt);
  // Two make a batch: bound, and "h" goes, after the binding, which it then vouches for.
  pool.confirmed(presses[1], at(90ms));
  step = pool.step(ahead(7), at(90ms));
  EXPECT_EQ(step.bind, (Plan{{1, 'i'}, {2, 'j'}}));
  EXPECT_EQ(step.holdUntil, std::nullopt);

  // Without confirmations nothing is held back: keys go as soon as they are bound.
  KeycodePool unconfirmed({1, 2}, 50ms, 1000ms);
  unconfirmed.bound({{1, 'a'}}, at(0ms));
  unconfirmed.pressed(1, at(50ms));
  step = unconfirmed.step(Keys{'a', 'b', 'c'}, at(60ms));
  EXPECT_EQ(step.bind, (Plan{{2, 'b'}}));
  EXPECT_EQ(step.holdUntil, std::nullopt);
}

} // namespace
} // namespace quillon
