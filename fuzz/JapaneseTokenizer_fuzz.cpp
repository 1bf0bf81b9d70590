// Arbitrary bytes through the Japanese tokenizer, as one text and in pieces between ordinary
// sentences, past its 4 KiB windows (fuzz_japanese_tokenizer.options lets inputs grow to 20 KiB).
// What its header promises: the tokens cover the text in order with only white space between
// them; a token's byte range, read with U+FFFD for each ill-formed sequence, is its surface, and
// its UTF-16 range holds the same; and the tokens are those of one parse (tokenizeInOnePiece),
// long groups (runs of one class, chains of several) or not, as the header says for every text
// that it does not cut on purpose (inputs stay far below the longest window), with or without
// places in its windows where a cut keeps the tokens (the sentences put between the pieces).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/Utf16.h"
#include "TesselCore/tokenizer/JapaneseTokenizer.h"

namespace {

using namespace tessel;
using JapaneseTokenizer::Token;

// Sentences that hold places where a cut keeps the tokens of one parse. The line breaks around
// them end every word, so what stands next to them changes no word inside. Pieces of the input
// between them are short enough that each window holds all of one.
constexpr std::string_view sentences = "\n昨日は函館山に登って夜景を撮りました。"
                                       "山田さんは東京へ行きます。"
                                       "彼女の話によると、会議は来週の火曜日に延期されたそうだ。\n";
constexpr std::size_t pieceBytes = 1024;

void check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

// The text as the tokenizer reads it: U+FFFD for each ill-formed sequence.
std::string asRead(std::string_view text) {
  return fromScalars(scalars(text));
}

bool isMecabSpace(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v';
}

void checkCovers(std::string_view text, const std::vector<Token>& tokens) {
  const std::u16string units = toUtf16(text);
  std::size_t byteEnd = 0;
  std::size_t utf16End = 0;
  const auto onlySpaceUpTo = [&](std::size_t byte) {
    check(byte >= byteEnd && byte <= text.size());
    for (std::size_t i = byteEnd; i < byte; ++i) {
      check(isMecabSpace(text[i]));
    }
    utf16End += byte - byteEnd; // white space is one UTF-16 unit a byte
  };
  for (const Token& token : tokens) {
    onlySpaceUpTo(token.bytes.location);
    check(!token.surface.empty() && token.bytes.length > 0);
    check(token.bytes.location + token.bytes.length <= text.size());
    check(asRead(text.substr(token.bytes.location, token.bytes.length)) == token.surface);
    check(token.utf16.location == utf16End &&
          token.utf16.location + token.utf16.length <= units.size());
    check(units.substr(token.utf16.location, token.utf16.length) == toUtf16(token.surface));
    check(asRead(token.reading) == token.reading);
    byteEnd = token.bytes.location + token.bytes.length;
    utf16End = token.utf16.location + token.utf16.length;
  }
  onlySpaceUpTo(text.size());
  check(utf16End == units.size());
}

// Tokenizes the text, checks the cover, and compares the tokens with those of one parse.
void checkText(std::string_view text) {
  const auto tokens = JapaneseTokenizer::tokenize(text);
  check(tokens.has_value());
  checkCovers(text, *tokens);
  const auto whole = JapaneseTokenizer::tokenizeInOnePiece(text);
  check(whole.has_value());
  check(*tokens == *whole);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkText(text);

  // The text as read, in pieces of at most pieceBytes cut before a character, between sentences.
  const std::string read = asRead(text);
  std::string spaced(sentences);
  for (std::size_t start = 0; start < read.size();) {
    std::size_t end = std::min(read.size(), start + pieceBytes);
    while (end < read.size() && isUtf8Continuation(read[end])) {
      --end;
    }
    spaced.append(read, start, end - start).append(sentences);
    start = end;
  }
  checkText(spaced);
  return 0;
}
