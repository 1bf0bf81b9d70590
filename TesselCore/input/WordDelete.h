#pragma once
// How many characters the word-delete key removes before the caret: the last word, found by a
// Japanese word tokenizer and a few grammar rules (a particle goes with the word before it, a
// polite ending takes a one-kana stem along, an honorific prefix goes with its word), or by
// runs of characters of one script where the tokenizer gives no usable answer.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "TesselCore/base/WordBreaks.h"

namespace tessel::WordDelete {

// Splits a text into its word tokens, in order, as byte ranges; what is no word (spaces,
// punctuation) lies between tokens.
using Tokenizer = std::function<std::vector<ByteRange>(std::string_view)>;

// How many characters at the end of the text the tokenizer looks at.
inline constexpr std::size_t tokenizerWindow = 40;

// ICU's Japanese word break iterator, keeping the segments that are words. Its segments are
// not the platform tokenizer's: it splits ました as ま|した and します as し|ます, so the rules
// below meet its pieces where the platform would give whole endings.
const Tokenizer& japaneseTokenizer();

// The number of characters to delete backwards from the end of `before`. `justDeleted` is the
// character a delete removed moments before, so that a word begun by hand is finished rather
// than the word before it taken too.
std::size_t count(std::string_view before, std::optional<std::string_view> justDeleted,
                  const Tokenizer& tokenizer = japaneseTokenizer());

} // namespace tessel::WordDelete
