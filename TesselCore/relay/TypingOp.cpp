#include "TesselCore/relay/TypingOp.h"

#include <algorithm>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/relay/KeyNames.h"

namespace tessel::MacRelay {
namespace {

using Characters = std::vector<std::string_view>;

void appendMoves(std::vector<TypingOp>& ops, std::int64_t from, std::int64_t to) {
  const auto key = std::string(from < to ? rightKey : leftKey);
  for (std::int64_t step = std::min(from, to); step < std::max(from, to); ++step) {
    ops.push_back({TypingOp::Key{key}});
  }
}

bool isLineBreak(std::string_view character) {
  return character == "\n" || character == "\r\n";
}

// Inserted characters as text runs, with every line break pressed as return.
void appendInsertion(std::vector<TypingOp>& ops, Characters::const_iterator begin,
                     Characters::const_iterator end) {
  std::string run;
  for (auto character = begin; character != end; ++character) {
    if (isLineBreak(*character)) {
      if (!run.empty()) {
        ops.push_back({TypingOp::Text{std::move(run)}});
        run.clear();
      }
      ops.push_back({TypingOp::Key{std::string(returnKey)}});
    } else {
      run.append(*character);
    }
  }
  if (!run.empty()) {
    ops.push_back({TypingOp::Text{std::move(run)}});
  }
}

std::int64_t count(const Characters& characters) {
  return static_cast<std::int64_t>(characters.size());
}

} // namespace

std::vector<TypingOp> typingOps(std::string_view oldText, std::int64_t oldCaret,
                                std::string_view newText, std::int64_t newCaret) {
  std::vector<TypingOp> ops;
  if (canonicallyEqual(oldText, newText)) {
    appendMoves(ops, oldCaret, newCaret);
    return ops;
  }
  const Characters oldCharacters = graphemes(oldText);
  const Characters newCharacters = graphemes(newText);
  const std::int64_t oldCount = count(oldCharacters);
  const std::int64_t newCount = count(newCharacters);

  // The common prefix ends at the earlier caret: text behind the caret is never reused.
  const std::int64_t prefixLimit = std::min({oldCaret, newCaret, oldCount, newCount});
  std::int64_t prefix = 0;
  while (prefix < prefixLimit && canonicallyEqual(oldCharacters[prefix], newCharacters[prefix])) {
    ++prefix;
  }

  const std::int64_t suffixLimit =
      std::min({std::max<std::int64_t>(0, std::min(oldCount - oldCaret, newCount - newCaret)),
                newCount - prefix, oldCount - prefix});
  std::int64_t suffix = 0;
  while (suffix < suffixLimit && canonicallyEqual(oldCharacters[oldCount - 1 - suffix],
                                                  newCharacters[newCount - 1 - suffix])) {
    ++suffix;
  }

  const std::int64_t deleted = oldCount - prefix - suffix;
  const auto insertedBegin = newCharacters.begin() + prefix;
  const auto insertedEnd = newCharacters.end() - suffix;
  std::int64_t caret = oldCaret;
  if (deleted > 0 || insertedBegin != insertedEnd) {
    appendMoves(ops, oldCaret, prefix + deleted);
    for (std::int64_t index = 0; index < deleted; ++index) {
      ops.push_back({TypingOp::Key{std::string(deleteKey)}});
    }
    appendInsertion(ops, insertedBegin, insertedEnd);
    caret = prefix + (insertedEnd - insertedBegin);
  }
  appendMoves(ops, caret, newCaret);
  return ops;
}

} // namespace tessel::MacRelay
