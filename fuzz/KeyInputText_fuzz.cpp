// Arbitrary text, well-formed UTF-8 or not, through the text rules of key input: word delete,
// caret offsets, cursor drags, the edit history and the try-out text. Nothing crashes, a word
// delete never counts more characters than the text has, the history stays within its limit
// and the try-out caret stays inside its text, never between the halves of a surrogate pair.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Utf16.h"
#include "TesselCore/input/CursorOffsets.h"
#include "TesselCore/input/CursorTracker.h"
#include "TesselCore/input/EditHistory.h"
#include "TesselCore/input/TrialText.h"
#include "TesselCore/input/WordDelete.h"

namespace {

using namespace tessel;

constexpr std::size_t maxTextLength = 200;

// Aborts rather than using assert, so a broken property still stops the run in builds that define
// NDEBUG.
void check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

// The limit counts bytes, not characters. The string may be shorter or empty, and is always empty
// once the input is used up.
std::string text(FuzzedDataProvider& input) {
  return input.ConsumeRandomLengthString(maxTextLength);
}

void wordDelete(FuzzedDataProvider& input) {
  const std::string before = text(input);
  const std::string deleted = text(input);
  check(WordDelete::count(before, std::nullopt) <= graphemeCount(before));
  // The just-deleted text is one character.
  const auto justDeleted = firstGraphemes(deleted, 1);
  // An empty deleted text has no first character, so the second count runs only when there is one
  // to pass.
  if (!justDeleted.empty()) {
    check(WordDelete::count(before, justDeleted) <= graphemeCount(before));
  }
}

void cursor(FuzzedDataProvider& input) {
  const std::string before = text(input);
  const std::string after = text(input);
  const int chars = input.ConsumeIntegral<int>();
  const int lines = input.ConsumeIntegral<int>();
  // The result is dropped: any int may come in, and this call is tested only for not crashing.
  CursorOffsets::horizontal(chars, before, after);
  if (const auto offset = CursorOffsets::vertical(lines, before, after)) {
    // The total is made signed because negating an unsigned one would wrap. With 3 UTF-16 units
    // before and 2 after, the offset must lie in -5 to 5.
    const auto total = static_cast<std::int64_t>(utf16Length(before) + utf16Length(after));
    check(*offset >= -total && *offset <= total);
  }
  CursorTracker tracker(input.ConsumeFloatingPoint<double>(), input.ConsumeFloatingPoint<double>(),
                        input.ConsumeFloatingPoint<double>());
  tracker.begin({input.ConsumeFloatingPoint<double>(), input.ConsumeFloatingPoint<double>()},
                input.ConsumeFloatingPoint<double>());
  tracker.move({input.ConsumeFloatingPoint<double>(), input.ConsumeFloatingPoint<double>()},
               input.ConsumeFloatingPoint<double>());
}

void history(FuzzedDataProvider& input) {
  EditHistory edits;
  // Used-up input ends the loop, and so does a false flag, which lets short histories occur too.
  while (input.remaining_bytes() > 0 && input.ConsumeBool()) {
    const std::string edit = text(input);
    const std::string before = text(input);
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
      edits.inserted(edit, before);
      break;
    case 1:
      edits.deleted(edit, before);
      break;
    case 2:
      edits.deletedForward(edit, before);
      break;
    // This can be the first choice made, so undo also meets an empty history.
    default:
      edits.popUndo(before);
      break;
    }
    // Checked after every step, so going over the limit is caught even if a later undo would hide
    // it.
    check(edits.entries.size() <= EditHistory::limit);
  }
}

void trialText(FuzzedDataProvider& input) {
  // The range starts below zero so that the constructor also meets negative and zero values.
  TrialText trial(text(input), input.ConsumeIntegralInRange<std::int64_t>(-2, 64));
  while (input.remaining_bytes() > 0 && input.ConsumeBool()) {
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
      trial.insert(text(input));
      break;
    case 1:
      trial.deleteBackward();
      break;
    case 2:
      trial.moveCursor(input.ConsumeIntegral<std::int64_t>());
      break;
    case 3:
      trial.replaceLast(text(input));
      break;
    default:
      trial.clear();
      break;
    }
    const std::u16string content = toUtf16(trial.text());
    const std::size_t caret = trial.caret();
    // Must come before the next check, which reads the unit at the caret.
    check(caret <= content.size());
    // A unit from 0xDC00 to 0xDFFF is the second half of a pair. 😀 is D83D DE00, so caret 1 fails
    // while 0 and 2 pass.
    check(caret == 0 || caret == content.size() || content[caret] < 0xDC00 ||
          content[caret] > 0xDFFF);
    check(toUtf16(*trial.contextBefore()) == content.substr(0, caret));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // Integers are taken from the end of the data and strings from the front, so the choice leaves
  // the text bytes in place. Empty input gives 0, a word delete on empty texts.
  switch (input.ConsumeIntegralInRange(0, 3)) {
  case 0:
    wordDelete(input);
    break;
  case 1:
    cursor(input);
    break;
  case 2:
    history(input);
    break;
  default:
    trialText(input);
    break;
  }
  return 0;
}
