#include "Quillon/platform/linux/FieldEcho.h"

#include <algorithm>

#include "TesselCore/base/Scalars.h"

namespace quillon {
namespace {

// Scalars above the Basic Multilingual Plane take two UTF-16 units.
constexpr char32_t lastSingleUnitScalar = 0xFFFF;
constexpr std::size_t inScalars = 0;
constexpr std::size_t inUtf16 = 1;

} // namespace

FieldEcho::FieldEcho(std::string_view typed, std::size_t start)
    : scalars_(tessel::scalars(typed)), previous_(scalars_.size()) {
  std::size_t scalarOffset = start;
  std::size_t utf16Offset = start;
  for (const char32_t scalar : scalars_) {
    offsets_[inScalars].push_back(scalarOffset++);
    offsets_[inUtf16].push_back(utf16Offset);
    utf16Offset += scalar > lastSingleUnitScalar ? 2 : 1;
  }
  offsets_[inScalars].push_back(scalarOffset);
  offsets_[inUtf16].push_back(utf16Offset);
}

std::optional<std::size_t> FieldEcho::keyAt(std::size_t offset, std::size_t count) const {
  const std::vector<std::size_t>& offsets = offsets_[count];
  const auto place = std::lower_bound(offsets.begin(), offsets.end() - 1, offset);
  if (place == offsets.end() - 1 || *place != offset) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(place - offsets.begin());
}

std::optional<std::size_t> FieldEcho::keysEndingAt(std::size_t offset, std::size_t count) const {
  const std::vector<std::size_t>& offsets = offsets_[count];
  const auto place = std::lower_bound(offsets.begin(), offsets.end(), offset);
  if (place == offsets.end() || *place != offset) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(place - offsets.begin());
}

void FieldEcho::placed(std::size_t offset) {
  // Past a character outside the Basic Multilingual Plane the two counts name different keys:
  // the fewer of them is surely handled.
  std::optional<std::size_t> keys;
  for (const std::size_t count : {inScalars, inUtf16}) {
    if (const auto ending = keysEndingAt(offset, count)) {
      keys = std::min(keys.value_or(*ending), *ending);
    }
  }
  if (keys) {
    handled_ = std::max(handled_, *keys);
  }
}

bool FieldEcho::placeKnown(std::size_t offset) const {
  return offset == offsets_[inScalars][handled_] || offset == offsets_[inUtf16][handled_];
}

void FieldEcho::previousBinding(std::size_t key, char32_t scalar) {
  if (key < previous_.size()) {
    previous_[key] = scalar;
  }
}

bool FieldEcho::isKey(std::size_t key, char32_t shown) const {
  return shown == scalars_[key] || shown == previous_[key];
}

void FieldEcho::inserted(std::size_t offset, std::string_view text) {
  const std::vector<char32_t> shown = tessel::scalars(text);
  if (shown.empty()) {
    return;
  }
  const std::optional<std::size_t> places[] = {keyAt(offset, inScalars), keyAt(offset, inUtf16)};
  std::optional<std::size_t> first;
  for (const auto& place : places) {
    if (place && isKey(*place, shown.front())) {
      first = place;
      break;
    }
  }
  if (!first) {
    // Another character in the place of the next key: possibly that key mistyped, possibly
    // someone else's; anywhere else it is someone else's.
    for (const auto& place : places) {
      if (place == handled_) {
        noteWrong(handled_);
        return;
      }
    }
    return;
  }
  // Keys put in only the text's characters: an insertion that holds another one, or runs past
  // the text's end, is not theirs alone. It may be the field's own completion at the caret,
  // which stands where keys the client has yet to read will go, so it confirms none of them.
  std::size_t key = *first;
  for (const char32_t scalar : shown) {
    if (key == scalars_.size()) {
      return;
    }
    if (scalar != scalars_[key]) {
      noteWrong(key);
      if (!isKey(key, scalar)) {
        return;
      }
    }
    ++key;
  }
  handled_ = std::max(handled_, key);
  shownEnd_ = std::max(shownEnd_, key);
}

void FieldEcho::noteWrong(std::size_t key) {
  if (!wrongKey_ || key < *wrongKey_) {
    wrongKey_ = key;
  }
}

} // namespace quillon
