#pragma once
// The characters that end a sentence, for the rules that read a text a sentence at a time: the
// typing context's left window, the brand names' context words, the tidy guard's sentences.
//
// Where a line is a context of its own (what was typed before the caret, the sentence whose
// words decide a brand name) a line break ends a sentence too: isSentenceEnd. Where two texts
// are cut into sentences to be compared one by one (the tidy guard's transcript against the
// model's answer), only the marks cut, isSentenceMark: the model may add or drop line breaks
// that the speaker never said, and a line break would then pair the wrong sentences.

#include <string_view>

namespace tessel {

// The ideographic full stop 。, the full-width ！ and ？, and the ASCII ! and ?.
bool isSentenceMark(char32_t scalar);

// A sentence mark or a line feed.
bool isSentenceEnd(char32_t scalar);

// The same of a character (an extended grapheme cluster): true when it is that one scalar
// alone, so "\r\n" and a mark with a combining mark are neither.
bool isSentenceMark(std::string_view character);
bool isSentenceEnd(std::string_view character);

} // namespace tessel
