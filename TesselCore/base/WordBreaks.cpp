/*
 * Finds Japanese words with an ICU iterator that is kept per thread and pointed at a new text on
 * each call. It walks neighbouring boundaries and keeps the segments that ICU's rule status marks
 * as words.
 */
#include "TesselCore/base/WordBreaks.h"

#include "TesselCore/base/IcuText.h"

#include <cstdint>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/ubrk.h>
#include <unicode/utext.h>

namespace tessel {
namespace {

struct JapaneseWords {
  static constexpr std::string_view name = "the word break iterator for Japanese";
  static icu::BreakIterator* make(UErrorCode& status) {
    return icu::BreakIterator::createWordInstance(icu::Locale::getJapanese(), status);
  }
};

} // namespace

std::vector<ByteRange> japaneseWordSegments(std::string_view text) {
  std::vector<ByteRange> segments;
  icu::BreakIterator* iterator = detail::threadIcuObject<JapaneseWords>();
  if (text.empty() || iterator == nullptr || !detail::fitsIcu(text)) {
    return segments;
  }
  // A UTF-8 UText makes the iterator's offsets byte offsets into the text.
  UErrorCode status = U_ZERO_ERROR;
  UText utext = UTEXT_INITIALIZER;
  utext_openUTF8(&utext, text.data(), static_cast<std::int64_t>(text.size()), &status);
  // ICU calls do nothing once status holds a failure, so the single check below also covers a
  // failed open.
  iterator->setText(&utext, status);
  if (U_SUCCESS(status)) {
    std::int32_t start = iterator->first();
    for (std::int32_t end = iterator->next(); end != icu::BreakIterator::DONE;
         start = end, end = iterator->next()) {
      // The status describes the segment that ends at the boundary just reached. Skipped segments
      // still move start forward, so the next word does not include them.
      if (iterator->getRuleStatus() >= UBRK_WORD_NONE_LIMIT) {
        segments.push_back({static_cast<std::size_t>(start), static_cast<std::size_t>(end)});
      }
    }
  }
  utext_close(&utext);
  return segments;
}

} // namespace tessel
