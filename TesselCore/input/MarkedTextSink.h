#pragma once
// The host's text field seen as a holder of marked (provisional) text. The host supplies it.
// After setMarked the field shows exactly that text as marked text; after finishMarked the text
// stands before the caret and nothing is marked. An implementer that overrides only
// setMarked(text) keeps the other overload visible with `using MarkedTextSink::setMarked;`.

#include <optional>
#include <string_view>

#include "TesselCore/base/Utf16Range.h"
#include "TesselCore/input/TextSink.h"

namespace tessel {

class MarkedTextSink : public TextSink {
public:
  // Shows the text as marked text with nothing highlighted; "" removes the marked text.
  virtual void setMarked(std::string_view text) = 0;

  // Shows the text as marked text with the range highlighted. By default the range is dropped
  // and the text goes to setMarked(text).
  virtual void setMarked(std::string_view text, std::optional<Utf16Range> highlight) {
    (void)highlight;
    setMarked(text);
  }

  // Replaces the marked text with this final text and ends marking.
  virtual void finishMarked(std::string_view text) = 0;
};

} // namespace tessel
