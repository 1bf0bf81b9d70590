/*
 * Rewrites katakana brand names in a transcript to their Latin spelling. The text passes through
 * the メタ rule, the context rules, the repair of a half-Latin NVIDIA and last the brand table,
 * sharing one ScannedText on the way. The context rules work on separate sentences and put the
 * rebuilt text back; the others search the whole text by match sites. Patterns, name map and site
 * table are built on first use and then kept. The rules can also be handed out for the check of
 * their sites.
 */
#include "TesselCore/voice/cleanup/ForeignBrands.h"

#include <algorithm>
#include <array>
#include <map>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/SentenceEnds.h"
#include "TesselCore/voice/cleanup/PatternSites.h"

namespace tessel::ForeignBrands {

namespace {

constexpr std::string_view ruleSet = "ForeignBrands";

// The ICU constructor copies the units, so the result does not depend on the view's storage.
icu::UnicodeString unicodeOf(std::u16string_view text) {
  return {text.data(), static_cast<std::int32_t>(text.size())};
}

// A katakana word replaced only in a sentence that also matches its context pattern.
struct ContextRule {
  // The Latin spelling written in place of the form.
  std::u16string_view name;
  std::u16string_view form;
  // Alternatives of which one anywhere in the sentence, before or after the form, is enough.
  std::u16string_view context;
};

// Both words are also ordinary Japanese, for a camera's zoom and a safari trip, so they are not in
// the brand table. ズームで会議 becomes Zoomで会議, while ズームして撮る has no context word and stays. The
// contexts are matched before the table's names are written.
constexpr std::array<ContextRule, 2> contextRules{{
    {u"Zoom", u"ズーム",
     u"会議|ミーティング|打ち合わせ|面談|面接|通話|商談|ウェビナー|オンライン|リンク|URL|招待|参加|"
     u"入室|画面共有|録画|Teams|Meet|Slack"},
    {u"Safari", u"サファリ",
     u"ブラウザ|検索|タブ|ページ|サイト|URL|リンク|ブックマーク|履歴|拡張|iPhone|iPad|Mac|Chrome|"
     u"開"},
}};

// A context rule compiled: its context pattern and the whole-word pattern of its form (built
// once here rather than per sentence).
struct CompiledContextRule {
  // Kept beside the pattern for a plain substring test that comes before the regex searches.
  icu::UnicodeString form;
  Pattern context;
  // Carries no sites, because it searches a single sentence and not the scanned text that the site
  // table covers.
  PatternRule word;
};

const std::vector<CompiledContextRule>& compiledContextRules() {
  static const std::vector<CompiledContextRule> rules = [] {
    std::vector<CompiledContextRule> list;
    for (const auto& rule : contextRules) {
      // The form must not be part of a longer katakana word: ズームレンズ stays because レ follows. A ・
      // blocks the match before the form but not after it.
      const std::u16string word =
          u"(?<![ァ-ヴー・])" + std::u16string(rule.form) + u"(?![ァ-ヴー])";
      list.push_back({unicodeOf(rule.form),
                      builtInPattern(rule.context, ruleSet),
                      {builtInPattern(word, ruleSet), unicodeOf(rule.name)}});
    }
    return list;
  }();
  return rules;
}

// A rule searched where the sites read off its pattern allow.
PatternRule rule(std::u16string_view pattern, std::u16string_view replacement,
                 DefinedAt where = {__builtin_FILE(), __builtin_LINE()}) {
  // The default argument takes the file and line of the caller, and passing them on ties the
  // pattern to the rule's own place rather than to this helper.
  const Pattern compiled = builtInPattern(pattern, ruleSet, where);
  return {compiled, unicodeOf(replacement), sitesOf(*compiled)};
}

// メタ is also a prefix and an adjective, so メタバース, メタな, メタ的 and メタに stay, while メタの株 becomes
// Metaの株.
const PatternRule& metaRule() {
  static const PatternRule meta = rule(u"(?<![ァ-ヴー・])メタ(?![ァ-ヴー]|な|的|に)", u"Meta");
  return meta;
}

// Catches the name when it is heard as a mix of scripts with stray spaces, such as エ N VIDI ア or
// NVIDIア. The pure katakana spellings are in the brand table.
const std::vector<PatternRule>& nvidiaRules() {
  static const std::vector<PatternRule> rules{
      rule(uR"((?:エ[ \u3000]*)?N[ \u3000]?VIDI[ \u3000]?ア)", u"NVIDIA"),
  };
  return rules;
}

// The brand alternation, split by first character, and the map from each form to its Latin
// name.
struct BrandPattern {
  // Finds the forms; it yields the matched text, not the brand it belongs to.
  WordAlternation forms;
  // Keyed by the exact katakana form, so a match can be looked up without another search.
  std::map<icu::UnicodeString, icu::UnicodeString> names;
};

// The bounds make a form match as a whole katakana run: アップルの becomes Appleの, but アップルパイ stays
// because パ follows.
const BrandPattern& brandPattern() {
  static const BrandPattern brands = [] {
    std::vector<icu::UnicodeString> forms;
    for (const auto& form : formList()) {
      forms.push_back(toUnicode(form));
    }
    BrandPattern built{
        WordAlternation(u"(?<![ァ-ヴー・])", std::move(forms), u"(?![ァ-ヴー])", ruleSet), {}};
    for (const auto& brand : table()) {
      for (const auto form : brand.forms) {
        // A form already present keeps its first name, so if two rows shared a spelling the
        // earlier one in the table would win.
        built.names.emplace(toUnicode(form), toUnicode(brand.name));
      }
    }
    return built;
  }();
  return brands;
}

// The sites of every rule that runs over the whole text.
const SiteTable& siteTable() {
  static const SiteTable table = [] {
    // The context rules are absent because they search copies of single sentences. A new rule over
    // the whole text belongs both here and in sitedRules, so that the check of the sites covers
    // it.
    std::vector<std::shared_ptr<const MatchSites>> members{metaRule().sites,
                                                           brandPattern().forms.sites()};
    for (const auto& rule : nvidiaRules()) {
      members.push_back(rule.sites);
    }
    return SiteTable(std::move(members), ruleSet);
  }();
  return table;
}

// Edits the sentence in place. The substring test comes first, so the context pattern is not
// searched in sentences without the form.
void fixSentence(icu::UnicodeString& sentence) {
  for (const auto& rule : compiledContextRules()) {
    if (sentence.indexOf(rule.form) >= 0 && findsMatch(*rule.context, sentence)) {
      replaceAll(rule.word, sentence);
    }
  }
}

void applyContextRules(ScannedText& text) {
  // A sentence holds a form only where the text does.
  const auto& rules = compiledContextRules();
  // Spares texts without either word the splitting and rebuilding below.
  if (std::none_of(rules.begin(), rules.end(),
                   [&](const auto& rule) { return text.text().indexOf(rule.form) >= 0; })) {
    return;
  }
  icu::UnicodeString out;
  std::int32_t start = 0;
  const icu::UnicodeString& whole = text.text();
  const std::int32_t length = whole.length();
  // Runs one step past the last unit so that a final sentence without an end mark is handled too.
  // In ズームで会議。ズームする the mark at index 6 closes units 0 to 6, which become Zoomで会議。, and index 12
  // closes the rest, which has no context word and stays.
  for (std::int32_t index = 0; index <= length; ++index) {
    if (index == length || isSentenceEnd(char32_t{whole.charAt(index)})) {
      // The end mark belongs to the sentence it closes, so the joined pieces lose nothing.
      const std::int32_t end = index == length ? length : index + 1;
      // Nothing is left over at the last step when the text is empty or ends with an end mark.
      if (end > start) {
        icu::UnicodeString sentence(whole, start, end - start);
        fixSentence(sentence);
        out.append(sentence);
      }
      start = end;
    }
  }
  text.assign(std::move(out));
}

// The matches are found before the text changes, and the replacement is then chosen for each match
// from the name map.
void applyBrands(ScannedText& text) {
  const auto& brands = brandPattern();
  const auto matches = findAll(brands.forms, text);
  if (matches.empty()) {
    return;
  }
  text.replace(matches, [&](const PatternMatch& match, icu::UnicodeString& out) {
    const icu::UnicodeString form = match.group(text.text(), 0);
    const auto found = brands.names.find(form);
    // A match missing from the map is written back as it was.
    out.append(found == brands.names.end() ? form : found->second);
  });
}

} // namespace

// A spelling added here reaches both the search pattern and the name map, with no second list to
// keep. A compound name needs its own row, since アップル does not match inside アップルウォッチ. Words that
// are also common Japanese, like メタ, have their own rules above instead.
const std::vector<Brand>& table() {
  static const std::vector<Brand> brands{
      {"Apple", {"アップル"}},
      {"Apple Watch", {"アップルウォッチ", "アップルウオッチ"}},
      {"Apple Pay", {"アップルペイ"}},
      {"Apple Music", {"アップルミュージック"}},
      {"Apple TV", {"アップルティーヴィー", "アップルティービー"}},
      {"Mac", {"マック"}},
      {"MacBook", {"マックブック"}},
      {"MacBook Air", {"マックブックエアー", "マックブックエア"}},
      {"MacBook Pro", {"マックブックプロ"}},
      {"iMac", {"アイマック"}},
      {"macOS", {"マックオーエス"}},
      {"iOS", {"アイオーエス"}},
      {"AirPods", {"エアポッズ", "エアーポッズ"}},
      {"AirPods Pro", {"エアポッズプロ", "エアーポッズプロ"}},
      {"HomePod", {"ホームポッド"}},
      {"Vision Pro", {"ビジョンプロ", "ヴィジョンプロ"}},
      {"Siri", {"シリ"}},
      {"iCloud", {"アイクラウド"}},
      {"FaceTime", {"フェイスタイム"}},
      {"App Store", {"アップストア"}},
      {"Xcode", {"エックスコード"}},
      {"Microsoft", {"マイクロソフト"}},
      {"Windows", {"ウィンドウズ", "ウインドウズ", "ウィンドウス"}},
      {"Excel", {"エクセル"}},
      {"PowerPoint", {"パワーポイント"}},
      {"Outlook", {"アウトルック"}},
      {"Xbox", {"エックスボックス"}},
      {"Copilot", {"コパイロット"}},
      {"Google", {"グーグル"}},
      {"Chrome", {"クローム"}},
      {"Gmail", {"ジーメール"}},
      {"Android", {"アンドロイド"}},
      {"YouTube", {"ユーチューブ"}},
      {"Amazon", {"アマゾン"}},
      {"Facebook", {"フェイスブック"}},
      {"Instagram", {"インスタグラム"}},
      {"Twitter", {"ツイッター"}},
      {"TikTok", {"ティックトック", "ティクトック"}},
      {"WhatsApp", {"ワッツアップ"}},
      {"Netflix", {"ネットフリックス"}},
      {"Spotify", {"スポティファイ"}},
      {"NVIDIA", {"エヌビディア", "エヌヴィディア"}},
      {"Intel", {"インテル"}},
      {"Qualcomm", {"クアルコム"}},
      {"Samsung", {"サムスン", "サムソン"}},
      {"Huawei", {"ファーウェイ"}},
      {"Xiaomi", {"シャオミ"}},
      {"Lenovo", {"レノボ"}},
      {"Tesla", {"テスラ"}},
      {"SpaceX", {"スペースエックス"}},
      {"Starlink", {"スターリンク"}},
      {"OpenAI", {"オープンエーアイ"}},
      {"ChatGPT", {"チャットジーピーティー"}},
      {"Anthropic", {"アンソロピック", "アンスロピック"}},
      {"Claude", {"クロード"}},
      {"Claude Code", {"クロードコード"}},
      {"Codex", {"コーデックス"}},
      {"Whisper", {"ウィスパー", "ヴィスパー"}},
      {"Apple Intelligence", {"アップルインテリジェンス"}},
      {"TestFlight", {"テストフライト"}},
      {"Pennard", {"ペナード"}},
      {"Pennard for Mac", {"ペナードフォーマック", "ペナドフォーマック"}},
      {"Slack", {"スラック"}},
      {"Notion", {"ノーション"}},
      {"Figma", {"フィグマ"}},
      {"Canva", {"キャンバ"}},
      {"Nintendo Switch", {"ニンテンドースイッチ"}},
      {"PlayStation", {"プレイステーション"}},
      {"Adobe", {"アドビ"}},
      {"Photoshop", {"フォトショップ"}},
      {"Illustrator", {"イラストレーター"}},
      {"Dropbox", {"ドロップボックス"}},
      {"GitHub", {"ギットハブ"}},
      {"Discord", {"ディスコード"}},
      {"LinkedIn", {"リンクトイン"}},
      {"Pinterest", {"ピンタレスト"}},
      {"Salesforce", {"セールスフォース"}},
      {"Oracle", {"オラクル"}},
      {"IBM", {"アイビーエム"}},
      {"Shopify", {"ショッピファイ"}},
      {"PayPal", {"ペイパル"}},
      {"Uber", {"ウーバー"}},
      {"Airbnb", {"エアビーアンドビー"}},
      {"BMW", {"ビーエムダブリュー"}},
  };
  return brands;
}

// Longest form first, counted in graphemes: アップルウォッチ with 8 comes before アップル with 4.
const std::vector<std::string>& formList() {
  static const std::vector<std::string> forms = [] {
    std::vector<std::pair<std::size_t, std::string>> counted;
    for (const auto& brand : table()) {
      for (const auto form : brand.forms) {
        counted.emplace_back(graphemeCount(form), std::string(form));
      }
    }
    // The stable sort keeps forms of equal length in table order, so the resulting pattern is the
    // same on every run.
    std::stable_sort(counted.begin(), counted.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> list;
    list.reserve(counted.size());
    for (auto& [count, form] : counted) {
      list.push_back(std::move(form));
    }
    return list;
  }();
  return forms;
}

// The caller's string is moved into the scan and has its content again only after the final take.
// The order of the steps matters: the context rules see the text before the table has changed any
// katakana name.
void apply(icu::UnicodeString& text) {
  ScannedText scanned(siteTable(), std::move(text));
  replaceAll(metaRule(), scanned);
  applyContextRules(scanned);
  for (const auto& rule : nvidiaRules()) {
    replaceAll(rule, scanned);
  }
  applyBrands(scanned);
  text = scanned.take();
}

// Lists the rules that have sites, in the order apply runs them; the context rules have none and
// are left out.
const SitedRules& sitedRules() {
  static const SitedRules rules = [] {
    SitedRules list{ruleSet, &siteTable(), {}};
    list.rules.push_back({"meta", metaRule().pattern, metaRule().sites, nullptr, u"Meta"});
    for (const auto& rule : nvidiaRules()) {
      list.rules.push_back({"nvidia", rule.pattern, rule.sites, nullptr, rule.replacement});
    }
    const WordAlternation& forms = brandPattern().forms;
    const icu::UnicodeString& source = forms.source();
    // The alternation's complete source is compiled as one ordinary pattern and listed beside the
    // split form. The view needs the explicit length because an ICU buffer need not end in a null.
    list.rules.push_back(
        {"brands",
         builtInPattern(
             std::u16string_view(source.getBuffer(), static_cast<std::size_t>(source.length())),
             ruleSet),
         forms.sites(), &forms, u"Brand"});
    return list;
  }();
  return rules;
}

// Converts to UTF-16 and back around apply, since the patterns work on ICU strings; アップルウォッチ gives
// Apple Watch.
std::string fix(std::string_view text) {
  icu::UnicodeString unicode = toUnicode(text);
  apply(unicode);
  return toUtf8(unicode);
}

} // namespace tessel::ForeignBrands
