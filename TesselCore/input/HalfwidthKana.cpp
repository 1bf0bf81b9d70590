/*
 * Converts a hiragana reading to half-width katakana and works the result into a candidate list.
 * form rejects unsuitable readings before converting and checks the converted scalars afterwards;
 * place calls it first and returns the list untouched when it gives nothing.
 */
#include "TesselCore/input/HalfwidthKana.h"

#include <algorithm>
#include <iterator>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/KanaFold.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/WidthFold.h"

namespace tessel::HalfwidthKana {
namespace {

constexpr std::string_view longVowelMark = "ー";

// Also true for an empty reading, which form has already turned away.
bool onlyLongVowelMarks(std::string_view reading) {
  while (reading.starts_with(longVowelMark)) {
    reading.remove_prefix(longVowelMark.size());
  }
  return reading.empty();
}

} // namespace

std::optional<std::string> form(std::string_view reading) {
  if (reading.empty() || hasNonHiragana(reading) || onlyLongVowelMarks(reading)) {
    return std::nullopt;
  }
  auto halfWidth = toHalfWidth(hiraganaToKatakana(reading));
  const auto halfWidthScalars = scalars(halfWidth);
  // A kana without a half-width form shows up here as a scalar outside the range, and one such
  // scalar rejects the whole reading.
  const bool allHalfWidth =
      std::all_of(halfWidthScalars.begin(), halfWidthScalars.end(), [](char32_t scalar) {
        return scalar >= firstHalfwidth && scalar <= lastHalfwidth;
      });
  if (!allHalfWidth) {
    return std::nullopt;
  }
  return halfWidth;
}

std::vector<ConversionCandidate> place(std::vector<ConversionCandidate> candidates,
                                       std::string_view reading) {
  auto halfWidth = form(reading);
  if (!halfWidth || candidates.empty()) {
    return candidates;
  }
  // One normal form per candidate serves both comparisons.
  const auto readingCount = static_cast<std::int64_t>(graphemeCount(reading));
  const auto katakana = nfcKey(hiraganaToKatakana(reading));
  const auto halfWidthKey = nfcKey(*halfWidth);
  auto insertAt = candidates.end();
  std::string storage;
  for (auto candidate = candidates.begin(); candidate != candidates.end(); ++candidate) {
    const auto text = nfcView(candidate->text, storage);
    // The form may stand anywhere in the list, so insertion waits until the loop has seen every
    // candidate; inserting earlier would also invalidate the iterators.
    if (text == halfWidthKey) {
      return candidates;
    }
    // end() doubles as "not found yet", which keeps the first match. For "かな" the count is 2, so a
    // "カナ" that covers 1 character is passed over.
    if (insertAt == candidates.end() && text == katakana &&
        candidate->readingCount == readingCount) {
      insertAt = std::next(candidate);
    }
  }
  candidates.insert(insertAt, ConversionCandidate(std::move(*halfWidth), readingCount,
                                                  ConversionCandidate::notFromEngine));
  return candidates;
}

} // namespace tessel::HalfwidthKana
