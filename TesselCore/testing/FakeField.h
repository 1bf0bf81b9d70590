#pragma once
// A host's text field for tests, benchmarks and fuzz targets. It records every call it gets, in
// order, as "insert(か)", "deleteBackward", "moveCursor(-1)", "setMarked(かな)",
// "setMarked(漢字です,0,2)" (marked text with a highlighted range) and "finishMarked(漢字)": into
// its own `calls`, into a log that other fakes share, or nowhere. What contextBefore() answers
// depends on what it holds:
//   - by default nothing: the answer is `context`, absent unless set;
//   - with `appends`: `text`, to which every inserted or finished text is appended; a delete
//     drops its last byte (so the text may end inside a character, as a careless host's might),
//     and marked text and caret moves change nothing;
//   - with a `field`: that trial field, with the marked text before its caret.
// Header-only: a program that uses it also links tessel_input.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/input/MarkedTextSink.h"
#include "TesselCore/testing/CallRecorder.h"
#include "TesselCore/testing/TrialField.h"

namespace tessel::test {

class FakeField final : public MarkedTextSink {
public:
  // Records into `calls`.
  FakeField() : record_(&calls) {}
  // Records into `log`, which outlives the field, or nowhere when it is null.
  explicit FakeField(std::vector<std::string>* log) : record_(log) {}
  FakeField(const FakeField&) = delete;
  FakeField& operator=(const FakeField&) = delete;

  std::optional<std::string> contextBefore() const override {
    ++contextReads;
    if (field) {
      return field->contextBefore();
    }
    return appends ? std::optional(text) : context;
  }
  void insert(std::string_view inserted) override {
    record_("insert(", inserted, ")");
    if (field) {
      field->insert(inserted);
    } else if (appends) {
      text += inserted;
    }
  }
  void deleteBackward() override {
    record_("deleteBackward");
    if (field) {
      field->deleteBackward();
    } else if (appends && !text.empty()) {
      text.pop_back();
    }
  }
  void moveCursor(std::int64_t by) override {
    record_("moveCursor(", std::to_string(by), ")");
    if (field) {
      field->moveCursor(by);
    }
  }
  void setMarked(std::string_view marked) override {
    record_("setMarked(", marked, ")");
    if (field) {
      field->setMarked(marked);
    }
  }
  // Without `recordsHighlights`, MarkedTextSink's own handling: the range is dropped.
  void setMarked(std::string_view marked, std::optional<Utf16Range> highlight) override {
    if (!highlight || !recordsHighlights) {
      MarkedTextSink::setMarked(marked, highlight);
      return;
    }
    record_("setMarked(", marked, ",", std::to_string(highlight->location), ",",
            std::to_string(highlight->length), ")");
    if (field) {
      field->setMarked(marked);
    }
  }
  void finishMarked(std::string_view finished) override {
    record_("finishMarked(", finished, ")");
    if (field) {
      field->finishMarked(finished);
    } else if (appends) {
      text += finished;
    }
  }

  std::vector<std::string> calls;
  bool recordsHighlights = true;
  std::optional<std::string> context;
  bool appends = false;
  std::string text;
  std::optional<TrialField> field;
  // How many times contextBefore() was asked.
  mutable int contextReads = 0;

private:
  CallRecorder record_;
};

} // namespace tessel::test
