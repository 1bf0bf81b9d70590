#include "TesselCore/voice/cleanup/VoiceFixVetting.h"
#include "TesselCore/voice/cleanup/AnswerText.h"

#include <algorithm>
#include <unicode/uchar.h>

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

std::vector<std::string> characters(std::string_view text) {
  std::vector<std::string> out;
  for (std::string_view character : graphemes(text)) {
    out.emplace_back(character);
  }
  return out;
}

bool isOneOf(std::string_view character, std::string_view set) {
  if (character.empty()) {
    return false;
  }
  for (std::string_view member : graphemes(set)) {
    if (member == character) {
      return true;
    }
  }
  return false;
}

char32_t firstScalar(std::string_view character) {
  const std::vector<char32_t> s = scalars(character);
  return s.empty() ? 0 : s[0];
}

bool isHiragana(std::string_view character) {
  const char32_t c = firstScalar(character);
  return scalars(character).size() == 1 && c >= U'ぁ' && c <= U'ゖ';
}

bool isNumeral(std::string_view character) {
  return isOneOf(character, kanjiNumerals) ||
         u_getNumericValue(static_cast<UChar32>(firstScalar(character))) != U_NO_NUMERIC_VALUE;
}

std::string keptOf(std::string_view text, std::string_view set, bool byScalar) {
  std::string out;
  for (const std::string& character : byScalar ? scalarCharacters(text) : characters(text)) {
    if (isOneOf(character, set)) {
      out += character;
    }
  }
  return out;
}

std::vector<std::string> patternMatches(const icu::RegexPattern& pattern, std::string_view text) {
  const icu::UnicodeString unicode = toUnicode(text);
  std::vector<std::string> out;
  for (const PatternMatch& match : findAll(pattern, unicode)) {
    out.push_back(toUtf8(match.group(unicode, 0)));
  }
  return out;
}

std::size_t prohibitiveCount(std::string_view text) {
  const CompiledPattern compiled = compilePattern(prohibitivePattern);
  if (compiled.pattern == nullptr) {
    return 0;
  }
  return findAll(*compiled.pattern, toUnicode(text)).size();
}

