#include "TesselCore/base/KanaFold.h"

#include "TesselCore/base/IcuText.h"

namespace tessel {
namespace {

// Copies the text and rewrites the scalars that `fold` changes in place: every scalar of
// U+3041..U+30F6 takes three bytes in UTF-8, so a folded scalar fills exactly the bytes of
// the one it replaces. Ill-formed bytes are copied as they are.
template <typename Fold> std::string folded(std::string_view text, Fold fold) {
  std::string out(text);
  if (detail::isAscii(text)) {
    return out;
  }
  for (std::size_t i = 0; i < text.size();) {
    std::size_t at = i;
    const UChar32 c = detail::nextScalar(text, i);
    if (c < 0) {
      continue;
    }
    const auto target = static_cast<UChar32>(fold(static_cast<char32_t>(c)));
    if (target != c) {
      U8_APPEND_UNSAFE(out.data(), at, target);
    }
  }
  return out;
}

} // namespace

std::string katakanaToHiragana(std::string_view text) {
  return folded(text, [](char32_t scalar) { return katakanaToHiragana(scalar); });
}

std::string hiraganaToKatakana(std::string_view text) {
  return folded(text, [](char32_t scalar) { return hiraganaToKatakana(scalar); });
}

} // namespace tessel
