#pragma once
// Words of a text as ICU's word break iterator finds them. For Japanese the iterator splits
// kana and kanji by a dictionary; its segments are ICU's own, not those of any other
// tokenizer.

#include <cstddef>
#include <string_view>
#include <vector>

namespace tessel {

// A run of bytes [start, end) of a text.
struct ByteRange {
  std::size_t start = 0;
  std::size_t end = 0;

  bool operator==(const ByteRange&) const = default;
};

// The word segments of the text by the iterator for Japanese, in order. Segments that are no
// word (spaces, punctuation: rule status UBRK_WORD_NONE) are left out. Empty when ICU cannot
// give its iterator or the text exceeds 2 GiB.
std::vector<ByteRange> japaneseWordSegments(std::string_view text);

} // namespace tessel
