/*
 * Proposes words by tokenizing the text once and collecting spans in two passes, one for runs of
 * name tokens and one for runs of katakana tokens. The spans are sorted by byte offset to restore
 * text order, then trimmed, tested and given a reading one at a time until maxWords is reached.
 * Both passes can find the same place, and the set of normalized keys in pick proposes such a word
 * once.
 */
#include "TesselCore/words/book/WordPicker.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/tokenizer/JapaneseTokenizer.h"
#include "TesselCore/words/book/KanaText.h"

namespace tessel::WordPicker {
namespace {

using JapaneseTokenizer::Token;

constexpr std::string_view noun = "名詞";
constexpr std::string_view properNoun = "固有名詞";
constexpr std::array<std::string_view, 3> nameKinds{"人名", "組織", "地域"};
// Fewest characters of a katakana run, and the bounds of a proposal.
constexpr std::size_t minRunLength = 3;
constexpr std::size_t minWordLength = 2;
constexpr std::size_t maxWordLength = 30;

// A found span: its byte offset in the text and its text.
struct Span {
  std::size_t start;
  std::string text;
};

// All three levels of the tag must fit, so a proper noun of another kind is not a name.
bool isName(const Token& token) {
  const auto& pos = token.partOfSpeech;
  return pos.category == noun && pos.detail1 == properNoun &&
         std::find(nameKinds.begin(), nameKinds.end(), pos.detail2) != nameKinds.end();
}

bool isTrimmed(char32_t scalar) {
  return isWhitespaceOrNewline(scalar) || isPunctuation(scalar);
}

std::string trimmedSpan(std::string_view text) {
  const auto all = scalars(text);
  const auto first = std::find_if_not(all.begin(), all.end(), isTrimmed);
  // The backward search stops at first, so a text with nothing but trimmed characters gives an
  // empty string.
  const auto last = std::find_if_not(all.rbegin(), std::make_reverse_iterator(first), isTrimmed);
  return fromScalars(std::vector<char32_t>(first, last.base()));
}

// Runs of neighbouring name tokens; punctuation and space never start one.
void findNames(std::string_view text, const std::vector<Token>& tokens, std::vector<Span>& spans) {
  for (std::size_t index = 0; index < tokens.size();) {
    const auto& token = tokens[index];
    if (!isName(token) || trimmedSpan(token.surface).empty()) {
      ++index;
      continue;
    }
    const std::size_t start = token.bytes.location;
    std::size_t end = start + token.bytes.length;
    // A token joins only if it starts at the byte where the last one ended, so a space between two
    // names keeps them apart. The loop stops at the first token it did not take, and the outer
    // loop goes on from there.
    for (++index;
         index < tokens.size() && isName(tokens[index]) && tokens[index].bytes.location == end;
         ++index) {
      end += tokens[index].bytes.length;
    }
    // A span past the end of the text is dropped, since substr would cut it short or throw.
    if (end <= text.size()) {
      spans.push_back({start, std::string(text.substr(start, end - start))});
    }
  }
}

// Runs of katakana tokens of 3 or more characters, each found in the text after the last one.
void findKatakanaRuns(std::string_view text, const std::vector<Token>& tokens,
                      std::vector<Span>& spans) {
  std::vector<std::string> runs;
  std::string run;
  // Clears short runs as well, so that パン is not carried over into the next run.
  const auto endRun = [&] {
    if (graphemeCount(run) >= minRunLength) {
      runs.push_back(run);
    }
    run.clear();
  };
  for (const auto& token : tokens) {
    if (!token.surface.empty() && !hasNonKatakana(token.surface)) {
      run += token.surface;
    } else {
      endRun();
    }
  }
  // A run that reaches the last token has no other token to end it.
  endRun();

  // Searching on from the end of the last find gives the second ピアノ in ピアノとピアノ its own offset
  // instead of the first one's.
  std::size_t searchStart = 0;
  for (auto& found : runs) {
    const auto position = text.find(found, searchStart);
    if (position == std::string_view::npos) {
      continue; // its tokens were not adjacent in the text
    }
    searchStart = position + found.size();
    spans.push_back({position, std::move(found)});
  }
}

} // namespace

std::vector<WordBook::Word> pick(std::string_view text, const WordBook::KnownTest& known,
                                 const Clock& clock) {
  const auto tokens = JapaneseTokenizer::tokenize(text);
  if (!tokens || tokens->empty()) {
    return {};
  }
  std::vector<Span> spans;
  findNames(text, *tokens, spans);
  findKatakanaRuns(text, *tokens, spans);
  // Stable, so where both passes found the same offset the name stays ahead of the katakana run.
  std::stable_sort(spans.begin(), spans.end(),
                   [](const Span& a, const Span& b) { return a.start < b.start; });

  // Read once, so all words of a call share one moment. An empty clock falls back to the system's.
  const Moment now = clock ? clock() : Moment::now();
  std::vector<WordBook::Word> words;
  std::set<std::string> proposed;
  for (const auto& span : spans) {
    auto word = trimmedSpan(span.text);
    // Measured after trimming, so punctuation at the ends does not count towards the limits.
    const auto length = graphemeCount(word);
    if (length < minWordLength || length > maxWordLength) {
      continue;
    }
    auto key = nfcKey(word);
    if (proposed.contains(key) || (known && known(word))) {
      continue;
    }
    // Comes after the cheaper tests because it runs the tokenizer again, and before word is moved
    // into the result.
    auto reading = WordBook::reading(word);
    if (reading.empty()) {
      continue;
    }
    // Recorded only now, so the set holds just the words that were really proposed.
    proposed.insert(std::move(key));
    words.push_back({std::move(word), std::move(reading), now, std::nullopt});
    // Stops at once, so no later span is passed to the known test or the tokenizer.
    if (words.size() >= maxWords) {
      break;
    }
  }
  return words;
}

} // namespace tessel::WordPicker
