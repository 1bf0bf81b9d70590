/*
 * Decides whether one proposed replacement may be applied to a heard text, by running tests in a
 * fixed order and returning the code of the first that fails. reject first makes sure that the
 * span occurs exactly once, because later tests read the characters beside it. It then compares
 * digits, negations, dates and kana endings, and leaves the comparison of readings to
 * readingVerdict. Most helpers measure one side, and reject compares the two results, so a number
 * or negation that both sides share does no harm. Characters are matched by their NFC form, while
 * spans are byte ranges of the text as given.
 */
#include "TesselCore/voice/cleanup/VoiceFixVetting.h"

#include <algorithm>
#include <unicode/uchar.h>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/voice/cleanup/TidyGuard.h"
#include "TesselCore/voice/cleanup/VoiceFixSound.h"
#include "TesselCore/voice/cleanup/WhisperGuard.h"

namespace tessel::VoiceFix {

namespace {

constexpr std::string_view punctuation = "、。，．,.！？!?「」『』・… 　";
constexpr std::string_view kanjiNumerals = "〇一二三四五六七八九十百千万億兆";
constexpr std::string_view negationKanji = "不未非無";
constexpr std::string_view dateKanji = "曜日月週年時分秒午朝昼晩夜来再先今昨明";

// The built-in sets hold characters in NFC, so a character is looked up by its NFC form.
bool isOneOf(std::string_view character, std::string_view set) {
  // reject passes an empty neighbour when the span touches the start or end of the heard text, and
  // that must match no set.
  if (character.empty()) {
    return false;
  }
  // The key may be a view into this storage, so the storage has to live as long as the key is
  // used.
  std::string storage;
  const std::string_view key = nfcView(character, storage);
  for (std::string_view member : graphemes(set)) {
    if (member == key) {
      return true;
    }
  }
  return false;
}

// The scalars of the character's NFC form: が written as か and U+3099 is one hiragana.
std::vector<char32_t> nfcScalars(std::string_view character) {
  std::string storage;
  return scalars(nfcView(character, storage));
}

bool isHiragana(std::string_view character) {
  const std::vector<char32_t> s = nfcScalars(character);
  // ー lies outside this range, so it does not count as hiragana here.
  return s.size() == 1 && s[0] >= U'ぁ' && s[0] <= U'ゖ';
}

bool isNumeral(std::string_view character) {
  if (isOneOf(character, kanjiNumerals)) {
    return true;
  }
  // ICU covers the digits that the kanji set lacks, such as 3 and full-width ３. The first scalar
  // decides, so a mark that follows a digit does not hide it.
  const std::vector<char32_t> s = nfcScalars(character);
  return !s.empty() && u_getNumericValue(static_cast<UChar32>(s[0])) != U_NO_NUMERIC_VALUE;
}

// The text's characters found in the set, in order. Split by scalar, it is the text's NFC form
// that is split, in which a compatibility ideograph is the unified one it stands for.
std::string keptOf(std::string_view text, std::string_view set, bool byScalar) {
  std::string out;
  // A character followed by a variation selector is one grapheme that equals no member of the set.
  // Splitting by scalar still finds the character itself, which is what the date test in reject
  // relies on.
  if (byScalar) {
    for (const std::string& character : scalarCharacters(nfcKey(text))) {
      if (isOneOf(character, set)) {
        out += character;
      }
    }
    return out;
  }
  for (std::string_view character : graphemes(text)) {
    if (isOneOf(character, set)) {
      out += character;
    }
  }
  return out;
}

// The matched texts in the NFC form of the text, whose characters the patterns are written in.
std::vector<std::string> patternMatches(const icu::RegexPattern& pattern, std::string_view text) {
  // The matches are read back out of this string, so it has to outlive the loop.
  const icu::UnicodeString unicode = toUnicode(nfcKey(text));
  std::vector<std::string> out;
  for (const PatternMatch& match : findAll(pattern, unicode)) {
    out.push_back(toUtf8(match.group(unicode, 0)));
  }
  return out;
}

std::size_t prohibitiveCount(std::string_view text) {
  const CompiledPattern compiled = compilePattern(prohibitivePattern);
  if (compiled.pattern == nullptr) {
    // With no usable pattern both sides count 0, so reject sees no difference in prohibitives.
    return 0;
  }
  return findAll(*compiled.pattern, toUnicode(nfcKey(text))).size();
}

bool isPlain(std::string_view text) {
  for (char32_t c : nfcScalars(text)) {
    const bool katakana = c >= U'ァ' && c <= U'ヶ';
    const bool ascii = isAsciiLetterOrDigit(c);
    if (!katakana && !ascii && c != U'ー' && c != U'・' && c != U' ' && c != U'　') {
      return false;
    }
  }
  return true;
}

// One allowed word anywhere inside the text is enough here, whereas isAllowed wants the whole text
// to be that word.
bool containsAllowed(std::string_view text, const std::set<std::string>& allowed) {
  return std::any_of(allowed.begin(), allowed.end(),
                     [&](const std::string& word) { return contains(text, word); });
}

bool isAllowed(std::string_view word, const std::set<std::string>& allowed) {
  return std::any_of(allowed.begin(), allowed.end(),
                     [&](const std::string& other) { return canonicallyEqual(word, other); });
}

// Compares the two readings kana by kana, not mora by mora. Equal readings pass at once, then
// allowed words get some slack, and what remains is measured against the strictness.
std::optional<std::string> readingVerdict(std::string_view from, std::string_view to,
                                          const std::set<std::string>& allowed,
                                          Strictness strictness) {
  const std::vector<std::string> rf = TidyGuard::characters(reading(from));
  const std::vector<std::string> rt = TidyGuard::characters(reading(to));
  // A missing reading, or ASCII letters on one side alone, leaves nothing to compare by sound.
  // アイフォン → iPhone can then pass through the allowed words, but あいふぉん → iPhone cannot, because
  // hiragana is not plain.
  if (rf.empty() || rt.empty() || hasASCIILetter(from) != hasASCIILetter(to)) {
    if (isPlain(from) && containsAllowed(to, allowed)) {
      return std::nullopt;
    }
    return "unreadable";
  }
  if (rf == rt) {
    return std::nullopt;
  }
  const std::size_t lengthGap =
      rf.size() > rt.size() ? rf.size() - rt.size() : rt.size() - rf.size();
  // For an allowed word just the lengths have to be close. かむ → ガム differs in sound but has a gap
  // of 0, so it passes even at sameReading.
  if (isAllowed(to, allowed) && lengthGap <= 2) {
    return std::nullopt;
  }
  const std::size_t distance = editDistance(rf, rt);
  switch (strictness) {
  case Strictness::sameReading:
    return "sound";
  case Strictness::near:
    // One changed kana is accepted if the longer reading has at least three. そうだね → そうだな passes
    // with 1 of 4, while かさ → かな fails with 1 of 2.
    if (distance < 2 && std::max(rf.size(), rt.size()) >= 3) {
      return std::nullopt;
    }
    return "sound";
  case Strictness::loose: {
    if (distance > 3 || lengthGap > 3) {
      return "sound";
    }
    const auto [prefix, suffix] = commonEnds(rf, rt);
    // Changes must also lie close together. あいうえおか → あいきえおか shares 2 kana in front and 3 behind,
    // which leaves 6 - 2 - 3 = 1. あいうえおか → きいうえおく shares neither end, so its stretch is 6 and it
    // fails despite a distance of 2.
    if (std::max(rf.size(), rt.size()) - prefix - suffix < 6) {
      return std::nullopt;
    }
    return "sound";
  }
  }
  return "sound";
}

} // namespace

const Pattern& kanjiNumeralCounterPattern() {
  // The counter is a lookahead and stays out of the match, so 三時 and 三分 both yield 三. The change
  // from 時 to 分 is caught by the date test in reject instead.
  static const Pattern pattern = builtInPattern(
      u"[〇一二三四五六七八九十百千万億兆]+(?=時|分|秒|日|月|年|円|人|個|本|枚|回|台|件|歳|才|"
      u"階|番|号|週|割|倍|度|キロ|メートル|グラム|パーセント|%|％)",
      "TesselCore/VoiceFix");
  return pattern;
}

std::vector<Span> occurrences(std::string_view text, std::string_view part) {
  std::vector<Span> found;
  const std::vector<std::string> wanted = TidyGuard::characters(part);
  if (wanted.empty()) {
    return found;
  }
  const std::vector<std::string_view> clusters = graphemes(text);
  // The clusters are views into the text, so pointer differences give byte offsets in it. The
  // index just past the last cluster maps to the end of the text.
  const auto offset = [&](std::size_t index) {
    return index < clusters.size() ? static_cast<std::size_t>(clusters[index].data() - text.data())
                                   : text.size();
  };
  // Reads wanted.size() clusters from i without a bounds check, so the loop condition below has to
  // guarantee that they exist.
  const auto matchesAt = [&](std::size_t i) {
    std::string storage;
    for (std::size_t k = 0; k < wanted.size(); ++k) {
      if (nfcView(clusters[i + k], storage) != wanted[k]) {
        return false;
      }
    }
    return true;
  };
  // Adding to i, instead of subtracting from the cluster count, keeps the unsigned arithmetic from
  // wrapping when the part is longer than the text.
  for (std::size_t i = 0; i + wanted.size() <= clusters.size();) {
    if (matchesAt(i)) {
      found.push_back({offset(i), offset(i + wanted.size())});
      // Skipping the whole match keeps the spans apart, so ああ is found once in あああ.
      i += wanted.size();
    } else {
      ++i;
    }
  }
  return found;
}

std::string stripPunctuation(std::string_view text) {
  std::string out;
  for (std::string_view character : graphemes(text)) {
    if (!isOneOf(character, punctuation)) {
      out += character;
    }
  }
  return out;
}

std::string numeralRuns(std::string_view text) {
  const std::vector<std::string_view> all = graphemes(text);
  // A text made up of numerals is returned whole, even a single one with no counter: 一 gives 一,
  // while 一つ gives nothing. An empty text also takes this path and gives an empty string.
  if (std::all_of(all.begin(), all.end(), [](std::string_view c) { return isNumeral(c); })) {
    return std::string(text);
  }
  std::string out;
  std::string run;
  std::size_t runLength = 0;
  // The loop takes one step past the end, where the placeholder closes a run that reaches the end
  // of the text.
  for (std::size_t i = 0; i <= all.size(); ++i) {
    const std::string_view character = i < all.size() ? all[i] : "_";
    if (i < all.size() && isNumeral(character)) {
      run += character;
      ++runLength;
      continue;
    }
    // In 三時に二人で行く both 三 and 二 stand alone before a counter, so the result is 三二.
    if (runLength >= 2 || (runLength == 1 && isOneOf(character, counterCharacters))) {
      out += run;
    }
    run.clear();
    runLength = 0;
  }
  return out;
}

// Overlapping forms each count, so ありません gives 2, once for ません and once for ませ. That is fine as
// long as two texts are compared by the same count.
std::size_t negationCount(std::string_view text) {
  std::size_t count = 0;
  for (std::string_view form : negationForms) {
    count += occurrences(text, form).size();
  }
  return count;
}

// Removes the shared ends and looks at what is left. 食べた → 食べる leaves た against る and keeps 食, so
// it is a kana tail. The change need not be at the end: あの人 → その人 qualifies as well, because 人 is
// kept.
bool isKanaTail(std::string_view from, std::string_view to) {
  const std::vector<std::string> f = TidyGuard::characters(stripPunctuation(from));
  const std::vector<std::string> t = TidyGuard::characters(stripPunctuation(to));
  const auto [prefix, suffix] = commonEnds(f, t);
  const std::size_t middleF = f.size() - prefix - suffix;
  const std::size_t middleT = t.size() - prefix - suffix;
  if (middleF > 2 || middleT > 2) {
    return false;
  }
  for (std::size_t i = prefix; i < prefix + middleF; ++i) {
    if (!isHiragana(f[i])) {
      return false;
    }
  }
  for (std::size_t i = prefix; i < prefix + middleT; ++i) {
    if (!isHiragana(t[i])) {
      return false;
    }
  }
  // Checking one side is enough, since the kept characters are the ends that both sides share.
  for (std::size_t i = 0; i < f.size(); ++i) {
    const bool kept = i < prefix || i >= prefix + middleF;
    if (kept && !isHiragana(f[i])) {
      return true;
    }
  }
  return false;
}

bool isFillerDrop(std::string_view from, std::string_view to) {
  const std::string f = stripPunctuation(from);
  const std::string t = stripPunctuation(to);
  // The first filler that matches decides, so the longer forms have to come first. For うーん違う →
  // うん違う it is うーん, the rest is 違う, and the replacement ends in it, so this counts as a drop.
  for (std::string_view filler : fillerWords) {
    if (!hasPrefix(f, filler)) {
      continue;
    }
    if (hasPrefix(t, filler)) {
      return false;
    }
    // The prefix may match in a different byte form, so the cut is found by counting characters,
    // not by the filler's byte length.
    const std::string_view rest =
        std::string_view(f).substr(byteOffsetOfGrapheme(f, graphemeCount(filler)));
    // A span that is nothing but a filler has no rest and is not treated as a drop.
    return !rest.empty() && hasSuffix(t, rest);
  }
  return false;
}

std::string latinLetters(std::string_view text) {
  std::string out;
  for (char32_t c : nfcScalars(text)) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xFF21 && c <= 0xFF5A)) {
      // Full-width letters are kept as they are, so Ｓlack and Slack give different results.
      out += fromScalar(c);
    }
  }
  return out;
}

