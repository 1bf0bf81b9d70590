/*
 * Rewrites spoken model names by running an ordered list of regular-expression replacements over
 * the text. The list and the table of its match sites are function-local statics built on first
 * use, the table from the list, so references and pointers to them hold for the rest of the run. A
 * call to fix converts to ICU's string, lets each rule work on what the earlier ones left, and
 * converts back. Order matters: number words become digits before the suffix rules, which look
 * behind for a digit.
 */
#include "TesselCore/voice/cleanup/SpokenProductNames.h"

#include <algorithm>
#include <array>
#include <string>

#include "TesselCore/voice/cleanup/PatternSites.h"

namespace tessel::SpokenProductNames {

namespace {

constexpr std::string_view ruleSet = "SpokenProductNames";

// English number words as the recogniser writes them in katakana, with their values.
struct NumberWord {
  std::u16string_view alternation;
  int value;
};

// Spellings without the final ン count as the teen too, so アイフォンサーティー becomes iPhone 13.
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
// The outer group must stay the first capture of a pattern, since the replacements write the
// device back as $1.
std::u16string devices() {
  return u"((?:" + std::u16string(deviceNames) + u"))";
}
// The spoken iPhone.
constexpr std::u16string_view iPhoneNames = u"アイフォーン|アイフォン";
// Model suffixes.
constexpr std::u16string_view suffixes =
    u"(?:Pro|プロ|Max|マックス|Plus|プラス|mini|ミニ|Ultra|ウルトラ|Air|エアー?)";

// A rule searched where the sites read off its pattern allow.
PatternRule rule(std::u16string_view pattern, std::u16string_view replacement,
                 DefinedAt where = {__builtin_FILE(), __builtin_LINE()}) {
  // The default of `where` is evaluated at the call, so it names the line that defines the rule.
  const Pattern compiled = builtInPattern(pattern, ruleSet, where);
  return {compiled,
          icu::UnicodeString(replacement.data(), static_cast<std::int32_t>(replacement.size())),
          sitesOf(*compiled)};
}

std::vector<PatternRule> buildRules() {
  std::vector<PatternRule> list;
  list.push_back(rule(iPhoneNames, u"iPhone"));
  list.push_back(rule(u"アイパッド", u"iPad"));
  // The look-around for katakana keeps longer words whole, as テンキー after a device. In
  // iPhoneサーティーンプロ the first rule fails on the プ that follows, and the second writes iPhone13 プロ.
  for (const auto& word : numberWords) {
    const std::u16string number = [&] {
      const std::string digits = std::to_string(word.value);
      return std::u16string(digits.begin(), digits.end());
    }();
    const std::u16string alternation(word.alternation);
    // A device name then the word.
    list.push_back(
        rule(devices() + uR"([ \u3000]*(?:)" + alternation + u")(?![ァ-ヴー])", u"$1 " + number));
    // The word before a model suffix.
    list.push_back(rule(uR"((?<![ァ-ヴー])(?:)" + alternation + uR"()[ \u3000]*(?=)" +
                            std::u16string(suffixes) + u")",
                        number + u" "));
  }
  // The プロ rule below refuses a プロ with katakana after it, so 15プロマックス needs this joint rule. A
  // doubled o is absorbed: 15 Proo Max becomes 15 Pro Max.
  list.push_back(
      rule(uR"((?<=[0-9])[ \u3000]*(?:Pro|プロ)[oO]?[ \u3000]*(?:Max|マックス))", u" Pro Max"));
  list.push_back(rule(uR"((?<=[0-9])[ \u3000]*(?:プロ|Pro)(?![ァ-ヴー]))", u" Pro"));
  list.push_back(rule(uR"((?<=[0-9])[ \u3000]*(?:プラス|Plus)(?![ァ-ヴー]))", u" Plus"));
  list.push_back(rule(uR"((?<=[0-9])[ \u3000]*(?:ミニ|mini)(?![ァ-ヴー]))", u" mini"));
  list.push_back(rule(uR"((?<=[0-9])[ \u3000]*(?:ウルトラ|Ultra)(?![ァ-ヴー]))", u" Ultra"));
  // Needs no digit, only a Latin Pro before it.
  list.push_back(rule(uR"((?<=Pro)[ \u3000]*(?:マックス))", u" Max"));
  // Must follow the number words, whose suffix rule can leave iPhone13 without a space.
  list.push_back(rule(devices() + u"(?=[0-9])", u"$1 "));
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
  // The text is moved out here and is whole again only after take.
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
      // The size is read before the push, so names count from rule 0.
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
