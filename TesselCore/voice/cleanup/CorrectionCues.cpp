/*
 * Finds where a Japanese transcript takes something back, and reads off the word that replaces it.
 * correctedWords normalizes numerals, strips repeats and hesitations with the filler rules, then
 * passes the end of each cue to repairedWord. hasCorrectionCue is a separate yes-or-no test on the
 * text as given, with its own phrases and patterns, so a true answer does not promise that
 * correctedWords finds a word.
 */
#include "TesselCore/voice/cleanup/CorrectionCues.h"

#include <algorithm>
#include <array>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/voice/cleanup/NumberTokens.h"

namespace tessel::TidyGuard {

namespace {

// The default for `where` is evaluated at the call, so each rule records its own place in the
// table rather than this helper's.
PatternRule rule(std::u16string_view pattern, std::u16string_view replacement,
                 DefinedAt where = {__builtin_FILE(), __builtin_LINE()}) {
  return {builtInPattern(pattern, patternRuleSet, where),
          icu::UnicodeString(replacement.data(), static_cast<std::int32_t>(replacement.size()))};
}

constexpr std::array<std::string_view, 15> cuePhrases{
    "あ違う",     "あ、違う",   "あごめん", "あ、ごめん", "違う、",
    "違う。",     "違った",     "間違えた", "訂正",       "じゃなくて",
    "ではなくて", "じゃない、", "いや、",   "いや ",      "じゃないや",
};

// The cue tests past the phrase list, P1 to P5.
const std::array<Pattern, 5>& cueTests() {
  static const std::array<Pattern, 5> tests{
      builtInPattern(u"(?:^|[、。 ])(?:あ|いや|違う)[、。 ]?", patternRuleSet),
      builtInPattern(u"じゃなかった[、 　]*[0-9０-９]", patternRuleSet),
      builtInPattern(u"[0-9０-９]じゃないと[、 　]*[0-9０-９]", patternRuleSet),
      builtInPattern(u"[一-龥ァ-ヶー]いや[、 　]?[一-龥ァ-ヶー]", patternRuleSet),
      builtInPattern(u"[0-9A-Za-z０-９]じゃない[、 　]?[0-9A-Za-z０-９]", patternRuleSet),
  };
  return tests;
}

constexpr std::u16string_view wordSeparators = u"、。！？!? 　";

void applyFillerRulesInPlace(icu::UnicodeString& text) {
  for (const auto& each : fillerRules()) {
    replaceAll(each, text);
  }
}

} // namespace

// Rules run in list order, each on what the one before left. A pattern ending in (?=\1) only looks
// at the second copy, which therefore survives the empty replacement: 明日は明日の becomes 明日の.
const std::vector<PatternRule>& fillerRules() {
  static const std::vector<PatternRule> rules{
      // A word of 2 to 6 kana or kanji said twice remains once.
      rule(u"([ぁ-ゖァ-ヶー一-龥]{2,6})[ 　、]?\\1", u"$1"),
      // A single stuttered character at the start or after a separator.
      rule(u"(?:^|(?<=[、。 　]))([ぁ-ゖァ-ヶ一-龥])[ 　]+(?=\\1)", u""),
      // A restart: everything before the repeated word goes.
      rule(u"([ぁ-ゖァ-ヶー一-龥]{2,6})[ぁ-ゖァ-ヶー一-龥]{1,6}?[ 　、]*(?=\\1)", u""),
      // A word restated with 「ですね」.
      rule(u"[一-龥ァ-ヶーA-Za-z0-9]{2,16}ですね[、。 　]*(?:あの[、。 "
           u"　]*)?(?=[一-龥ァ-ヶーA-Za-z])",
           u""),
      // Drawn-out hesitation sounds.
      rule(u"(?:えーっ?と|えっと|ええと|え[ーｰ〜~]+|あの[ーｰ〜~]+|その[ーｰ〜~]+|うー+ん|まあ?["
           u"ーｰ〜~]+|あー+|んー+)[、。 　]*",
           u""),
      // Hesitation phrases.
      rule(u"(?:なんて(?:いう|言う)か|なんというか|なんて(?:いう|言う)んだろう|なんだろう|"
           u"そうだなあ?|そうですね|まあ(?:まあ)?|うんとね?|えとね?)[、。 　]*",
           u""),
      // A lone あ at the start or after a separator.
      rule(u"(?:^|(?<=[、。 　]))あ(?:[、 　]+|(?=[一-龥ァ-ヶ]))", u""),
      // あの, その or ですね used as a pause.
      rule(u"(?:^|(?<=[、。 　]))(?:あの|その|ですね)(?:[、。 　]+|(?=なん|えー|あの|その))", u""),
      // 「ですね」 after a particle in mid-sentence.
      rule(u"(?<=[はがにでもを])ですね(?![。！？!?]|$)[、 　]*", u""),
  };
  return rules;
}

std::string applyFillerRules(std::string_view text) {
  icu::UnicodeString unicode = toUnicode(text);
  applyFillerRulesInPlace(unicode);
  return toUtf8(unicode);
}

// The trailing separators belong to the match, so its end lands on the first character of the
// correction. Neighbouring digits and letters are only looked at: in 3じゃない50 the match ends before
// 50, leaving it for repairedWord.
const Pattern& correctionCuePattern() {
  static const Pattern pattern =
      builtInPattern(u"(?:あ[、 ]?違う|あ[、 ]?ごめん|違う[、。 "
                     u"]|違った|間違えた|訂正|じゃなくて|ではなくて|じゃない[、 "
                     u"]|じゃないや|じゃなかった|(?<=[0-9])じゃないと(?=[、 "
                     u"　]*[0-9])|(?<=[0-9A-Za-z０-９])じゃない(?=[、 "
                     u"　]?[0-9A-Za-z０-９])|(?<=[一-龥ァ-ヶー])いや|いや[、 ])[、。 　]*",
                     patternRuleSet);
  return pattern;
}

bool hasCorrectionCue(std::string_view text) {
  if (std::any_of(cuePhrases.begin(), cuePhrases.end(),
                  [&](std::string_view phrase) { return contains(text, phrase); })) {
    return true;
  }
  const icu::UnicodeString unicode = toUnicode(text);
  const auto& tests = cueTests();
  // The separator after あ is optional in this test, so あした at the start of a text matches too;
  // asking for 違う as well keeps such words from counting.
  if (findsMatch(*tests[0], unicode) && contains(text, "違う")) {
    return true;
  }
  return findsMatch(*tests[1], unicode) || findsMatch(*tests[2], unicode) ||
         findsMatch(*tests[3], unicode) || findsMatch(*tests[4], unicode);
}

std::vector<std::string> correctedWords(std::string_view text) {
  const std::string normalized = normalizedNumerals(text);
  icu::UnicodeString t = toUnicode(normalized);
  applyFillerRulesInPlace(t);
  const std::string stripped = toUtf8(t);
  std::vector<std::string> words;
  for (const auto& match : findAll(*correctionCuePattern(), t)) {
    // match.end() counts UTF-16 units of `t`, so repairedWord must get that same text; in `text`
    // or `normalized` the offset could point elsewhere.
    if (auto word = repairedWord(static_cast<std::size_t>(match.end()), stripped)) {
      words.push_back(std::move(*word));
    }
  }
  return words;
}

std::optional<std::string> repairedWord(std::size_t after, std::string_view text) {
  const icu::UnicodeString unicode = toUnicode(text);
  if (after > static_cast<std::size_t>(unicode.length())) {
    return std::nullopt;
  }
  icu::UnicodeString s;
  // Separators go from the whole remainder, not just its front, so a result can join characters
  // across a pause: 五、六人 gives 五六人.
  for (auto index = static_cast<std::int32_t>(after); index < unicode.length(); ++index) {
    const char16_t unit = unicode.charAt(index);
    if (wordSeparators.find(unit) == std::u16string_view::npos) {
      s.append(unit);
    }
  }
  std::int32_t run = 0;
  bool hasDigit = false;
  while (run < s.length() && (isAsciiLetter(s.charAt(run)) || isAsciiDigit(s.charAt(run)))) {
    hasDigit = hasDigit || isAsciiDigit(s.charAt(run));
    ++run;
  }
  // A code that starts with a letter and holds a digit is returned whole: AB12にする gives AB12. A1
  // is too short.
  if (run >= 3 && isAsciiLetter(s.charAt(0)) && hasDigit) {
    return toUtf8(s.tempSubString(0, run));
  }
  if (s.isEmpty()) {
    return std::nullopt;
  }
  const char16_t first = s.charAt(0);
  // Katakana and Latin openings give no word, so ABC is absent here, while 123円 goes on and gives
  // 123.
  if ((first >= u'ァ' && first <= u'ヶ') || isAsciiLetter(first)) {
    return std::nullopt;
  }
  const std::string rest = toUtf8(s);
  if (graphemeCount(rest) < 2) {
    return std::nullopt;
  }
  return std::string(firstGraphemes(rest, 3));
}

} // namespace tessel::TidyGuard