bool hasASCIILetter(std::string_view text) {
  // An accent written as a combining mark after a letter makes one letter that is not ASCII.
  std::string storage;
  const std::string_view nfcText = nfcView(text, storage);
  // Testing single bytes works because no byte of a multi-byte UTF-8 character falls in the ASCII
  // range.
  return std::any_of(nfcText.begin(), nfcText.end(), isAsciiLetter<char>);
}

std::optional<std::string> reject(const Edit& edit, std::string_view heard,
                                  const std::set<std::string>& allowed, Strictness strictness) {
  const std::string_view f = edit.from;
  const std::string_view t = edit.to;
  if (f.empty() || t.empty()) {
    return "empty";
  }
  if (canonicallyEqual(f, t)) {
    return "same";
  }
  if (graphemeCount(f) > maxSpan || graphemeCount(t) > maxTo) {
    return "long";
  }
  // The span must be found exactly once. The neighbour tests below use found[0], and with several
  // matches it would be unclear which one is meant.
  const std::vector<Span> found = occurrences(heard, f);
  if (found.empty()) {
    return "missing";
  }
  if (found.size() > 1) {
    return "ambiguous";
  }
  if (canonicallyEqual(stripPunctuation(f), stripPunctuation(t))) {
    return "punct";
  }
  if (TidyGuard::digitRuns(f) != TidyGuard::digitRuns(t)) {
    return "digit";
  }
  if (patternMatches(*kanjiNumeralCounterPattern(), f) !=
      patternMatches(*kanjiNumeralCounterPattern(), t)) {
    return "digit";
  }
  if (!canonicallyEqual(numeralRuns(f), numeralRuns(t))) {
    return "digit";
  }
  if (negationCount(f) != negationCount(t) ||
      !canonicallyEqual(keptOf(f, negationKanji, false), keptOf(t, negationKanji, false)) ||
      prohibitiveCount(f) != prohibitiveCount(t)) {
    return "negation";
  }
  // Order and repetition count: 月曜 keeps 月曜 but 火曜 keeps 曜, so the edit is turned away.
  if (keptOf(f, dateKanji, true) != keptOf(t, dateKanji, true)) {
    return "date";
  }
  // A span next to a date or number character may be a piece of a longer expression, so its
  // surroundings are judged too. 公園 in 公園日和 is refused as a date, and in 3公園 as a digit.
  const std::string_view before = lastGraphemes(heard.substr(0, found[0].start), 1);
  const std::string_view after = firstGraphemes(heard.substr(found[0].end), 1);
  if (isOneOf(before, dateNeighbours) || isOneOf(after, dateNeighbours)) {
    return "date";
  }
  if ((!before.empty() && isNumeral(before)) || (!after.empty() && isNumeral(after))) {
    return "digit";
  }
  if (isKanaTail(f, t)) {
    return "kana-tail";
  }
  if (isFillerDrop(f, t)) {
    return "filler";
  }
  const std::string lettersF = latinLetters(f);
  const std::string lettersT = latinLetters(t);
  // This applies when both sides have Latin letters. If one side has none, the edit goes on to
  // readingVerdict.
  if (!lettersF.empty() && !lettersT.empty() && lettersF != lettersT &&
      !containsAllowed(t, allowed)) {
    return "letter";
  }
  return readingVerdict(f, t, allowed, strictness);
}

} // namespace tessel::VoiceFix
