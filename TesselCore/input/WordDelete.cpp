#include "TesselCore/input/WordDelete.h"

#include <algorithm>
#include <array>
#include <string>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"

namespace tessel::WordDelete {
namespace {

constexpr std::array<std::string_view, 16> particles = {
    "は", "が", "を", "に", "へ", "で", "と", "も", "の", "や", "か", "ね", "よ", "た", "だ", "て"};
constexpr std::array<std::string_view, 4> politeEndings = {"ます", "ました", "ません", "ましょう"};
constexpr std::array<std::string_view, 2> honorificPrefixes = {"お", "ご"};

template <std::size_t N>
bool isOneOf(std::string_view text, const std::array<std::string_view, N>& set) {
  const auto key = nfcKey(text);
  return std::find(set.begin(), set.end(), key) != set.end();
}

enum class CharClass { whitespace, hiragana, katakana, kanji, alphanumeric, other };

CharClass classOf(std::string_view character) {
  const auto characterScalars = scalars(character);
  if (characterScalars.empty()) {
    return CharClass::other;
  }
  const char32_t s = characterScalars.front();
  if (isWhitespaceOrNewline(s)) {
    return CharClass::whitespace;
  }
  if (s >= 0x3041 && s <= 0x309F) {
    return CharClass::hiragana;
  }
  if ((s >= 0x30A0 && s <= 0x30FF) || (s >= 0xFF66 && s <= 0xFF9F) ||
      (s >= 0x31F0 && s <= 0x31FF)) {
    return CharClass::katakana;
  }
  if ((s >= 0x4E00 && s <= 0x9FFF) || (s >= 0x3400 && s <= 0x4DBF) ||
      (s >= 0x3005 && s <= 0x3006) || (s >= 0xF900 && s <= 0xFAFF)) {
    return CharClass::kanji;
  }
  if (isLetter(s) || isNumber(s)) {
    return CharClass::alphanumeric;
  }
  return CharClass::other;
}

bool isJapaneseScript(CharClass c) {
  return c == CharClass::hiragana || c == CharClass::katakana || c == CharClass::kanji;
}

struct Token {
  std::string_view text;
  ByteRange range;
  std::size_t length; // in characters
};

// The number of characters the last word of the text takes, from the tokenizer and the grammar
// rules; nothing when the tokenizer gives no usable answer.
std::optional<std::size_t> tokenCount(std::string_view text, const Tokenizer& tokenizer) {
  const std::string_view window = lastGraphemes(text, tokenizerWindow);
  if (window.empty()) {
    return std::nullopt;
  }
  std::vector<Token> tokens;
  for (const auto& range : tokenizer(window)) {
    // A tokenizer's ranges are taken only where they lie in order inside the window.
    if (range.start >= range.end || range.end > window.size() ||
        (!tokens.empty() && range.start < tokens.back().range.end)) {
      return std::nullopt;
    }
    const auto tokenText = window.substr(range.start, range.end - range.start);
    tokens.push_back({tokenText, range, graphemeCount(tokenText)});
  }
  if (tokens.empty() || tokens.back().range.end != window.size()) {
    return std::nullopt;
  }

  const Token& last = tokens.back();
  std::size_t count = last.length;
  const bool lastIsParticle = isOneOf(last.text, particles);
  if (count == 1) {
    if (tokens.size() == 1) {
      return 1;
    }
    // Two one-character pieces at the end: the tokenizer split a word it did not know.
    const Token& previous = tokens[tokens.size() - 2];
    if (!lastIsParticle && previous.length == 1 && classOf(last.text) == CharClass::hiragana) {
      return std::nullopt;
    }
  }

  // The span being counted starts at token `spanStart`; the tokens before it remain.
  std::size_t spanStart = tokens.size() - 1;
  if (tokens.size() >= 2 && lastIsParticle && tokens[spanStart - 1].range.end == last.range.start) {
    --spanStart;
    count += tokens[spanStart].length;
  }
  const auto adjacentBeforeSpan = [&]() -> const Token* {
    if (spanStart == 0) {
      return nullptr;
    }
    const Token& before = tokens[spanStart - 1];
    return before.range.end == tokens[spanStart].range.start ? &before : nullptr;
  };
  if (spanStart == 0) {
    return count;
  }

  if (isOneOf(last.text, politeEndings)) {
    const Token* stem = adjacentBeforeSpan();
    if (stem != nullptr && stem->length == 1 && classOf(stem->text) == CharClass::hiragana) {
      ++count;
      --spanStart;
    }
    if (spanStart == 0) {
      return count;
    }
  }

  const Token* prefix = adjacentBeforeSpan();
  if (prefix != nullptr && isOneOf(prefix->text, honorificPrefixes)) {
    ++count;
  }
  return count;
}

} // namespace

const Tokenizer& japaneseTokenizer() {
  static const Tokenizer tokenizer = [](std::string_view text) {
    return japaneseWordSegments(text);
  };
  return tokenizer;
}

std::size_t count(std::string_view before, std::optional<std::string_view> justDeleted,
                  const Tokenizer& tokenizer) {
  const auto boundaries = graphemeBoundaries(before);
  // Characters [0, remaining) are still before the caret; the ones after them are counted.
  std::size_t remaining = boundaries.size() - 1;
  const auto character = [&](std::size_t index) {
    return before.substr(boundaries[index], boundaries[index + 1] - boundaries[index]);
  };
  const auto lastClass = [&] { return classOf(character(remaining - 1)); };
  const auto counted = [&] { return boundaries.size() - 1 - remaining; };

  if (!justDeleted) {
    while (remaining > 0 && lastClass() == CharClass::whitespace) {
      --remaining;
    }
  } else {
    const CharClass deletedClass = classOf(*justDeleted);
    if (remaining == 0 || deletedClass == CharClass::whitespace ||
        deletedClass == CharClass::other) {
      return 0;
    }
    // A kana ending may follow its kanji or katakana stem.
    const bool endingOfStem =
        deletedClass == CharClass::hiragana &&
        (lastClass() == CharClass::kanji || lastClass() == CharClass::katakana);
    if (lastClass() != deletedClass && !endingOfStem) {
      return 0;
    }
  }

  if (remaining == 0) {
    return counted();
  }
  const CharClass runClass = lastClass();
  if (runClass == CharClass::other) {
    return counted() + 1; // a punctuation mark or symbol goes alone
  }

  if (isJapaneseScript(runClass)) {
    const std::string_view remainingText = before.substr(0, boundaries[remaining]);
    if (justDeleted) {
      const auto tokens =
          tokenCount(std::string(remainingText) + std::string(*justDeleted), tokenizer);
      if (tokens) {
        return *tokens > 0 ? *tokens - 1 : 0; // the just-deleted character is already gone
      }
    } else if (const auto tokens = tokenCount(remainingText, tokenizer)) {
      return counted() + *tokens;
    }
  }

  // A run of one script; letters and digits run together.
  while (remaining > 0 && lastClass() == runClass) {
    --remaining;
  }
  // A kana ending takes its kanji or katakana stem along.
  if (runClass == CharClass::hiragana && remaining > 0) {
    const CharClass stemClass = lastClass();
    if (stemClass == CharClass::kanji || stemClass == CharClass::katakana) {
      while (remaining > 0 && lastClass() == stemClass) {
        --remaining;
      }
    }
  }
  return counted();
}

} // namespace tessel::WordDelete
