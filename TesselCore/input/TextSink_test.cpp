#include "TesselCore/input/TextSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/input/MarkedTextSink.h"

namespace tessel {
namespace {

// Records every call in order; implements only what the contracts require.
class RecordingSink : public MarkedTextSink {
public:
  using MarkedTextSink::setMarked;

  std::optional<std::string> contextBefore() const override { return std::nullopt; }
  void insert(std::string_view text) override { calls.push_back("insert " + std::string(text)); }
  void deleteBackward() override { calls.push_back("deleteBackward"); }
  void moveCursor(std::int64_t by) override { calls.push_back("moveCursor " + std::to_string(by)); }
  void setMarked(std::string_view text) override {
    calls.push_back("setMarked " + std::string(text));
  }
  void finishMarked(std::string_view text) override {
    calls.push_back("finishMarked " + std::string(text));
  }

  std::vector<std::string> calls;
};

TEST(TextSink, DefaultReplaceLastDeletesOnceThenInsertsOnce) {
  RecordingSink sink;
  TextSink& plain = sink;
  plain.replaceLast("が");
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"deleteBackward", "insert が"}));
}

TEST(MarkedTextSink, DefaultHighlightedMarkingDropsTheRange) {
  RecordingSink sink;
  MarkedTextSink& marked = sink;
  marked.setMarked("漢字です", Utf16Range{0, 2});
  marked.setMarked("かな", std::nullopt);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"setMarked 漢字です", "setMarked かな"}));
}

} // namespace
} // namespace tessel
