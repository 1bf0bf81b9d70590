/*
 * Finds registered names by comparing kana readings instead of spellings. `apply` builds the
 * reading table, tokenizes the text and slides windows over the tokens twice, first looking up the
 * joined reading, then letting `nearMatch` scan the table. Accepted windows become edits, which
 * are carried out only after both passes, so tokens, offsets and edits refer to the unchanged
 * text.
 */
#include "TesselCore/voice/cleanup/VoiceNameFix.h"

#include <algorithm>
#include <optional>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/Utf16.h"
#include "TesselCore/tokenizer/JapaneseTokenizer.h"

namespace tessel::VoiceNameFix {

namespace {

using JapaneseTokenizer::Token;

// Covers ァ to ヺ and the long mark ー, leaving out the middle dot ・ between them. Empty text is
// refused first because `all_of` holds for an empty range.
bool isKatakanaText(std::string_view text) {
  const auto all = scalars(text);
  return !all.empty() && std::all_of(all.begin(), all.end(), [](char32_t scalar) {
    return (scalar >= 0x30A1 && scalar <= 0x30FA) || scalar == 0x30FC;
  });
}

// Edit distance between two sequences of characters, over two rows.
std::size_t editDistance(const std::vector<std::string_view>& a,
                         const std::vector<std::string_view>& b) {
  std::vector<std::size_t> previous(b.size() + 1);
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) {
    previous[j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, substitution});
    }
    std::swap(previous, row);
  }
  // The swap left the last finished row in `previous`; with `a` empty it still holds 0..b.size(),
  // giving the length of `b`.
  return previous[b.size()];
}

// The one word whose reading is one character away from `reading`; absent when none is, or
// when candidates disagree on the word.
std::optional<std::string> nearMatch(const std::string& reading,
                                     const std::map<std::string, std::string>& hints) {
  const auto heard = graphemes(reading);
  if (heard.size() < nearMatchLength) {
    return std::nullopt;
  }
  std::optional<std::string> word;
  for (const auto& [candidate, candidateWord] : hints) {
    const auto characters = graphemes(candidate);
    // At equal lengths a distance of 1 can only be one replaced character, as in てすとふらいど against
    // てすとふらいと.
    if (characters.size() != heard.size() || editDistance(heard, characters) != 1) {
      continue;
    }
    if (word && *word != candidateWord) {
      return std::nullopt;
    }
    word = candidateWord;
  }
  return word;
}

struct Edit {
  std::size_t location = 0; // UTF-16
  std::size_t length = 0;
  std::string word;
};

} // namespace

const std::vector<NameHints::Hint>& builtIn() {
  static const std::vector<NameHints::Hint> hints{
      {"ぺなーど", "Pennard"},
      {"くろーどこーど", "Claude Code"},
      {"すうぃふと", "Swift"},
      {"ぐーぐる", "Google"},
      {"こーでっくす", "Codex"},
      {"ぷらうど", "Plaud"},
      {"じぇみに", "Gemini"},
      {"えっくすこーど", "Xcode"},
      {"ぎっとはぶ", "GitHub"},
      {"のーしょん", "Notion"},
      {"すらっく", "Slack"},
      {"てすとふらいと", "TestFlight"},
      {"ちゃっとじーぴーてぃー", "ChatGPT"},
  };
  return hints;
}

std::map<std::string, std::string> table(std::span<const NameHints::Hint> hints) {
  std::map<std::string, std::string> readings;
  for (const auto& hint : hints) {
    if (graphemeCount(hint.reading) > shortestReading && !hint.word.empty()) {
      // Keys keep the hint's own spelling while `apply` looks up readings folded to hiragana, so
      // hints need hiragana readings like those in `builtIn`.
      readings.try_emplace(hint.reading, hint.word);
    }
  }
  return readings;
}

Result apply(std::string_view text, std::span<const NameHints::Hint> hints) {
  const auto readings = table(hints);
  if (readings.empty() || text.empty()) {
    return {std::string(text), 0};
  }
  const auto tokenized = JapaneseTokenizer::tokenize(text);
  if (!tokenized) {
    return {std::string(text), 0};
  }
  const std::vector<Token>& tokens = *tokenized;
  // Shared by both passes: a token taken by one window is closed to later ones, so edits cannot
  // overlap.
  std::vector<bool> used(tokens.size(), false);
  std::vector<Edit> edits;

  // The near pass waits until the exact windows are done, so a guess cannot take tokens that an
  // exact reading would claim.
  for (const bool near : {false, true}) {
    for (std::size_t length = std::min(maxWindow, tokens.size()); length >= 1; --length) {
      for (std::size_t start = 0; start + length <= tokens.size(); ++start) {
        const std::span<const Token> window(tokens.data() + start, length);
        bool usable = true;
        for (std::size_t index = 0; index < length && usable; ++index) {
          const Token& token = window[index];
          // Adjacent means the previous token ends where this one starts: in "すら っく", すら ends at 2
          // and っ starts at 3, so the window is rejected.
          usable =
              !used[start + index] && !token.reading.empty() &&
              JapaneseTokenizer::isKanaText(token.surface) &&
              (index == 0 || window[index - 1].utf16.location + window[index - 1].utf16.length ==
                                 token.utf16.location);
        }
        if (!usable) {
          continue;
        }
        std::string reading;
        std::string surface;
        for (const Token& token : window) {
          reading += token.reading;
          surface += token.surface;
        }
        std::optional<std::string> word;
        if (!near) {
          if (const auto found = readings.find(reading); found != readings.end()) {
            word = found->second;
          }
        } else if (std::all_of(window.begin(), window.end(),
                               [](const Token& token) { return isKatakanaText(token.surface); })) {
          word = nearMatch(reading, readings);
        }
        if (!word || surface == *word) {
          continue;
        }
        std::fill(used.begin() + static_cast<std::ptrdiff_t>(start),
                  used.begin() + static_cast<std::ptrdiff_t>(start + length), true);
        const auto& last = window.back().utf16;
        // The length runs from the first token's start to the last token's end: for すら/っ/く at the
        // start of a text, 3 + 1 - 0 = 4 units.
        edits.push_back({window.front().utf16.location,
                         last.location + last.length - window.front().utf16.location,
                         std::move(*word)});
      }
    }
  }
  if (edits.empty()) {
    return {std::string(text), 0};
  }
  // Edits run from right to left so that earlier offsets stay valid. In "すらっく すらっく" the edits sit
  // at 5 and 0; replacing the one at 0 first would lengthen the text by one unit and move the
  // other stretch to 6.
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.location > b.location; });
  std::u16string fixed = toUtf16(text);
  for (const auto& edit : edits) {
    if (edit.location + edit.length <= fixed.size()) {
      fixed.replace(edit.location, edit.length, toUtf16(edit.word));
    }
  }
  return {fromUtf16(fixed), static_cast<int>(edits.size())};
}

} // namespace tessel::VoiceNameFix
