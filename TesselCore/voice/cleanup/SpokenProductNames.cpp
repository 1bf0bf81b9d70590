#include "TesselCore/voice/cleanup/SpokenProductNames.h"

#include <algorithm>
#include <array>
#include <string>

#include "TesselCore/base/Log.h"

namespace tessel::SpokenProductNames {

namespace {

constexpr std::string_view ruleSet = "SpokenProductNames";

// English number words as the recogniser writes them in katakana, with their values.
struct NumberWord {
  std::u16string_view alternation;
  int value;
};

constexpr std::array<NumberWord, 11> numberWords{{
    {u"サーティーン|サーティン|サーティー", 13},
    {u"フォーティーン|フォーティン|フォーティー", 14},
    {u"フィフティーン|フィフティン|フィフティー", 15},
    {u"シックスティーン|シックスティン|シックスティー", 16},
    {u"セブンティーン|セブンティン|セブンティー", 17},
    {u"エイティーン|エイティン|エイティー|エティーン|エティー|エイティ|エティ", 18},
    {u"ナインティーン|ナインティン|ナインティー", 19},
    {u"トゥエンティー|トゥエンティ", 20},
    {u"イレブン", 11},
    {u"トゥエルブ|トゥウェルブ", 12},
    {u"テン", 10},
}};

// Device names, captured as group 1.
constexpr std::u16string_view deviceNames =
    u"iPhone|iPad|アイフォーン|アイフォン|アイパッド|Pixel|ピクセル|Galaxy|ギャラクシー";
std::u16string devices() {
  return u"((?:" + std::u16string(deviceNames) + u"))";
}
// The spoken iPhone.
constexpr std::u16string_view iPhoneNames = u"アイフォーン|アイフォン";
// Model suffixes, and the characters they begin with.
constexpr std::u16string_view suffixes =
    u"(?:Pro|プロ|Max|マックス|Plus|プラス|mini|ミニ|Ultra|ウルトラ|Air|エアー?)";
constexpr std::u16string_view suffixStarts = u"[PプMマmミUウAエ]";
// The spaces the patterns allow between words (a set pattern skips a bare space).
constexpr std::u16string_view spaceSet = u"[\\u0020\u3000]";
// Every number word holds one of these characters (テ of ティ and テン, ブ of イレブン and
// トゥエルブ): a need of every number-word rule, so that a text without them skips those rules
// at once.
constexpr std::u16string_view numberWordMarks = u"[テブ]";

PatternRule rule(std::u16string_view pattern, std::u16string_view replacement,
                 std::shared_ptr<const MatchSites> sites,
                 DefinedAt where = {__builtin_FILE(), __builtin_LINE()}) {
  return {builtInPattern(pattern, ruleSet, where),
          icu::UnicodeString(replacement.data(), static_cast<std::int32_t>(replacement.size())),
          std::move(sites)};
}

// Sites of a pattern that begins, right after a character of `behind` (its look-behind), with
// optional spaces and then a character of `first`.
std::shared_ptr<const MatchSites> spaced(std::u16string_view behind, std::u16string_view first,
                                         std::initializer_list<std::u16string_view> needs) {
  const icu::UnicodeSet spaces = builtInSet(spaceSet, ruleSet);
  const icu::UnicodeSet firsts = builtInSet(first, ruleSet);
  std::vector<icu::UnicodeSet> needSets{firsts};
  for (auto& need : builtInSets(needs, ruleSet)) {
    needSets.push_back(std::move(need));
  }
  return matchSites({.starts = icu::UnicodeSet(spaces).addAll(firsts),
                     .lead = spaces,
                     .anchor = firsts,
                     .behind = builtInSet(behind, ruleSet),
                     .needs = std::move(needSets)});
}

// The words of an alternation "a|b|c".
std::vector<icu::UnicodeString> alternatives(std::u16string_view alternation) {
  std::vector<icu::UnicodeString> words;
  std::size_t start = 0;
  while (start <= alternation.size()) {
    const std::size_t bar = std::min(alternation.find(u'|', start), alternation.size());
    const std::u16string_view word = alternation.substr(start, bar - start);
    words.emplace_back(word.data(), static_cast<std::int32_t>(word.size()));
    start = bar + 1;
  }
  return words;
}

// The set of the number-word marks, every number word holding one of them.
icu::UnicodeSet numberWordMarkSet() {
  icu::UnicodeSet marks = builtInSet(numberWordMarks, ruleSet);
  for (const auto& word : numberWords) {
    for (const auto& each : alternatives(word.alternation)) {
      if (marks.span(each, 0, USET_SPAN_NOT_CONTAINED) >= each.length()) {
        logFatal("voice.cleanup",
                 "Number word without a mark character in SpokenProductNames: " + toUtf8(each));
      }
    }
  }
  return marks;
}

std::vector<PatternRule> buildRules() {
  const std::vector<icu::UnicodeString> deviceWords = alternatives(deviceNames);
  const icu::UnicodeSet marks = numberWordMarkSet();
  std::vector<PatternRule> list;
  list.push_back(rule(iPhoneNames, u"iPhone", matchSites({.words = alternatives(iPhoneNames)})));
  list.push_back(rule(u"アイパッド", u"iPad", matchSites({.words = {u"アイパッド"}})));
  for (const auto& word : numberWords) {
    const std::u16string number = [&] {
      const std::string digits = std::to_string(word.value);
      return std::u16string(digits.begin(), digits.end());
    }();
    const std::u16string alternation(word.alternation);
    const std::vector<icu::UnicodeString> words = alternatives(word.alternation);
    // A device name then the word: begins with the device and holds the word.
    list.push_back(
        rule(devices() + uR"([ \u3000]*(?:)" + alternation + u")(?![ァ-ヴー])", u"$1 " + number,
             matchSites({.words = deviceWords, .needs = {firstCharacters(words), marks}})));
    // The word before a model suffix: begins with the word, and the suffix follows.
    list.push_back(
        rule(uR"((?<![ァ-ヴー])(?:)" + alternation + uR"()[ \u3000]*(?=)" +
                 std::u16string(suffixes) + u")",
             number + u" ",
             matchSites({.words = words, .needs = {builtInSet(suffixStarts, ruleSet), marks}})));
  }
  list.push_back(rule(uR"((?<=[0-9])[ \u3000]*(?:Pro|プロ)[oO]?[ \u3000]*(?:Max|マックス))",
                      u" Pro Max", spaced(u"[0-9]", u"[Pプ]", {u"[0-9]", u"[Mマ]"})));
  list.push_back(rule(uR"((?<=[0-9])[ \u3000]*(?:プロ|Pro)(?![ァ-ヴー]))", u" Pro",
                      spaced(u"[0-9]", u"[Pプ]", {u"[0-9]"})));
  list.push_back(rule(uR"((?<=[0-9])[ \u3000]*(?:プラス|Plus)(?![ァ-ヴー]))", u" Plus",
                      spaced(u"[0-9]", u"[Pプ]", {u"[0-9]"})));
  list.push_back(rule(uR"((?<=[0-9])[ \u3000]*(?:ミニ|mini)(?![ァ-ヴー]))", u" mini",
                      spaced(u"[0-9]", u"[ミm]", {u"[0-9]"})));
  list.push_back(rule(uR"((?<=[0-9])[ \u3000]*(?:ウルトラ|Ultra)(?![ァ-ヴー]))", u" Ultra",
                      spaced(u"[0-9]", u"[ウU]", {u"[0-9]"})));
  list.push_back(
      rule(uR"((?<=Pro)[ \u3000]*(?:マックス))", u" Max", spaced(u"[o]", u"[マ]", {u"[o]"})));
  list.push_back(
      rule(devices() + u"(?=[0-9])", u"$1 ",
           matchSites({.words = deviceWords, .needs = {builtInSet(u"[0-9]", ruleSet)}})));
  return list;
}

// The sites of every rule.
const SiteTable& siteTable() {
  static const SiteTable table = [] {
    std::vector<std::shared_ptr<const MatchSites>> members;
    for (const auto& each : rules()) {
      members.push_back(each.sites);
    }
    return SiteTable(std::move(members), ruleSet);
  }();
  return table;
}

} // namespace

const std::vector<PatternRule>& rules() {
  static const std::vector<PatternRule> list = buildRules();
  return list;
}

void apply(icu::UnicodeString& text) {
  ScannedText scanned(siteTable(), std::move(text));
  for (const auto& each : rules()) {
    replaceAll(each, scanned);
  }
  text = scanned.take();
}

const SitedRules& sitedRules() {
  static const SitedRules sited = [] {
    SitedRules list{ruleSet, &siteTable(), {}};
    for (const auto& each : rules()) {
      list.rules.push_back({"rule " + std::to_string(list.rules.size()), each.pattern, each.sites,
                            nullptr, each.replacement});
    }
    return list;
  }();
  return sited;
}

std::string fix(std::string_view text) {
  icu::UnicodeString unicode = toUnicode(text);
  apply(unicode);
  return toUtf8(unicode);
}

} // namespace tessel::SpokenProductNames
