/*
 * Keeps edits as a list that grows at the back and is undone from the back. Each recording method
 * first looks at the newest entry, and the two kinds of delete may extend it instead of calling
 * append. An entry's anchor ties it to its caret: merging and canUndo both compare anchors
 * canonically, and popUndo relies on canUndo.
 */
#include "TesselCore/input/EditHistory.h"

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"

namespace tessel {
namespace {

std::string anchorOf(std::string_view before) {
  return std::string(lastGraphemes(before, EditHistory::anchorLength));
}

} // namespace

void EditHistory::append(Entry entry) {
  entries.push_back(std::move(entry));
  if (entries.size() > limit) {
    // Cuts from the front, so the oldest entries go first.
    entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(limit));
  }
}

void EditHistory::inserted(std::string_view text, std::optional<std::string_view> before) {
  if (text.empty()) {
    return;
  }
  append({Kind::inserted, std::string(text), anchorOf(before.value_or(""))});
}

void EditHistory::deleted(std::string_view text, std::optional<std::string_view> before) {
  if (text.empty()) {
    return;
  }
  const std::string_view beforeText = before.value_or("");
  auto anchor = anchorOf(beforeText);
  if (!entries.empty() && entries.back().kind == Kind::deleted) {
    // The previous delete left the caret right after this text.
    const auto previousCaret = anchorOf(std::string(beforeText) + std::string(text));
    // Text left plus text just removed is what stood before the caret earlier. After "c" is
    // deleted behind "ab", deleting "b" leaves "a", and "a" + "b" matches the anchor "ab".
    if (canonicallyEqual(entries.back().anchor, previousCaret)) {
      auto& newest = entries.back();
      newest.text = std::string(text) + newest.text;
      // The anchor must follow the caret, or neither the next delete nor an undo would match.
      newest.anchor = std::move(anchor);
      return;
    }
  }
  append({Kind::deleted, std::string(text), std::move(anchor)});
}

void EditHistory::deletedForward(std::string_view text, std::optional<std::string_view> before) {
  if (text.empty()) {
    return;
  }
  auto anchor = anchorOf(before.value_or(""));
  // A forward delete leaves the text before the caret alone, so equal anchors suffice and the
  // anchor stays.
  if (!entries.empty() && entries.back().kind == Kind::deletedForward &&
      canonicallyEqual(entries.back().anchor, anchor)) {
    entries.back().text += text;
    return;
  }
  append({Kind::deletedForward, std::string(text), std::move(anchor)});
}

bool EditHistory::canUndo(std::optional<std::string_view> before) const {
  if (entries.empty()) {
    return false;
  }
  const std::string_view beforeText = before.value_or("");
  const auto& newest = entries.back();
  if (!canonicallyEqual(newest.anchor, lastGraphemes(beforeText, anchorLength))) {
    return false;
  }
  // The anchor holds only the last 20 characters, so a longer insertion is checked in full here.
  return newest.kind != Kind::inserted || hasSuffix(beforeText, newest.text);
}

std::optional<EditHistory::Entry> EditHistory::popUndo(std::optional<std::string_view> before) {
  if (!canUndo(before)) {
    return std::nullopt;
  }
  auto newest = std::move(entries.back());
  entries.pop_back();
  return newest;
}

} // namespace tessel
