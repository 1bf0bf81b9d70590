/*
 * Checks how the lab choice is parsed and stored, which range each lab selects, and how the log
 * text is built. Parsing, ranges and text pieces are pure functions tested on fixed inputs, while
 * the storage test goes through the process-wide container registry. That test depends on its
 * order: no container first, then an empty directory, a saved lab, and last a file holding an
 * unknown number.
 */
#include "TesselCore/voice/UnderlineLab.h"

#include <cstdint>
#include <filesystem>

#include <gtest/gtest.h>

#include "TesselCore/base/AppGroup.h"
#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/FileContents.h"
#include "TesselCore/testing/FileModes.h"
#include "TesselCore/testing/TemporaryDirectory.h"

namespace tessel {
namespace {

using test::permissionsOf;
using test::TemporaryDirectory;

TEST(UnderlineLab, ParsesTheLabFile) {
  const struct {
    std::string text;
    std::optional<UnderlineLab> lab;
  } cases[] = {
      {" 3\n", UnderlineLab::selectAll},
      {"+3", UnderlineLab::selectAll},
      {"\t0\r\n", UnderlineLab::off},
      {"11", UnderlineLab::heartbeat},
      {"007", UnderlineLab::nudgeEmpty},
      {"12", std::nullopt},
      {"-1", std::nullopt},
      {"3.0", std::nullopt},
      {"three", std::nullopt},
      {"3 4", std::nullopt},
      {"", std::nullopt},
      {" \n", std::nullopt},
      {"-", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"\xff", std::nullopt},
      {"\u30003\u3000", UnderlineLab::selectAll},
  };
  for (const auto& c : cases) {
    // PrintToString escapes line feeds and the invalid byte, which keeps the failing case
    // readable.
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(UnderlineLabs::parse(c.text), c.lab);
  }
}

TEST(UnderlineLab, LoadsAndSavesThroughTheAppGroup) {
  auto& registry = AppGroupRegistry::shared();
  // The registry outlives a single test, so the container is removed first to start from a known
  // state.
  registry.unregister(appGroup);
  UnderlineLabs::save(UnderlineLab::off); // no container: nothing happens
  EXPECT_EQ(UnderlineLabs::load(), UnderlineLab::heartbeat);

  const TemporaryDirectory directory;
  registry.registerContainer(appGroup, directory.path());
  EXPECT_EQ(UnderlineLabs::load(), UnderlineLab::heartbeat); // no file yet
  UnderlineLabs::save(UnderlineLab::idleUnmark);
  EXPECT_EQ(readFile(directory.path() / "underline-lab.txt").bytesIfRead(), "10");
  EXPECT_EQ(permissionsOf(directory.path() / "underline-lab.txt"), 0600U);
  EXPECT_EQ(UnderlineLabs::load(), UnderlineLab::idleUnmark);
  // Written directly because save takes an enum value and is meant for declared labs; 12 is one
  // past the last.
  writeFileAtomically(directory.path(), "underline-lab.txt", "12");
  EXPECT_EQ(UnderlineLabs::load(), UnderlineLab::heartbeat);
  registry.unregister(appGroup);
}

// "今日😀" is 1 + 1 + 2 = 4 units, so its last character is {2, 2}. A base letter with its combining
// mark, or the two halves of a flag, count as one character and are selected together.
TEST(UnderlineLab, SelectedRangeInUtf16Units) {
  const struct {
    UnderlineLab lab;
    std::string text;
    std::int64_t caret;
    Utf16Range range;
  } cases[] = {
      {UnderlineLab::caretEnd, "abc", 5, {3, 0}},
      {UnderlineLab::caretEnd, "abc", -2, {0, 0}},
      {UnderlineLab::caretEnd, "abc", 1, {1, 0}},
      {UnderlineLab::heartbeat, "abc", INT64_MAX, {3, 0}},
      {UnderlineLab::off, "abc", INT64_MIN, {0, 0}},
      {UnderlineLab::selectLast, "今日😀", 0, {2, 2}},
      {UnderlineLab::selectLast, "か\u3099", 0, {0, 2}},
      {UnderlineLab::selectLast, "🇯🇵", 0, {0, 4}},
      {UnderlineLab::selectAll, "今日😀", 0, {0, 4}},
      {UnderlineLab::caretStart, "今日😀", 3, {0, 0}},
      {UnderlineLab::selectAll, "", 3, {0, 0}},
      {UnderlineLab::caretEnd, "", 3, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " " + std::to_string(c.caret));
    EXPECT_EQ(selectedRange(c.lab, c.text, c.caret), c.range);
  }
}

TEST(UnderlineLab, KindsOfLab) {
  // Walking over all cases also covers a lab added to the table later.
  for (const auto lab : allCases<UnderlineLab>()) {
    EXPECT_EQ(usesMarkedText(lab), lab != UnderlineLab::off);
  }
  EXPECT_TRUE(nudges(UnderlineLab::nudgeEmpty));
  EXPECT_FALSE(nudges(UnderlineLab::tailOnly));
  EXPECT_EQ(title(UnderlineLab::heartbeat), "0.1秒ごとに置き直す");
}

TEST(UnderlineLab, LogPieces) {
  using UnderlineLabs::Tail;
  EXPECT_EQ(UnderlineLabs::splitTail(""), (Tail{"", ""}));
  EXPECT_EQ(UnderlineLabs::splitTail("今日は"), (Tail{"今日", "は"}));
  // The skin tone is a separate code point but stays with its emoji, so the cut falls between
  // whole characters.
  EXPECT_EQ(UnderlineLabs::splitTail("ok👍🏽"), (Tail{"ok", "👍🏽"}));
  EXPECT_EQ(UnderlineLabs::show(std::nullopt), "∅");
  EXPECT_EQ(UnderlineLabs::show("a b\nc"), "«a␣b⏎c»");
  EXPECT_EQ(UnderlineLabs::show(""), "«»");
  EXPECT_EQ(UnderlineLabs::stamp(Moment::fromUnixTime(1700000000.1234)), "1700000000.123");
  // Moment zero is the start of 2001 in UTC, hence the large offset from 1970.
  EXPECT_EQ(UnderlineLabs::stamp(Moment{0}), "978307200.000");
}

} // namespace
} // namespace tessel
