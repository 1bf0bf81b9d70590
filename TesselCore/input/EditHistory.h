#pragma once
// The last edits in a host text field, so that an undo key can reverse them, and only while
// the caret stays where the edit left it. Reversing an entry is the host's work: an inserted
// text is deleted before the caret, a deleted text typed back at the caret, a text deleted
// forwards typed back after the caret.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

struct EditHistory {
  static constexpr std::size_t limit = 20;
  // How many characters before the caret identify where an edit happened.
  static constexpr std::size_t anchorLength = 20;

  enum class Kind {
    inserted,
    deleted,        // removed before the caret
    deletedForward, // removed after the caret
  };

  struct Entry {
    Kind kind = Kind::inserted;
    // The inserted or deleted text, in document order.
    std::string text;
    // The last characters before the caret right after the edit.
    std::string anchor;

    bool operator==(const Entry&) const = default;
  };

  // Oldest first.
  std::vector<Entry> entries;

  // Each records an edit given the text before the caret after it (absent counts as empty);
  // an empty text records nothing. A backward delete that continues the previous one, and a
  // forward delete at an unmoved caret, merge into the newest entry.
  void inserted(std::string_view text, std::optional<std::string_view> before);
  void deleted(std::string_view text, std::optional<std::string_view> before);
  void deletedForward(std::string_view text, std::optional<std::string_view> before);

  // Whether the newest entry can be reversed at the caret that the text before it describes.
  bool canUndo(std::optional<std::string_view> before) const;

  // Removes and gives the newest entry when it can be undone.
  std::optional<Entry> popUndo(std::optional<std::string_view> before);

  void clear() { entries.clear(); }

  bool operator==(const EditHistory&) const = default;

private:
  void append(Entry entry);
};

} // namespace tessel
