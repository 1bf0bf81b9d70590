#pragma once
// Glue between the library's UTF-8 text (std::string_view) and ICU, shared by the text
// sources of tessel_base. Internal: no public header includes it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unicode/brkiter.h>
#include <unicode/stringpiece.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace tessel::detail {

inline constexpr UChar32 replacementCharacter = 0xFFFD;

// ICU measures text in int32_t; longer texts get each function's fallback.
inline bool fitsIcu(std::string_view text) {
  return text.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
}

// Only valid when fitsIcu(text).
inline icu::StringPiece toPiece(std::string_view text) {
  return {text.data(), static_cast<std::int32_t>(text.size())};
}

inline bool isAscii(std::string_view text) {
  // No early exit: the OR over all bytes vectorises, and most text is short.
  unsigned char seen = 0;
  for (const char c : text) {
    seen |= static_cast<unsigned char>(c);
  }
  return seen < 0x80;
}

// Kana that never join a neighbour in a cluster nor compose with one: hiragana U+3041..U+3096,
// the spacing sound marks and hiragana iteration marks U+309B..U+309F, katakana U+30A0..U+30FF.
// U+3099 and U+309A are combining marks that extend the cluster before them and compose with
// it, so they need ICU.
constexpr bool isStandaloneKana(UChar32 c) {
  return (c >= 0x3041 && c <= 0x3096) || (c >= 0x309B && c <= 0x30FF);
}

// Decodes the scalar that starts at byte `i` and moves `i` past it. An ill-formed sequence
// (ICU's maximal subpart) yields a negative value.
inline UChar32 nextScalar(std::string_view text, std::size_t& i) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t length = text.size();
  UChar32 c = 0;
  U8_NEXT(bytes, i, length, c);
  return c;
}

// Appends the UTF-8 of a scalar the caller knows to be valid (not a surrogate, <= U+10FFFF).
inline void appendUtf8(std::string& out, UChar32 scalar) {
  char buffer[U8_MAX_LENGTH];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, scalar);
  out.append(buffer, static_cast<std::size_t>(length));
}

// A break iterator made by `make`, once per process, and cloned once per thread: building one
// loads rules and data, and an iterator keeps per-text state. Null when ICU cannot make it.
// Each thread has one iterator per `make`, so only one walk may use it at a time.
using BreakIteratorMaker = icu::BreakIterator* (*)(UErrorCode&);

template <BreakIteratorMaker make>
inline thread_local std::unique_ptr<icu::BreakIterator> threadBreakIteratorClone;

template <BreakIteratorMaker make> icu::BreakIterator* threadBreakIterator() {
  // Built on first use, not at start-up: word iterators load dictionaries.
  static const std::unique_ptr<const icu::BreakIterator> prototype = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<const icu::BreakIterator> iterator(make(status));
    if (U_FAILURE(status)) {
      iterator.reset();
    }
    return iterator;
  }();
  auto& clone = threadBreakIteratorClone<make>;
  if (clone == nullptr && prototype != nullptr) {
    clone.reset(prototype->clone());
  }
  return clone.get();
}

// The transforms are part of ICU's data; one that does not build means a broken ICU install,
// which no fallback could hide, so it stops the program with a message naming the transform.
inline std::unique_ptr<const icu::Transliterator> buildTransliterator(const char* id) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<const icu::Transliterator> transliterator(icu::Transliterator::createInstance(
      icu::UnicodeString(id, -1, US_INV), UTRANS_FORWARD, status));
  if (U_FAILURE(status) || transliterator == nullptr) {
    std::fprintf(stderr, "tessel: cannot build the ICU transliterator \"%s\": %s\n", id,
                 u_errorName(status));
    std::abort();
  }
  return transliterator;
}

inline const icu::Transliterator* threadClone(std::unique_ptr<icu::Transliterator>& clone,
                                              const icu::Transliterator& prototype) {
  if (clone == nullptr) {
    clone.reset(prototype.clone());
  }
  return clone.get();
}

// A clone that could not be made (out of memory) leaves the text unchanged.
inline std::string transliterated(const icu::Transliterator* transliterator,
                                  std::string_view text) {
  if (transliterator == nullptr || !detail::fitsIcu(text)) {
    return std::string(text);
  }
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(detail::toPiece(text));
  transliterator->transliterate(unicode);
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

} // namespace tessel::detail
