/*
 * Both tests decode the text to scalars and look for one outside the allowed range, so an empty
 * text gives false.
 */
#include "TesselCore/words/book/KanaText.h"

#include <algorithm>

#include "TesselCore/base/Scalars.h"

namespace tessel {
namespace {

constexpr char32_t hiraganaBlockFirst = 0x3041;
constexpr char32_t hiraganaBlockLast = 0x309F;
constexpr char32_t katakanaFirst = 0x30A1; // small a
constexpr char32_t katakanaLast = 0x30FA;  // vo
constexpr char32_t longMark = 0x30FC;

} // namespace

bool hasNonHiraganaBlock(std::string_view text) {
  const auto all = scalars(text);
  return std::any_of(all.begin(), all.end(), [](char32_t scalar) {
    return scalar < hiraganaBlockFirst || scalar > hiraganaBlockLast;
  });
}

bool hasNonKatakana(std::string_view text) {
  const auto all = scalars(text);
  return std::any_of(all.begin(), all.end(), [](char32_t scalar) {
    // The long mark is tested apart because U+30FB, the middle dot, lies between it and
    // katakanaLast and has to stay outside.
    return scalar != longMark && (scalar < katakanaFirst || scalar > katakanaLast);
  });
}

} // namespace tessel
