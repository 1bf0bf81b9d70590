/*
 * Looks up fixed words for a reading and works them into a candidate list. Both tables are built
 * on first use and stay unchanged afterwards; words() merges their rows, and place() puts the
 * result behind the first candidate. Readings are brought to NFC before the lookup, and words are
 * compared canonically, so composed and decomposed spellings count as the same text.
 */
#include "TesselCore/words/ReportedWords.h"

#include <algorithm>
#include <iterator>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"

namespace tessel::ReportedWords {
namespace {

bool isAmong(const std::vector<std::string>& texts, std::string_view text) {
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string& other) { return canonicallyEqual(other, text); });
}

} // namespace

// New keys have to be in NFC, because words() normalizes the reading and then looks for an exact
// match.
const Table& table() {
  // Characters other than kana, kanji and ASCII are written as their scalars.
  static const Table rows = {
      {"たいぷしー", {"Type-C", "タイプC"}},
      {"うとうとして", {"打とうとして", "ウトウトして"}},
      {"まぐせーふ", {"MagSafe", "magsafe"}},
      {"まぐせいふ", {"MagSafe"}},
      {"たとらす", {"TATRAS", "タトラス"}},
      {"しょうなり", {"\uFF1C", "<"}}, // ＜ <
      {"だいなり", {"\uFF1E", ">"}},   // ＞ >
      {"だいにしぼう", {"第2志望", "第二志望"}},
      {"しぶおんぷ", {"4分音符", "四分音符"}},
      {"いっけんめ", {"一件目", "一軒目"}},
      {"どこも", {"ドコモ", "docomo"}},
      {"ききくらべ", {"聞き比べ", "聴き比べ"}},
      {"iP", {"iPhone"}},
      {"ip", {"iphone"}},
      {"あいふぉん", {"IPhone"}},
      {"ねつとかでてんの\uFF1F", {"熱とかでてんの\uFF1F"}}, // 熱とかでてんの？
      {"はいふん", {"-"}},
      {"なかぐろ", {"\u30FB"}},                 // ・
      {"さんてん", {"\u2026"}},                 // …
      {"まるいち", {"\u2460"}},                 // ①
      {"やじるし", {"\u2B05\uFE0F"}},           // ⬅️
      {"きら", {"\u2728"}},                     // ✨
      {"おどろき", {"\U0001F633"}},             // 😳
      {"めも", {"_\u03C6(\uFF65_\uFF65"}},      // _φ(･_･
      {"まいくろ", {"\u03BC"}},                 // μ
      {"わら", {"\uFF08笑\uFF09"}},             // （笑）
      {"わらい", {"\uFF08笑\uFF09"}},           // （笑）
      {"かぶしきがいしゃ", {"\uFF08株\uFF09"}}, // （株）
      {"げつようび", {"\uFF08月\uFF09"}},       // （月）
      {"げつよう", {"(月)"}},
      {"かよう", {"(火)"}},
      {"すいよう", {"(水)"}},
      {"もくよう", {"(木)"}},
      {"きんよう", {"(金)"}},
      {"どよう", {"(土)"}},
      {"にちよう", {"(日)"}},
      {"じーめーる", {"Gmail"}},
      {"わいふぁい", {"Wi-Fi"}},
      {"おっけー", {"ok"}},
      {"おーけー", {"OK"}},
      {"びーえむだぶりゅー", {"BMW"}},
      {"びーえむ", {"BMW"}},
      {"いっけん", {"1件"}},
      {"くじはん", {"9時半"}},
      {"とうか", {"10日"}},
      {"いつか", {"5日"}},
      {"すりーこいんず", {"3coins"}},
      {"でももーどは", {"デモモードは"}},
      {"ですか", {"ですか"}},
      {"きのう", {"昨日"}},
  };
  return rows;
}

const Table& leadingTable() {
  static const Table rows = {
      {"かかん", {"日間"}},
  };
  return rows;
}

std::vector<std::string> words(std::string_view reading) {
  std::string storage;
  // A reading typed as て plus U+3099 becomes で here and so finds the row でももーどは.
  const auto key = nfcView(reading, storage);
  std::vector<std::string> found;
  if (const auto leading = leadingTable().find(key); leading != leadingTable().end()) {
    found = leading->second;
  }
  if (const auto main = table().find(key); main != table().end()) {
    for (const auto& word : main->second) {
      // A word found in both tables appears once, at its place from the leading table.
      if (!isAmong(found, word)) {
        found.push_back(word);
      }
    }
  }
  return found;
}

std::vector<ConversionCandidate> place(std::vector<ConversionCandidate> candidates,
                                       std::string_view reading) {
  auto toInsert = words(reading);
  if (toInsert.empty()) {
    return candidates;
  }
  // A reported word that the engine ranked first stays first, and only there.
  if (!candidates.empty() && isAmong(toInsert, candidates.front().text)) {
    const std::string pinned = candidates.front().text;
    // Taking the pinned word out of the insert list also shields the first candidate from the
    // erase below. For たいぷしー with タイプC ranked first, only Type-C is left to insert.
    std::erase_if(toInsert,
                  [&](const std::string& word) { return canonicallyEqual(word, pinned); });
  }
  // The insert list no longer holds the first candidate's text, so this drops only later entries.
  // For きのう, the list 機能, 帰納, 昨日 loses 昨日 here and becomes 機能, 昨日, 帰納 after the insertion.
  std::erase_if(candidates, [&](const ConversionCandidate& candidate) {
    return isAmong(toInsert, candidate.text);
  });
  // Counted in grapheme clusters, not bytes: たいぷしー gives 5.
  const auto readingCount = static_cast<std::int64_t>(graphemeCount(reading));
  std::vector<ConversionCandidate> reported;
  reported.reserve(toInsert.size());
  for (auto& word : toInsert) {
    reported.emplace_back(std::move(word), readingCount, ConversionCandidate::notFromEngine);
  }
  // Taken after the erase, which would invalidate an earlier iterator. An empty list has no first
  // candidate to step over, so the words go at its start.
  const auto at = candidates.empty() ? candidates.begin() : std::next(candidates.begin());
  candidates.insert(at, std::make_move_iterator(reported.begin()),
                    std::make_move_iterator(reported.end()));
  return candidates;
}

} // namespace tessel::ReportedWords
