#include "TesselCore/base/KanaFold.h"

#include "TesselCore/base/IcuText.h"

namespace tessel {
namespace {

// Copies the text and rewrites the scalars that `fold` changes in place: every scalar of
// U+3041..U+30F6 takes three bytes in UTF-8, so a folded scalar fills exactly the bytes of
// the one it replaces. Ill-formed bytes are copied as they are.
template <typename Fold> std::string folded(std::string_view text, Fold fold) {
  std::string out(text);
  if (isAscii(text)) {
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

std::vector<char32_t> hiraganaScalars(std::string_view text) {
  std::vector<char32_t> out;
  if (text.empty()) {
    return out;
  }
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    detail::nextScalar(text, i);
  }
  out.reserve(count);
  for (std::size_t i = 0; i < text.size();) {
    const UChar32 c = detail::nextScalar(text, i);
    out.push_back(c < 0 ? static_cast<char32_t>(detail::replacementCharacter)
                        : katakanaToHiragana(static_cast<char32_t>(c)));
  }
  return out;
}

bool hasNonHiragana(std::string_view text) {
  // Every allowed scalar takes three bytes in UTF-8, so the test reads the text three bytes at
  // a time: U+3041..U+307F are E3 81 81..BF, U+3080..U+3096 are E3 82 80..96 and U+30FC is
  // E3 83 BC. Any other lead byte, a short tail or ill-formed bytes answer true.
  static constexpr unsigned char lead = 0xE3;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  if (size % 3 != 0) {
    return size != 0;
  }
  for (std::size_t i = 0; i < size; i += 3) {
    if (bytes[i] != lead) {
      return true;
    }
    const unsigned char second = bytes[i + 1];
    const unsigned char third = bytes[i + 2];
    const bool allowed = (second == 0x81 && third >= 0x81 && third <= 0xBF) ||
                         (second == 0x82 && third >= 0x80 && third <= 0x96) ||
                         (second == 0x83 && third == 0xBC);
    if (!allowed) {
      return true;
    }
  }
  return false;
}

} // namespace tessel