bool isPlain(std::string_view text) {
  for (char32_t c : scalars(text)) {
    const bool katakana = c >= U'ァ' && c <= U'ヶ';
    const bool ascii =
        (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
    if (!katakana && !ascii && c != U'ー' && c != U'・' && c != U' ' && c != U'　') {
      return false;
    }
  }
  return true;
}

bool containsAllowed(std::string_view text, const std::set<std::string>& allowed) {
  return std::any_of(allowed.begin(), allowed.end(), [&](const std::string& word) {
    return text.find(word) != std::string_view::npos;
  });
}

std::optional<std::string> readingVerdict(std::string_view from, std::string_view to,
                                          const std::set<std::string>& allowed,
                                          Strictness strictness) {
  const std::vector<std::string> rf = characters(TidyGuard::kanaReading(from));
  const std::vector<std::string> rt = characters(TidyGuard::kanaReading(to));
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
  if (allowed.contains(std::string(to)) && lengthGap <= 2) {
    return std::nullopt;
  }
  const std::size_t distance = editDistance(rf, rt);
  switch (strictness) {
  case Strictness::sameReading:
    return "sound";
  case Strictness::near:
    if (distance < 2 && std::max(rf.size(), rt.size()) >= 3) {
      return std::nullopt;
    }
    return "sound";
  case Strictness::loose: {
    if (distance > 3 || lengthGap > 3) {
      return "sound";
    }
    const auto [prefix, suffix] = commonEnds(rf, rt);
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
  static const Pattern pattern = builtInPattern(
      u"[〇一二三四五六七八九十百千万億兆]+(?=時|分|秒|日|月|年|円|人|個|本|枚|回|台|件|歳|才|"
      u"階|番|号|週|割|倍|度|キロ|メートル|グラム|パーセント|%|％)",
      "TesselCore/VoiceFix");
  return pattern;
}

std::string stripPunctuation(std::string_view text) {
  std::string out;
  for (const std::string& character : characters(text)) {
    if (!isOneOf(character, punctuation)) {
      out += character;
    }
  }
  return out;
}

std::string numeralRuns(std::string_view text) {
  const std::vector<std::string> all = characters(text);
  if (std::all_of(all.begin(), all.end(), [](const std::string& c) { return isNumeral(c); })) {
    return std::string(text);
  }
  std::string out;
  std::string run;
  std::size_t runLength = 0;
  for (std::size_t i = 0; i <= all.size(); ++i) {
    const std::string character = i < all.size() ? all[i] : "_";
    if (i < all.size() && isNumeral(character)) {
      run += character;
      ++runLength;
      continue;
    }
    if (runLength >= 2 || (runLength == 1 && isOneOf(character, counterCharacters))) {
      out += run;
    }
    run.clear();
    runLength = 0;
  }
  return out;
}

std::size_t negationCount(std::string_view text) {
  std::size_t count = 0;
  for (std::string_view form : negationForms) {
    count += AnswerText::occurrences(text, form);
  }
  return count;
}

bool isKanaTail(std::string_view from, std::string_view to) {
  const std::vector<std::string> f = characters(stripPunctuation(from));
  const std::vector<std::string> t = characters(stripPunctuation(to));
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
  for (std::string_view filler : fillerWords) {
    if (!f.starts_with(filler)) {
      continue;
    }
    if (t.starts_with(filler)) {
      return false;
    }
    const std::string_view rest = std::string_view(f).substr(filler.size());
    return !rest.empty() && t.ends_with(rest);
  }
  return false;
}

std::string latinLetters(std::string_view text) {
  std::string out;
  for (char32_t c : scalars(text)) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xFF21 && c <= 0xFF5A)) {
      out += fromScalar(c);
    }
  }
  return out;
}

bool hasASCIILetter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

std::optional<std::string> reject(const Edit& edit, std::string_view heard,
                                  const std::set<std::string>& allowed, Strictness strictness) {
  const std::string_view f = edit.from;
  const std::string_view t = edit.to;
  if (f.empty() || t.empty()) {
    return "empty";
  }
  if (f == t) {
    return "same";
  }
  if (graphemeCount(f) > maxSpan || graphemeCount(t) > maxTo) {
    return "long";
  }
  const std::size_t found = AnswerText::occurrences(heard, f);
  if (found == 0) {
    return "missing";
  }
  if (found > 1) {
    return "ambiguous";
  }
  if (stripPunctuation(f) == stripPunctuation(t)) {
    return "punct";
  }
  if (TidyGuard::digitRuns(f) != TidyGuard::digitRuns(t)) {
    return "digit";
  }
  if (patternMatches(*kanjiNumeralCounterPattern(), f) !=
      patternMatches(*kanjiNumeralCounterPattern(), t)) {
    return "digit";
  }
  if (numeralRuns(f) != numeralRuns(t)) {
    return "digit";
  }
  if (negationCount(f) != negationCount(t) ||
      keptOf(f, negationKanji, false) != keptOf(t, negationKanji, false) ||
      prohibitiveCount(f) != prohibitiveCount(t)) {
    return "negation";
  }
  if (keptOf(f, dateKanji, true) != keptOf(t, dateKanji, true)) {
    return "date";
  }
  const std::size_t at = heard.find(f);
  const std::string_view before =
      at == 0 ? std::string_view{} : lastGraphemes(heard.substr(0, at), 1);
  const std::string_view after = firstGraphemes(heard.substr(at + f.size()), 1);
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
  if (!lettersF.empty() && !lettersT.empty() && lettersF != lettersT &&
      !containsAllowed(t, allowed)) {
    return "letter";
  }
  return readingVerdict(f, t, allowed, strictness);
}

} // namespace tessel::VoiceFix
