#pragma once
// Words worth registering, picked out of a free text: proper names (people, organisations,
// places) and runs of katakana, each with its hiragana reading, in text order.
//
// Names come from the tokenizer's parts of speech (名詞,固有名詞 with 人名, 組織 or 地域);
// neighbouring name tokens with nothing between them, such as a family name followed by a
// given name, make one name. This decides differently from a platform name tagger, which may
// find names the dictionary does not know and join names across spaces.

#include <cstddef>
#include <string_view>
#include <vector>

#include "TesselCore/base/Moment.h"
#include "TesselCore/words/book/WordBook.h"

namespace tessel::WordPicker {

inline constexpr std::size_t maxWords = 30;

// At most 30 words in text order: each span trimmed of white space, newlines and punctuation,
// 2 to 30 characters, not proposed before in this call, not known (`known` is asked only about
// spans that passed those tests), and readable in full; `added` is the clock's moment, no batch.
// Empty when the tokenizer cannot start.
std::vector<WordBook::Word> pick(std::string_view text, const WordBook::KnownTest& known,
                                 const Clock& clock = Moment::now);

} // namespace tessel::WordPicker
