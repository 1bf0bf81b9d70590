#include "TesselCore/voice/cleanup/FillerStrip.h"

#include <array>
#include <vector>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/voice/cleanup/ForeignBrands.h"
#include "TesselCore/voice/cleanup/PatternCompiler.h"
#include "TesselCore/voice/cleanup/SiteCheck.h"
#include "TesselCore/voice/cleanup/SpokenProductNames.h"

namespace tessel::FillerStrip {

namespace {

constexpr std::string_view ruleSet = "FillerStrip";

// A removal rule and where its matches can lie.
struct NamedRule {
  std::string_view name;
  Pattern pattern;
  std::shared_ptr<const MatchSites> sites;
};

Pattern compiled(std::u16string_view pattern,
                 DefinedAt where = {__builtin_FILE(), __builtin_LINE()}) {
  return builtInPattern(pattern, ruleSet, where);
}

std::shared_ptr<const MatchSites> sites(std::u16string_view starts,
                                        std::initializer_list<std::u16string_view> needs = {}) {
  return builtInSites(starts, needs, ruleSet);
}

constexpr std::u16string_view digits = u"[0-9０-９]";

// Sites of a rule whose matches begin with characters of `lead` and reach a character of
// `anchor` (see MatchSites). Set patterns skip bare white space, so a space is escaped.
MatchSites leadMatchSites(std::u16string_view starts, std::u16string_view lead,
                          std::u16string_view anchor,
                          std::initializer_list<std::u16string_view> needs) {
  return {.starts = builtInSet(starts, ruleSet),
          .lead = builtInSet(lead, ruleSet),
          .anchor = builtInSet(anchor, ruleSet),
          .needs = builtInSets(needs, ruleSet)};
}

std::shared_ptr<const MatchSites> leadSites(std::u16string_view starts, std::u16string_view lead,
                                            std::u16string_view anchor,
                                            std::initializer_list<std::u16string_view> needs) {
  return matchSites(leadMatchSites(starts, lead, anchor, needs));
}

// The same for a rule that begins at the start of the text or after the end of a sentence or
// clause (its look-behind), with spaces before its first word.
std::shared_ptr<const MatchSites>
clauseStartSites(std::u16string_view starts, std::u16string_view anchor,
                 std::initializer_list<std::u16string_view> needs) {
  MatchSites sites = leadMatchSites(starts, u"[\\u0020\\u3000]", anchor, needs);
  sites.behind = builtInSet(u"[。！？!?\\n、,]", ruleSet);
  sites.orTextStart = true;
  return matchSites(std::move(sites));
}

const std::vector<NamedRule>& fillerRules() {
  static const std::vector<NamedRule> rules{
      // A clipped 「えと、」 or 「あの、その、」 at the start of a sentence or clause.
      {"atStart2",
       compiled(
           uR"((?:^|(?<=[。！？!?\n、,]))[ \u3000]*(?:えと[、,][ \u3000]*|あの[、,][ \u3000]*その[、,][ \u3000]*))"),
       clauseStartSites(u"[\\u0020\\u3000えあ]", u"[えあ]", {u"[、,]", u"[との]"})},
      // A drawn-out 「あのー」, a bare 「あの」 before punctuation, a drawn-out 「えー」 not
      // followed by 「と」, 「ええと」, and 「あ」 before 「えっと」, at a sentence or clause
      // start.
      {"atStart",
       compiled(
           uR"((?:^|(?<=[。！？!?\n、,]))[ \u3000]*(?:あの[ーｰ〜~]+|あの(?=[、,。])|え[ーｰ〜~]+(?!っ?と)|ええと|あ[ーｰ〜~]*[、,]?(?=え[ーｰ〜~]*っ?と))[ーｰ〜~]*[、,。 \u3000]*)"),
       clauseStartSites(u"[\\u0020\\u3000あえ]", u"[あえ]", {u"[あえ]"})},
      // 「えっと」, 「えーと」, 「えーっと」 anywhere.
      {"anywhere", compiled(uR"((?:えっと|え[ーｰ〜~]+っ?と)[ーｰ〜~]*[、,。 \u3000]*)"),
       sites(u"[え]", {u"[と]"})},
      // 「うんとね」 not followed by hiragana, or a bare 「うんと」 before punctuation or at the
      // end.
      {"unto", compiled(uR"(うんと(?:[ねさ][ーｰ〜~]*(?![ぁ-ゖ])|(?=[、,。]|$))[、, \u3000]*)"),
       sites(u"[う]", {u"[ん]"})},
  };
  return rules;
}

// The quantities whose spoken correction the restatement rules recognise, each with the
// characters its values begin with and a character every value holds.
// The characters of a value, then of the particle and separators after it (the restatement
// patterns run through these up to the correction word).
struct Unit {
  std::u16string_view pattern;
  std::u16string_view starts;
  std::u16string_view mark;
  std::u16string_view lead;
};
constexpr std::array<Unit, 4> units{{
    {uR"((?<![0-9０-９])[0-9０-９]{1,2}時(?:半|[0-9０-９]{1,2}分)?)", digits, u"[時]",
     u"[0-9０-９時半分にでからまのはがをも、,。\\u0020\\u3000]"},
    {uR"((?<![0-9０-９])(?:[0-9０-９]{1,2}月)?[0-9０-９]{1,2}日)", digits, u"[日]",
     u"[0-9０-９月日にでからまのはがをも、,。\\u0020\\u3000]"},
    {uR"((?<![0-9０-９月])[月火水木金土日]曜日?)", u"[月火水木金土日]", u"[曜]",
     u"[月火水木金土日曜にでからまのはがをも、,。\\u0020\\u3000]"},
    {uR"((?<![0-9０-９])[0-9０-９][0-9０-９,，.万千百]*円)", digits, u"[円]",
     u"[0-9０-９,，.万千百円にでからまのはがをも、,。\\u0020\\u3000]"},
}};
constexpr std::u16string_view particle = u"(?:に|で|から|まで|の|は|が|を|も)?";
constexpr std::u16string_view separators = uR"([、,。 \u3000]*)";
constexpr std::u16string_view correction =
    uR"((?:あっ?[、,]?\s*(?:違う|ちがう|ごめん)?|あー|違う|ちがう|いや|ごめん))";
// The characters the correction words begin with.
constexpr std::u16string_view correctionStarts = u"[あ違ちいご]";

const std::vector<NamedRule>& restatementRules() {
  static const std::vector<NamedRule> rules = [] {
    static constexpr std::array<std::string_view, 4> names{"restate0", "restate1", "restate2",
                                                           "restate3"};
    std::vector<NamedRule> list;
    for (std::size_t k = 0; k < units.size(); ++k) {
      const std::u16string unit(units[k].pattern);
      list.push_back(
          {names[k],
           compiled(u"(?:" + unit + u")" + std::u16string(particle) + std::u16string(separators) +
                    std::u16string(correction) + std::u16string(separators) + u"(?=" + unit + u")"),
           leadSites(units[k].starts, units[k].lead, correctionStarts,
                     {units[k].mark, correctionStarts})});
    }
    // A count with a correction before another number.
    list.push_back(
        {"restate4",
         compiled(
             uR"((?<![0-9０-９])[0-9０-９]+(?:ページ目?|個|人|回|本|枚|件|分|秒|歳|番|階|章|行|号|台|点|%|％|パーセント|年|か月|ヶ月|週|日目|位)?(?:に|で|から|まで|の|は|が|を|も)?[、,。 \u3000]*(?:あ[、,]?\s*)?(?:違う|ちがう|いや|ごめん)[、,。 \u3000]*(?=[0-9０-９]))"),
         leadSites(digits,
                   u"[0-9０-９ページ目個人回本枚件分秒歳番階章行号台点%％パセント年か月ヶ週日位"
                   u"にでからまのはがをも、,。あ[:White_Space:]]",
                   u"[違ちいご]", {u"[違ちいご]"})});
    // A short number before a day with a hesitation or correction between.
    list.push_back(
        {"restate5",
         compiled(
             uR"((?<![0-9０-９])[0-9０-９]{1,2}[、,。 \u3000]*(?:えっと|えと|え|あ|違う|ちがう|いや|ごめん|じゃない(?:と|や)?)[、,。 \u3000]*(?=[0-9０-９]{1,2}日))"),
         leadSites(digits, u"[0-9０-９、,。\\u0020\\u3000]", u"[えあ違ちいごじ]", {u"[日]"})});
    // A day said twice with 「かな」 between.
    list.push_back(
        {"restate6",
         compiled(uR"((?<![0-9０-９])([0-9０-９]{1,2}日)(?:かな[あー]?)[、,。 \u3000]*(?=\1))"),
         leadSites(digits, u"[0-9０-９日]", u"[か]", {u"[日]"})});
    return list;
  }();
  return rules;
}

const NamedRule& numberRestart() {
  static const NamedRule rule{
      "numberRestart", compiled(uR"((?<![0-9０-９])([0-9０-９]+)[ \u3000]+(?=\1[0-9０-９]))"),
      leadSites(digits, digits, u"[\\u0020\\u3000]", {})};
  return rule;
}

struct MixedNumberPatterns {
  Pattern tens;          // kanji tens and a digit: 二十5
  Pattern tensBeforeTwo; // kanji tens before a two-digit number, which carries the tens itself
  std::shared_ptr<const MatchSites> tensSites;
  std::shared_ptr<const MatchSites> tensBeforeTwoSites;
};

const MixedNumberPatterns& mixedNumberPatterns() {
  static const MixedNumberPatterns patterns{
      compiled(
          uR"((?<![一二三四五六七八九十百千万0-9０-９])([二三四五六七八九]?)十[ \u3000]*([1-9１-９])(?![0-9０-９]))"),
      compiled(
          uR"((?<![一二三四五六七八九十百千万0-9０-９])[二三四五六七八九]?十[ \u3000]*(?=[0-9０-９]{2}))"),
      sites(u"[二三四五六七八九十]", {u"[十]", u"[1-9１-９]"}),
      sites(u"[二三四五六七八九十]", {u"[十]", digits}),
  };
  return patterns;
}

const std::vector<PatternRule>& soundAlikeRules() {
  static const std::vector<PatternRule> rules{
      {compiled(u"厚木(?=で(?:行|い|出|過ご|寝|来|き|く|着|お)|を着|して|をして|しない|した)"),
       u"厚着", sites(u"[厚]", {u"[木]"})},
  };
  return rules;
}

// The tens digit of a kanji numeral, or 1 when the group is empty or not a tens kanji.
int tensValue(const icu::UnicodeString& group) {
  static constexpr std::u16string_view tensKanji = u"二三四五六七八九";
  if (group.isEmpty()) {
    return 1;
  }
  const auto found = tensKanji.find(group.charAt(0));
  return found == std::u16string_view::npos ? 1 : static_cast<int>(found) + 2;
}

int digitValue(char16_t unit) {
  if (isAsciiDigit(unit)) {
    return unit - u'0';
  }
  if (unit >= u'０' && unit <= u'９') {
    return unit - u'０';
  }
  return 0;
}

void repairMixedNumbers(ScannedText& text) {
  const auto& patterns = mixedNumberPatterns();
  const auto matches = findAll(*patterns.tens, text, *patterns.tensSites);
  if (!matches.empty()) {
    text.replace(matches, [&](const PatternMatch& match, icu::UnicodeString& out) {
      const icu::UnicodeString digit = match.group(text.text(), 2);
      const int value = 10 * tensValue(match.group(text.text(), 1)) +
                        (digit.isEmpty() ? 0 : digitValue(digit[0]));
      out.append(icu::UnicodeString::fromUTF8(std::to_string(value)));
    });
  }
  replaceAll(*patterns.tensBeforeTwo, text, {}, *patterns.tensBeforeTwoSites);
}

// The sites of the removal rules and the mixed-number repair.
const SiteTable& siteTable() {
  static const SiteTable table = [] {
    std::vector<std::shared_ptr<const MatchSites>> members;
    for (const auto& rule : fillerRules()) {
      members.push_back(rule.sites);
    }
    for (const auto& rule : restatementRules()) {
      members.push_back(rule.sites);
    }
    members.push_back(numberRestart().sites);
    members.push_back(mixedNumberPatterns().tensSites);
    members.push_back(mixedNumberPatterns().tensBeforeTwoSites);
    return SiteTable(std::move(members), ruleSet);
  }();
  return table;
}

bool isTrimmedEmpty(const icu::UnicodeString& text) {
  for (std::int32_t index = 0; index < text.length();) {
    const UChar32 scalar = text.char32At(index);
    if (!isWhitespaceOrNewline(static_cast<char32_t>(scalar))) {
      return false;
    }
    index += U16_LENGTH(scalar);
  }
  return true;
}

} // namespace

std::string strip(std::string_view transcript) {
  return strip(transcript, {});
}

std::string strip(std::string_view transcript, const std::set<std::string, std::less<>>& skip) {
  const auto runs = [&](std::string_view step) { return !skip.contains(step); };
  ScannedText scanned(siteTable(), toUnicode(transcript));
  if (runs("mixedNumbers")) {
    repairMixedNumbers(scanned);
  }
  const auto remove = [&](const NamedRule& rule) {
    if (runs(rule.name)) {
      replaceAll(*rule.pattern, scanned, {}, *rule.sites);
    }
  };
  for (const auto& rule : fillerRules()) {
    remove(rule);
  }
  for (const auto& rule : restatementRules()) {
    remove(rule);
  }
  remove(numberRestart());
  if (runs("mixedNumbers")) {
    repairMixedNumbers(scanned);
  }
  icu::UnicodeString text = scanned.take();
  if (runs("productNames")) {
    SpokenProductNames::apply(text);
  }
  if (runs("brands")) {
    ForeignBrands::apply(text);
  }
  if (runs("soundAlikes")) {
    for (const auto& rule : soundAlikeRules()) {
      replaceAll(rule, text);
    }
  }
  if (isTrimmedEmpty(text)) {
    return std::string(transcript);
  }
  return toUtf8(text);
}

const SitedRules& sitedRules() {
  static const SitedRules rules = [] {
    SitedRules list{ruleSet, &siteTable(), {}};
    const auto add = [&](std::string_view name, const Pattern& pattern,
                         const std::shared_ptr<const MatchSites>& sites,
                         const icu::UnicodeString& replacement = {}) {
      list.rules.push_back({std::string(name), pattern, sites, nullptr, replacement});
    };
    const auto& mixed = mixedNumberPatterns();
    add("mixedNumbers.tens", mixed.tens, mixed.tensSites, u"$1$2");
    add("mixedNumbers.tensBeforeTwo", mixed.tensBeforeTwo, mixed.tensBeforeTwoSites);
    for (const auto& rule : fillerRules()) {
      add(rule.name, rule.pattern, rule.sites);
    }
    for (const auto& rule : restatementRules()) {
      add(rule.name, rule.pattern, rule.sites);
    }
    add(numberRestart().name, numberRestart().pattern, numberRestart().sites);
    for (const auto& rule : soundAlikeRules()) {
      add("soundAlikes", rule.pattern, rule.sites, rule.replacement);
    }
    return list;
  }();
  return rules;
}

std::string settleSoundAlikes(std::string_view text) {
  icu::UnicodeString unicode = toUnicode(text);
  for (const auto& rule : soundAlikeRules()) {
    replaceAll(rule, unicode);
  }
  return toUtf8(unicode);
}

} // namespace tessel::FillerStrip
