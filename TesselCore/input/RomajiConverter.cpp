/*
 * Converts romaji to kana through a lookup table. Compact lists of rows, stems, prefixes and
 * single keys are expanded on first use into a map of keys and a set of their unfinished
 * beginnings, which convert, kana and keys then share. convert walks the lower-cased text cluster
 * by cluster: it tries the table first, then a doubled consonant, then a lone n, then an
 * unfinished tail, and otherwise passes the cluster through. That order matters, since each step
 * relies on the earlier ones having failed. stripPendingLatin works on the text alone, without the
 * table.
 */
#include "TesselCore/input/RomajiConverter.h"

#include <array>
#include <map>
#include <set>

#include "TesselCore/base/CaseMapping.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Log.h"

namespace tessel::RomajiConverter {

namespace {

// The position of a vowel here selects the column in Row::kana and in contractedEndings, so all
// three must keep the same order.
constexpr std::string_view vowels = "aiueo";
// What may follow an n and still make it part of a key (na, nya, nn, n').
constexpr std::string_view nContinuations = "aiueoyn'";
constexpr std::string_view syllabicN = "ん";
constexpr std::string_view smallTsu = "っ";

// A row of the table: the keys row + a, i, u, e, o; an empty text leaves the key out.
struct Row {
  std::string_view row;
  std::array<std::string_view, 5> kana;
};

// The row with the empty name yields the bare vowels. The kw row fills its first column only, so
// kwa is a key and kwi is not. Adding or removing a key here also means changing tableSize in the
// header.
constexpr std::array rows = {
    Row{"", {"あ", "い", "う", "え", "お"}},
    Row{"k", {"か", "き", "く", "け", "こ"}},
    Row{"s", {"さ", "し", "す", "せ", "そ"}},
    Row{"t", {"た", "ち", "つ", "て", "と"}},
    Row{"n", {"な", "に", "ぬ", "ね", "の"}},
    Row{"h", {"は", "ひ", "ふ", "へ", "ほ"}},
    Row{"m", {"ま", "み", "む", "め", "も"}},
    Row{"y", {"や", "い", "ゆ", "いぇ", "よ"}},
    Row{"r", {"ら", "り", "る", "れ", "ろ"}},
    Row{"w", {"わ", "うぃ", "う", "うぇ", "を"}},
    Row{"g", {"が", "ぎ", "ぐ", "げ", "ご"}},
    Row{"z", {"ざ", "じ", "ず", "ぜ", "ぞ"}},
    Row{"d", {"だ", "ぢ", "づ", "で", "ど"}},
    Row{"b", {"ば", "び", "ぶ", "べ", "ぼ"}},
    Row{"p", {"ぱ", "ぴ", "ぷ", "ぺ", "ぽ"}},
    Row{"c", {"か", "し", "く", "せ", "こ"}},
    Row{"q", {"くぁ", "くぃ", "く", "くぇ", "くぉ"}},
    Row{"f", {"ふぁ", "ふぃ", "ふ", "ふぇ", "ふぉ"}},
    Row{"v", {"ゔぁ", "ゔぃ", "ゔ", "ゔぇ", "ゔぉ"}},
    Row{"j", {"じゃ", "じ", "じゅ", "じぇ", "じょ"}},
    Row{"l", {"ぁ", "ぃ", "ぅ", "ぇ", "ぉ"}},
    Row{"x", {"ぁ", "ぃ", "ぅ", "ぇ", "ぉ"}},
    Row{"sh", {"しゃ", "し", "しゅ", "しぇ", "しょ"}},
    Row{"ch", {"ちゃ", "ち", "ちゅ", "ちぇ", "ちょ"}},
    Row{"ts", {"つぁ", "つぃ", "つ", "つぇ", "つぉ"}},
    Row{"th", {"てゃ", "てぃ", "てゅ", "てぇ", "てょ"}},
    Row{"dh", {"でゃ", "でぃ", "でゅ", "でぇ", "でょ"}},
    Row{"wh", {"うぁ", "うぃ", "う", "うぇ", "うぉ"}},
    Row{"kw", {"くぁ", "", "", "", ""}},
    Row{"gw", {"ぐぁ", "ぐぃ", "ぐぅ", "ぐぇ", "ぐぉ"}},
    Row{"tw", {"とぁ", "とぃ", "とぅ", "とぇ", "とぉ"}},
    Row{"dw", {"どぁ", "どぃ", "どぅ", "どぇ", "どぉ"}},
};

// Stems of the contracted sounds: stem + y + a, i, u, e, o give the stem's kana and a small
// ゃ, ぃ, ゅ, ぇ, ょ.
struct Stem {
  std::string_view stem;
  std::string_view kana;
};

constexpr std::array stems = {
    Stem{"k", "き"}, Stem{"s", "し"}, Stem{"t", "ち"}, Stem{"c", "ち"}, Stem{"n", "に"},
    Stem{"h", "ひ"}, Stem{"m", "み"}, Stem{"r", "り"}, Stem{"g", "ぎ"}, Stem{"z", "じ"},
    Stem{"j", "じ"}, Stem{"d", "ぢ"}, Stem{"b", "び"}, Stem{"p", "ぴ"}, Stem{"f", "ふ"},
    Stem{"v", "ゔ"}, Stem{"q", "く"},
};

constexpr std::array<std::string_view, 5> contractedEndings = {"ゃ", "ぃ", "ゅ", "ぇ", "ょ"};

// The prefixes that type small kana, and what each of them turns into a small kana.
constexpr std::array<std::string_view, 2> smallPrefixes = {"l", "x"};
// A tail typed after l or x, as in ltu or xtu. The tail tsu gives ltsu and xtsu, the four-letter
// keys that maxKeyLength stands for.
struct Small {
  std::string_view tail;
  std::string_view kana;
};
constexpr std::array smallKana = {
    Small{"tu", "っ"},     Small{"tsu", "っ"}, Small{"wa", "ゎ"}, Small{"ka", "\u3095"}, // ゕ
    Small{"ke", "\u3096"},                                                               // ゖ
};

// Keys that fit none of the patterns above. With nn and n' in the table, the longest match takes
// both characters before the rule for a lone n is reached.
struct Single {
  std::string_view key;
  std::string_view kana;
};
constexpr std::array singles = {
    Single{"xn", "ん"}, Single{"nn", "ん"}, Single{"n'", "ん"}, Single{"-", "\u30FC"}, // ー
};

// The transparent comparator std::less<> lets both containers be searched with a string_view,
// without building a string for each lookup.
struct Table {
  std::map<std::string, std::string, std::less<>> kana;
  // Every proper, non-empty prefix of a key longer than one letter.
  std::set<std::string, std::less<>> prefixes;
};

// Does not return, so build cannot hand out a table with a repeated key or an unexpected size.
[[noreturn]] void broken(std::string_view message) {
  logFatal("input.romaji", message);
}

// Expands every list through add, which records the key, its prefixes and the greatest length
// seen, and then checks the totals.
Table build() {
  Table table;
  std::size_t longest = 0;
  const auto add = [&](std::string key, std::string_view kana) {
    if (key.size() > longest) {
      longest = key.size();
    }
    // For xtsu this stores x, xt and xts; a one-letter key adds nothing. convert uses the set to
    // decide whether a tail may still be completed.
    for (std::size_t length = 1; key.size() > 1 && length < key.size(); ++length) {
      table.prefixes.insert(key.substr(0, length));
    }
    // emplace leaves an existing entry alone and reports false, which is how a key produced by two
    // lists is noticed.
    if (!table.kana.emplace(key, kana).second) {
      broken("romaji table defines \"" + key + "\" twice");
    }
  };

  for (const Row& row : rows) {
    for (std::size_t vowel = 0; vowel < vowels.size(); ++vowel) {
      if (!row.kana[vowel].empty()) {
        add(std::string(row.row) + vowels[vowel], row.kana[vowel]);
      }
    }
  }
  for (const Stem& stem : stems) {
    for (std::size_t vowel = 0; vowel < vowels.size(); ++vowel) {
      add(std::string(stem.stem) + "y" + vowels[vowel],
          std::string(stem.kana) + std::string(contractedEndings[vowel]));
    }
  }
  for (std::string_view prefix : smallPrefixes) {
    for (std::size_t vowel = 0; vowel < vowels.size(); ++vowel) {
      add(std::string(prefix) + "y" + vowels[vowel], contractedEndings[vowel]);
    }
    for (const Small& small : smallKana) {
      add(std::string(prefix) + std::string(small.tail), small.kana);
    }
  }
  for (const Single& single : singles) {
    add(std::string(single.key), single.kana);
  }

  // The 32 rows give 160 keys less the 4 empty ones of kw, so 156; 17 stems give 85, the two small
  // prefixes 10 each, and the singles 4, which makes 265.
  if (table.kana.size() != tableSize || longest != maxKeyLength) {
    broken("romaji table has " + std::to_string(table.kana.size()) + " keys, the longest of " +
           std::to_string(longest) + " letters; expected " + std::to_string(tableSize) + " and " +
           std::to_string(maxKeyLength));
  }
  return table;
}

// Built once, on first use, and never changed.
const Table& table() {
  // Initialisation of a local static runs once, even when several threads make the first call
  // together.
  static const Table built = build();
  return built;
}

bool isDoublingConsonant(std::string_view character) {
  return character.size() == 1 &&
         doublingConsonants.find(character.front()) != std::string_view::npos;
}

bool continuesN(std::string_view character) {
  return character.size() == 1 && nContinuations.find(character.front()) != std::string_view::npos;
}

} // namespace

Conversion convert(std::string_view text) {
  const Table& built = table();
  const std::string lowered = lowercased(text);
  // Working in grapheme clusters keeps a letter and its combining mark together, so e with U+0301
  // is never read as the vowel e. The boundaries include both ends, hence one more boundary than
  // clusters.
  const std::vector<std::size_t> bounds = graphemeBoundaries(lowered);
  // Clusters [from, to) of the lowered text.
  const auto slice = [&](std::size_t from, std::size_t to) {
    return std::string_view(lowered).substr(bounds[from], bounds[to] - bounds[from]);
  };
  const std::size_t count = bounds.empty() ? 0 : bounds.size() - 1;

  Conversion result;
  std::size_t position = 0;
  while (position < count) {
    bool matched = false;
    // Lengths count clusters and go from long to short, so nna first fails as a whole and then
    // matches nn, leaving a for the next round. The minimum keeps slice inside the text.
    for (std::size_t length = std::min(count - position, maxKeyLength); length > 0; --length) {
      const std::string_view candidate = slice(position, position + length);
      if (const auto found = built.kana.find(candidate); found != built.kana.end()) {
        result.segments.push_back({found->second, std::string(candidate)});
        position += length;
        matched = true;
        break;
      }
    }
    if (matched) {
      continue;
    }

    const std::string_view current = slice(position, position + 1);
    const bool hasNext = position + 1 < count;
    const std::string_view next = hasNext ? slice(position + 1, position + 2) : std::string_view();
    // Consumes just the first of the two letters, leaving the second to start the next key: kka
    // gives っ for k and then か for ka. A t before c counts as doubled, so tcha gives っ and ちゃ.
    // This comes before the pending check, so kk already yields っ with k left over.
    if (hasNext && current != "n" && (next == current || (current == "t" && next == "c")) &&
        isDoublingConsonant(current)) {
      result.segments.push_back({std::string(smallTsu), std::string(current)});
      ++position;
      continue;
    }
    // An n that the next character cannot continue is final: nk gives ん and leaves k. Before y it
    // is not decided here, so ny can stay pending.
    if (current == "n" && hasNext && !continuesN(next)) {
      result.segments.push_back({std::string(syllabicN), "n"});
      ++position;
      continue;
    }
    // Tests everything that is left, because a pending tail must reach the end of the text. For
    // kyk the whole is no prefix, so k and y pass through in turn and the final k becomes the
    // rest.
    const std::string_view remainder = slice(position, count);
    if (built.prefixes.contains(remainder)) {
      result.rest = std::string(remainder);
      return result;
    }
    result.segments.push_back({std::string(current), std::string(current)});
    ++position;
  }
  return result;
}

std::string stripPendingLatin(std::string_view text) {
  std::string stripped(text);
  while (!stripped.empty()) {
    // The last character must be one ASCII letter, not one with a mark or a prefix joined to it.
    const std::string_view last = lastGraphemes(stripped, 1);
    const bool isAsciiLetter = last.size() == 1 && ((last[0] >= 'a' && last[0] <= 'z') ||
                                                    (last[0] >= 'A' && last[0] <= 'Z'));
    if (!isAsciiLetter) {
      break;
    }
    // Copied before pop_back, because last is a view of the text being shortened.
    const char letter = last[0];
    stripped.pop_back();
    if (letter == 'n' || letter == 'N') {
      stripped += syllabicN;
      break;
    }
  }
  return stripped;
}

// Looks the key up as given, without lower-casing, so KA finds nothing. The returned view points
// into the shared table, not into the argument.
std::optional<std::string_view> kana(std::string_view key) {
  const Table& built = table();
  if (const auto found = built.kana.find(key); found != built.kana.end()) {
    return found->second;
  }
  return std::nullopt;
}

// The map is sorted, which gives the byte order. The views refer to the table's own strings and
// stay valid after the call.
std::vector<std::string_view> keys() {
  std::vector<std::string_view> all;
  for (const auto& entry : table().kana) {
    all.push_back(entry.first);
  }
  return all;
}

} // namespace tessel::RomajiConverter
