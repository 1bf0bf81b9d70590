/*
 * Runs the default bodies of the two sink contracts through base references, with a fake field
 * that records the calls it receives in order.
 */
#include "TesselCore/input/TextSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/input/MarkedTextSink.h"
#include "TesselCore/testing/FakeField.h"

namespace tessel {
namespace {

TEST(TextSink, DefaultReplaceLastDeletesOnceThenInsertsOnce) {
  test::FakeField sink;
  TextSink& plain = sink;
  plain.replaceLast("が");
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"deleteBackward", "insert(が)"}));
}

TEST(MarkedTextSink, DefaultHighlightedMarkingDropsTheRange) {
  // The field leaves highlighted marking to the contract's own handling.
  test::FakeField sink;
  // With recording off, the highlighted call should appear in the log as a plain setMarked without
  // its range.
  sink.recordsHighlights = false;
  MarkedTextSink& marked = sink;
  marked.setMarked("漢字です", Utf16Range{0, 2});
  marked.setMarked("かな", std::nullopt);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"setMarked(漢字です)", "setMarked(かな)"}));
}

} // namespace
} // namespace tessel
