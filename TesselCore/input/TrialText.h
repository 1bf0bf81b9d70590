#pragma once
// An in-memory text field for trying the keyboard out where no host field is at hand. It keeps
// only the end of what was typed, up to a limit, and counts positions in UTF-16 units as host
// fields do, but never splits a composed character (an emoji, a letter with its marks) when it
// deletes or trims, and never leaves the caret between the halves of a surrogate pair.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "TesselCore/input/TextSink.h"

namespace tessel {

class TrialText final : public TextSink {
public:
  // The initial text is kept whole; the caret goes to its end. A limit below 1 keeps nothing
  // once something is inserted.
  TrialText(std::string_view initial, std::int64_t limit);

  // The content, as UTF-8.
  std::string text() const;
  // The caret in UTF-16 units from the start, 0 to the UTF-16 length of the text.
  std::size_t caret() const { return caret_; }
  // The most UTF-16 units kept after an insert (a few more when a composed character straddles
  // the cut).
  std::int64_t limit() const { return limit_; }

  // The text before the caret; always present.
  std::optional<std::string> contextBefore() const override;
  // Inserts at the caret, then drops whole characters from the start beyond the limit.
  void insert(std::string_view text) override;
  // Deletes the whole composed character before the caret.
  void deleteBackward() override;
  // Moves the caret by that many UTF-16 units, clamped to the text. A caret that would stop
  // inside a surrogate pair moves on past it, in the direction of the move.
  void moveCursor(std::int64_t by) override;

  // Empty text, caret 0.
  void clear();

private:
  std::u16string text_;
  std::size_t caret_ = 0;
  std::int64_t limit_;
};

} // namespace tessel
