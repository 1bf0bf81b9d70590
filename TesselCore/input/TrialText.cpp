#include "TesselCore/input/TrialText.h"

#include <algorithm>
#include <vector>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/Utf16.h"

namespace tessel {
namespace {

// Composed characters are ICU's extended grapheme clusters, which is close to, not always the
// same as, what the platform's own text fields treat as one character.
//
// The cluster boundaries of the text as UTF-16 offsets, from 0 to its length. The text never
// holds an unpaired surrogate, so its UTF-8 form maps back unit for unit.
std::vector<std::size_t> clusterBoundaries(std::u16string_view text) {
  const std::string utf8 = fromUtf16(text);
  std::vector<std::size_t> boundaries;
  std::size_t byte = 0;
  std::size_t units = 0;
  for (const std::size_t boundary : graphemeBoundaries(utf8)) {
    for (; byte < boundary; ++byte) {
      if (!isUtf8Continuation(utf8[byte])) {
        // four-byte sequences are surrogate pairs
        units += static_cast<unsigned char>(utf8[byte]) >= 0xF0 ? 2 : 1;
      }
    }
    boundaries.push_back(units);
  }
  return boundaries;
}

// The cluster holding the unit at `unit` (below the text's length): its start and end.
std::pair<std::size_t, std::size_t> clusterAround(std::u16string_view text, std::size_t unit) {
  const auto boundaries = clusterBoundaries(text);
  const auto end = std::upper_bound(boundaries.begin(), boundaries.end(), unit);
  return {*std::prev(end), end == boundaries.end() ? text.size() : *end};
}

bool isHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

TrialText::TrialText(std::string_view initial, std::int64_t limit)
    : text_(toUtf16(initial)), caret_(text_.size()), limit_(limit) {}

std::string TrialText::text() const {
  return fromUtf16(text_);
}

std::optional<std::string> TrialText::contextBefore() const {
  return fromUtf16(std::u16string_view(text_).substr(0, caret_));
}

void TrialText::insert(std::string_view text) {
  const auto inserted = toUtf16(text);
  text_.insert(caret_, inserted);
  caret_ += inserted.size();
  if (limit_ < 1) {
    // Nothing fits: the cut would lie past the end of the text.
    clear();
    return;
  }
  const auto limit = static_cast<std::uint64_t>(limit_);
  if (text_.size() <= limit) {
    return;
  }
  const std::size_t cut = text_.size() - static_cast<std::size_t>(limit);
  const std::size_t dropped = clusterAround(text_, cut).first;
  text_.erase(0, dropped);
  caret_ = caret_ > dropped ? caret_ - dropped : 0;
}

void TrialText::deleteBackward() {
  if (caret_ == 0) {
    return;
  }
  const auto [start, end] = clusterAround(text_, caret_ - 1);
  text_.erase(start, end - start);
  caret_ = start;
}

void TrialText::moveCursor(std::int64_t by) {
  if (by < 0) {
    // Unsigned negation, so that the most negative step has a size too.
    const std::uint64_t back = 0 - static_cast<std::uint64_t>(by);
    caret_ = back >= caret_ ? 0 : caret_ - static_cast<std::size_t>(back);
  } else {
    const std::uint64_t room = text_.size() - caret_;
    caret_ += static_cast<std::size_t>(std::min(static_cast<std::uint64_t>(by), room));
  }
  if (caret_ > 0 && caret_ < text_.size() && isHighSurrogate(text_[caret_ - 1]) &&
      isLowSurrogate(text_[caret_])) {
    caret_ = by < 0 ? caret_ - 1 : caret_ + 1;
  }
}

void TrialText::clear() {
  text_.clear();
  caret_ = 0;
}

} // namespace tessel
