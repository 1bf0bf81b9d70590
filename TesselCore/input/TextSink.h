#pragma once
// A text target: the host's text field, the composition, the practice buffer. Implementers are
// reference types; the composition and the input engine are written against these operations.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

class TextSink {
public:
  virtual ~TextSink() = default;

  // The text before the caret as the implementer sees it; absent when it cannot tell. In a host
  // field it may end with the marked text shown at the moment.
  virtual std::optional<std::string> contextBefore() const = 0;

  // Inserts the text at the caret.
  virtual void insert(std::string_view text) = 0;

  // Deletes one character before the caret.
  virtual void deleteBackward() = 0;

  // Moves the caret by that many characters, negative to the left.
  virtual void moveCursor(std::int64_t by) = 0;

  // Replaces the character before the caret with the text: by default one deleteBackward()
  // followed by one insert().
  virtual void replaceLast(std::string_view text) {
    deleteBackward();
    insert(text);
  }

protected:
  TextSink() = default;
  TextSink(const TextSink&) = default;
  TextSink& operator=(const TextSink&) = default;
};

} // namespace tessel
