#include "TesselCore/voice/cleanup/FillerStrip.h"

#include <array>
#include <vector>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/voice/cleanup/ForeignBrands.h"
#include "TesselCore/voice/cleanup/PatternCompiler.h"
#include "TesselCore/voice/cleanup/PatternSites.h"
#include "TesselCore/voice/cleanup/SiteCheck.h"
#include "TesselCore/voice/cleanup/SpokenProductNames.h"

namespace tessel::FillerStrip {

namespace {

constexpr std::string_view ruleSet = "FillerStrip";

// A rule with its step name, searched where the sites read off its pattern allow.
struct NamedRule {
  std::string_view name;
  PatternRule rule;
};

NamedRule rule(std::string_view name, std::u16string_view pattern,
               std::u16string_view replacement = {},
               DefinedAt where = {__builtin_FILE(), __builtin_LINE()}) {
  const Pattern compiled = builtInPattern(pattern, ruleSet, where);
  return {name,
          {compiled,
           icu::UnicodeString(replacement.data(), static_cast<std::int32_t>(replacement.size())),
           sitesOf(*compiled)}};
}

const std::vector<NamedRule>& fillerRules() {
  static const std::vector<NamedRule> rules{
      // A clipped 「えと、」 or 「あの、その、」 at the start of a sentence or clause.
      rule(
          "atStart2",
          uR"((?:^|(?<=[。！？!?\n、,]))[ \u3000]*(?:えと[、,][ \u3000]*|あの[、,][ \u3000]*その[、,][ \u3000]*))"),
      // A drawn-out 「あのー」, a bare 「あの」 before punctuation, a drawn-out 「えー」 not
      // followed by 「と」, 「ええと」, and 「あ」 before 「えっと」, at a sentence or clause
      // start.
      rule(
          "atStart",
          uR"((?:^|(?<=[。！？!?\n、,]))[ \u3000]*(?:あの[ーｰ〜~]+|あの(?=[、,。])|え[ーｰ〜~]+(?!っ?と)|ええと|あ[ーｰ〜~]*[、,]?(?=え[ーｰ〜~]*っ?と))[ーｰ〜~]*[、,。 \u3000]*)"),
      // 「えっと」, 「えーと」, 「えーっと」 anywhere.
      rule("anywhere", uR"((?:えっと|え[ーｰ〜~]+っ?と)[ーｰ〜~]*[、,。 \u3000]*)"),
      // 「うんとね」 not followed by hiragana, or a bare 「うんと」 before punctuation or at the
      // end.
      rule("unto", uR"(うんと(?:[ねさ][ーｰ〜~]*(?![ぁ-ゖ])|(?=[、,。]|$))[、, \u3000]*)"),
  };
  return rules;
}

// The quantities whose spoken correction the restatement rules recognise: times, days,
// weekdays and amounts.
constexpr std::array<std::u16string_view, 4> units{
    uR"((?<![0-9０-９])[0-9０-９]{1,2}時(?:半|[0-9０-９]{1,2}分)?)",
    uR"((?<![0-9０-９])(?:[0-9０-９]{1,2}月)?[0-9０-９]{1,2}日)",
    uR"((?<![0-9０-９月])[月火水木金土日]曜日?)",
    uR"((?<![0-9０-９])[0-9０-９][0-9０-９,，.万千百]*円)",
};
constexpr std::u16string_view particle = u"(?:に|で|から|まで|の|は|が|を|も)?";
constexpr std::u16string_view separators = uR"([、,。 \u3000]*)";
constexpr std::u16string_view correction =
    uR"((?:あっ?[、,]?\s*(?:違う|ちがう|ごめん)?|あー|違う|ちがう|いや|ごめん))";

const std::vector<NamedRule>& restatementRules() {
  static const std::vector<NamedRule> rules = [] {
    static constexpr std::array<std::string_view, 4> names{"restate0", "restate1", "restate2",
                                                           "restate3"};
    std::vector<NamedRule> list;
    for (std::size_t k = 0; k < units.size(); ++k) {
      // The value, a particle, the correction, and the value restated.
      std::u16string pattern = u"(?:";
      pattern.append(units[k]).append(u")").append(particle).append(separators);
      pattern.append(correction).append(separators).append(u"(?=").append(units[k]).append(u")");
      list.push_back(rule(names[k], pattern));
    }
    // A count with a correction before another number.
    list.push_back(rule(
        "restate4",
        uR"((?<![0-9０-９])[0-9０-９]+(?:ページ目?|個|人|回|本|枚|件|分|秒|歳|番|階|章|行|号|台|点|%|％|パーセント|年|か月|ヶ月|週|日目|位)?(?:に|で|から|まで|の|は|が|を|も)?[、,。 \u3000]*(?:あ[、,]?\s*)?(?:違う|ちがう|いや|ごめん)[、,。 \u3000]*(?=[0-9０-９]))"));
    // A short number before a day with a hesitation or correction between.
    list.push_back(rule(
        "restate5",
        uR"((?<![0-9０-９])[0-9０-９]{1,2}[、,。 \u3000]*(?:えっと|えと|え|あ|違う|ちがう|いや|ごめん|じゃない(?:と|や)?)[、,。 \u3000]*(?=[0-9０-９]{1,2}日))"));
    // A day said twice with 「かな」 between.
    list.push_back(rule(
        "restate6", uR"((?<![0-9０-９])([0-9０-９]{1,2}日)(?:かな[あー]?)[、,。 \u3000]*(?=\1))"));
    return list;
  }();
  return rules;
}

const NamedRule& numberRestart() {
  static const NamedRule restart =
      rule("numberRestart", uR"((?<![0-9０-９])([0-9０-９]+)[ \u3000]+(?=\1[0-9０-９]))");
  return restart;
}

// Kanji tens and a digit (二十5), and kanji tens before a two-digit number, which carries the
// tens itself.
struct MixedNumberRules {
  NamedRule tens;
  NamedRule tensBeforeTwo;
};

const MixedNumberRules& mixedNumberRules() {
  static const MixedNumberRules rules{
      rule(
          "mixedNumbers.tens",
          uR"((?<![一二三四五六七八九十百千万0-9０-９])([二三四五六七八九]?)十[ \u3000]*([1-9１-９])(?![0-9０-９]))"),
      rule(
          "mixedNumbers.tensBeforeTwo",
          uR"((?<![一二三四五六七八九十百千万0-9０-９])[二三四五六七八九]?十[ \u3000]*(?=[0-9０-９]{2}))"),
  };
  return rules;
}

const std::vector<NamedRule>& soundAlikeRules() {
  static const std::vector<NamedRule> rules{
      rule("soundAlikes",
           u"厚木(?=で(?:行|い|出|過ご|寝|来|き|く|着|お)|を着|して|をして|しない|した)", u"厚着"),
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
  const auto& rules = mixedNumberRules();
  const auto matches = findAll(rules.tens.rule, text);
  if (!matches.empty()) {
    text.replace(matches, [&](const PatternMatch& match, icu::UnicodeString& out) {
      const icu::UnicodeString digit = match.group(text.text(), 2);
      const int value = 10 * tensValue(match.group(text.text(), 1)) +
                        (digit.isEmpty() ? 0 : digitValue(digit[0]));
      out.append(icu::UnicodeString::fromUTF8(std::to_string(value)));
    });
  }
  replaceAll(rules.tensBeforeTwo.rule, text);
}

// The rules of the site table, in the order they run.
std::vector<const NamedRule*> tableRules() {
  std::vector<const NamedRule*> list{&mixedNumberRules().tens, &mixedNumberRules().tensBeforeTwo};
  for (const auto& each : fillerRules()) {
    list.push_back(&each);
  }
  for (const auto& each : restatementRules()) {
    list.push_back(&each);
  }
  list.push_back(&numberRestart());
  return list;
}

// The sites of the removal rules and the mixed-number repair.
const SiteTable& siteTable() {
  static const SiteTable table = [] {
    std::vector<std::shared_ptr<const MatchSites>> members;
    for (const NamedRule* each : tableRules()) {
      members.push_back(each->rule.sites);
    }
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
  const auto remove = [&](const NamedRule& each) {
    if (runs(each.name)) {
      replaceAll(each.rule, scanned);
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
    for (const auto& each : soundAlikeRules()) {
      replaceAll(each.rule, text);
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
    std::vector<const NamedRule*> all = tableRules();
    for (const auto& each : soundAlikeRules()) {
      all.push_back(&each);
    }
    for (const NamedRule* each : all) {
      list.rules.push_back({std::string(each->name), each->rule.pattern, each->rule.sites, nullptr,
                            each->rule.replacement});
    }
    // The tens repair writes the number the groups make.
    list.rules.front().replacement = u"$1$2";
    return list;
  }();
  return rules;
}

std::string settleSoundAlikes(std::string_view text) {
  icu::UnicodeString unicode = toUnicode(text);
  for (const auto& each : soundAlikeRules()) {
    replaceAll(each.rule, unicode);
  }
  return toUtf8(unicode);
}

} // namespace tessel::FillerStrip
