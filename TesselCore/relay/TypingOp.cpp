#include "TesselCore/relay/TypingOp.h"

#include <algorithm>
#include <utility>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/relay/KeyNames.h"

namespace tessel::MacRelay {
namespace {

void appendMoves(std::vector<TypingOp>& ops, std::int64_t from, std::int64_t to) {
  const TypingOp move{TypingOp::Key{std::string(from < to ? rightKey : leftKey)}};
  ops.insert(ops.end(), static_cast<std::size_t>(from < to ? to - from : from - to), move);
}

// Inserted text as runs, with every line break pressed as return. The text starts and ends on
// character boundaries, and a line feed is always a character of its own or the end of CR LF,
// so line breaks are found by their bytes; a lone carriage return stays in its run.
void appendInsertion(std::vector<TypingOp>& ops, std::string_view inserted) {
  while (!inserted.empty()) {
    const auto lineFeed = inserted.find('\n');
    std::string_view run = inserted.substr(0, lineFeed);
    if (lineFeed != std::string_view::npos && run.ends_with('\r')) {
      run.remove_suffix(1);
    }
    if (!run.empty()) {
      ops.push_back({TypingOp::Text{std::string(run)}});
    }
    if (lineFeed == std::string_view::npos) {
      break;
    }
    ops.push_back({TypingOp::Key{std::string(returnKey)}});
    inserted.remove_prefix(lineFeed + 1);
  }
}

std::int64_t characterCount(std::string_view text) {
  return static_cast<std::int64_t>(graphemeCount(text));
}

// A walk along one text, in one direction, that counts the characters it steps over.
class Walk {
public:
  // A walk forwards from the start of the text.
  explicit Walk(std::string_view text) : Walk(text, GraphemeCursor(text), true) {}

  // A walk backwards from the end of the same text.
  Walk backwards() const { return Walk(text_, cursor_.twin(GraphemeCursor::Start::back), false); }

  // Steps over one more character; false at the far end.
  bool step() {
    const std::size_t from = cursor_.offset();
    if (!(forward_ ? cursor_.next() : cursor_.previous())) {
      return false;
    }
    const std::size_t to = cursor_.offset();
    last_ = forward_ ? text_.substr(from, to - from) : text_.substr(to, from - to);
    ++steps_;
    return true;
  }

  // The character stepped over last.
  std::string_view last() const { return last_; }
  std::int64_t steps() const { return steps_; }
  std::size_t offset() const { return cursor_.offset(); }

private:
  Walk(std::string_view text, GraphemeCursor cursor, bool forward)
      : text_(text), cursor_(std::move(cursor)), forward_(forward) {}

  std::string_view text_;
  GraphemeCursor cursor_;
  bool forward_;
  std::string_view last_;
  std::int64_t steps_ = 0;
};

} // namespace

std::vector<TypingOp> typingOps(std::string_view oldText, std::int64_t oldCaret,
                                std::string_view newText, std::int64_t newCaret) {
  std::vector<TypingOp> ops;
  // A field's caret never lies outside its text: a caret given outside it stands for the
  // nearer end, which keeps the moves, and so the list, bounded by the texts.
  if (canonicallyEqual(oldText, newText)) {
    appendMoves(ops, std::clamp<std::int64_t>(oldCaret, 0, characterCount(oldText)),
                std::clamp<std::int64_t>(newCaret, 0, characterCount(newText)));
    return ops;
  }
  oldCaret = std::max<std::int64_t>(oldCaret, 0);
  newCaret = std::max<std::int64_t>(newCaret, 0);

  // Each text is walked once, without listing its characters: forwards from the start up to
  // its caret and on to the common suffix, and backwards from the end over that suffix.
  Walk oldFront(oldText);
  Walk newFront(newText);

  // The common prefix ends at the earlier caret: text behind the caret is never reused.
  const std::int64_t prefixLimit = std::min(oldCaret, newCaret);
  std::int64_t prefix = 0;
  std::size_t newPrefixEnd = 0;
  while (prefix < prefixLimit && oldFront.step() && newFront.step() &&
         canonicallyEqual(oldFront.last(), newFront.last())) {
    ++prefix;
    newPrefixEnd = newFront.offset();
  }

  // On to the carets; a walk that ends first finds a caret past the end of its text.
  while (oldFront.steps() < oldCaret && oldFront.step()) {
  }
  while (newFront.steps() < newCaret && newFront.step()) {
  }
  oldCaret = oldFront.steps();
  newCaret = newFront.steps();

  // The common suffix lies after both carets, and so after the prefix too.
  Walk oldBack = oldFront.backwards();
  Walk newBack = newFront.backwards();
  const std::size_t oldCaretOffset = oldFront.offset();
  const std::size_t newCaretOffset = newFront.offset();
  std::int64_t suffix = 0;
  std::size_t oldSuffixStart = oldText.size();
  std::size_t newSuffixStart = newText.size();
  while (oldBack.step() && newBack.step() && oldBack.offset() >= oldCaretOffset &&
         newBack.offset() >= newCaretOffset && canonicallyEqual(oldBack.last(), newBack.last())) {
    ++suffix;
    oldSuffixStart = oldBack.offset();
    newSuffixStart = newBack.offset();
  }

  // What lies between the carets and the suffix is counted by walking on to the suffix.
  while (oldFront.offset() < oldSuffixStart && oldFront.step()) {
  }
  while (newFront.offset() < newSuffixStart && newFront.step()) {
  }
  const std::int64_t deleted = oldFront.steps() - prefix;
  const std::int64_t inserted = newFront.steps() - prefix;

  std::int64_t caret = oldCaret;
  if (deleted > 0 || inserted > 0) {
    appendMoves(ops, oldCaret, prefix + deleted);
    ops.insert(ops.end(), static_cast<std::size_t>(deleted),
               TypingOp{TypingOp::Key{std::string(deleteKey)}});
    appendInsertion(ops, newText.substr(newPrefixEnd, newSuffixStart - newPrefixEnd));
    caret = prefix + inserted;
  }
  appendMoves(ops, caret, newCaret);
  return ops;
}

} // namespace tessel::MacRelay
