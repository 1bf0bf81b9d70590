#pragma once
// A trial text seen as a host's text field, for tests and fuzz targets: marked text stands
// before the caret like typed text and is replaced as a whole by the next marked or final
// text. Header-only: a program that uses it also links tessel_input.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Utf16.h"
#include "TesselCore/input/TrialText.h"

namespace tessel::test {

class TrialField {
public:
  static constexpr std::int64_t defaultLimit = 100'000;

  // The field holds `initial` with the caret at its end and keeps at most `limit` UTF-16 units
  // (see TrialText).
  explicit TrialField(std::string_view initial, std::int64_t limit = defaultLimit)
      : text_(initial, limit) {}

  std::optional<std::string> contextBefore() const { return text_.contextBefore(); }
  void insert(std::string_view text) { text_.insert(text); }
  void deleteBackward() { text_.deleteBackward(); }
  void moveCursor(std::int64_t by) { text_.moveCursor(by); }
  void setMarked(std::string_view text) {
    for (std::size_t count = graphemeCount(marked_); count > 0; --count) {
      text_.deleteBackward();
    }
    text_.insert(text);
    marked_ = text;
  }
  void finishMarked(std::string_view text) {
    setMarked(text);
    marked_.clear();
  }

  // The whole text, marked text included.
  std::string text() const { return text_.text(); }

  // The text with "|" at the caret, line feeds and ideographic spaces written out.
  std::string shown() const {
    const std::u16string units = toUtf16(text_.text());
    const std::string marked =
        fromUtf16(units.substr(0, text_.caret())) + "|" + fromUtf16(units.substr(text_.caret()));
    std::string shown;
    for (const std::string_view character : graphemes(marked)) {
      shown += character == "\n"       ? "\\n"
               : character == "\u3000" ? "\\u3000"
                                       : std::string(character);
    }
    return shown;
  }

private:
  TrialText text_;
  std::string marked_;
};

} // namespace tessel::test
