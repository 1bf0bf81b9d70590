#include "TesselCore/base/KanaLatin.h"

#include "TesselCore/base/IcuText.h"

#include <memory>
#include <unicode/translit.h>

namespace tessel {
namespace {

// Built once; each thread transforms with its own clone, made on first use.
thread_local std::unique_ptr<icu::Transliterator> threadHiraganaToLatin;

const icu::Transliterator* hiraganaToLatinTransliterator() {
  static const auto prototype = detail::buildTransliterator("Hiragana-Latin");
  return detail::threadClone(threadHiraganaToLatin, *prototype);
}

} // namespace

std::string hiraganaToLatin(std::string_view text) {
  return detail::transliterated(hiraganaToLatinTransliterator(), text);
}

} // namespace tessel
