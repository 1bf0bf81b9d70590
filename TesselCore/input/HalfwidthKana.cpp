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
  const auto hasText = [](std::string_view text) {
    return [text](const ConversionCandidate& candidate) {
      return canonicallyEqual(candidate.text, text);
    };
  };
  if (std::any_of(candidates.begin(), candidates.end(), hasText(*halfWidth))) {
    return candidates;
  }
  const auto readingCount = static_cast<std::int64_t>(graphemeCount(reading));
  const auto katakana = hiraganaToKatakana(reading);
  const auto fullWidth =
      std::find_if(candidates.begin(), candidates.end(), [&](const ConversionCandidate& c) {
        return c.readingCount == readingCount && canonicallyEqual(c.text, katakana);
      });
  const auto where = fullWidth == candidates.end() ? candidates.end() : std::next(fullWidth);
  candidates.insert(where, ConversionCandidate(std::move(*halfWidth), readingCount,
                                               ConversionCandidate::notFromEngine));
  return candidates;
}

} // namespace tessel::HalfwidthKana
