/*
 * Offers variants of a symbol from one fixed table. composes() and candidates() search that table
 * with the NFC form of their argument, and each row begins with its own symbol, so candidates()
 * gives a non-empty list exactly when composes() is true. The table's first use also builds the
 * circled numbers, because the row for ○ takes them from circledOneToTen(); that function must
 * therefore not depend on the table in turn.
 */
#include "TesselCore/words/SymbolWords.h"

#include <array>
#include <map>
#include <unordered_set>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/words/AlnumWords.h"

namespace tessel::SymbolWords {
namespace {

// The last number that circledOneToTen() asks a form for.
constexpr int circledCount = 10;

// The shapes that ○ offers (and ☆ after its own two): ○ ● ■ □ ◎ △ ▲ ▽ ▼ ◇ ◆ ☆ ★.
constexpr std::array<std::string_view, 13> shapes = {
    "\u25CB", "\u25CF", "\u25A0", "\u25A1", "\u25CE", "\u25B3", "\u25B2",
    "\u25BD", "\u25BC", "\u25C7", "\u25C6", "\u2606", "\u2605",
};

// Works for the array of string views as well as for a vector of strings, since the insertion
// constructs a string from each element. The head is taken by value, so the caller's list is not
// changed.
template <class Range>
std::vector<std::string> joined(std::vector<std::string> head, const Range& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Each symbol's variants as stored, itself first; repeats are left to candidates(). Look-alike
// characters are written as their scalars.
const std::map<std::string, std::vector<std::string>, std::less<>>& variants() {
  // Built once, on the first call. Keys have to be in NFC to be found. The row for ○ joins the 13
  // shapes and the circled numbers; the row for ☆ stores 2 + 13 = 15 entries, in which ☆ and ★
  // occur twice.
  static const std::map<std::string, std::vector<std::string>, std::less<>> table = {
      {"\u25CB",
       joined(std::vector<std::string>(shapes.begin(), shapes.end()), circledOneToTen())}, // ○
      {"\u2606", joined({"\u2606", "\u2605"}, shapes)}, // ☆ ★, then the shapes
      {"\u266A", {"\u266A", "\u266B", "\u266C", "\u2669", "\u266D", "\u266F"}}, // ♪ ♫ ♬ ♩ ♭ ♯
      // → ← ↑ ↓ ⇒ ⇔ ↗ ↘ ↙ ↖
      {"\u2192",
       {"\u2192", "\u2190", "\u2191", "\u2193", "\u21D2", "\u21D4", "\u2197", "\u2198", "\u2199",
        "\u2196"}},
      // ¥ ￥ 円 $ € £ ₩
      {"\u00A5", {"\u00A5", "\uFFE5", "\u5186", "$", "\u20AC", "\u00A3", "\u20A9"}},
      {"$", {"$", "\uFF04", "\u30C9\u30EB", "\u20AC", "\u00A3", "\u00A5"}}, // $ ＄ ドル € £ ¥
      {"\u20AC", {"\u20AC", "\u30E6\u30FC\u30ED", "$", "\u00A3", "\u00A5"}}, // € ユーロ $ £ ¥
      {"%", {"%", "\uFF05", "\u2030"}},                                      // % ％ ‰
      {"\u00B0", {"\u00B0", "\u2103", "\u2109", "\u2032", "\u2033"}},        // ° ℃ ℉ ′ ″
      {"#", {"#", "\uFF03", "\u266F"}},                                      // # ＃ ♯
      {"*", {"*", "\uFF0A", "\u203B", "\u2733"}},                            // * ＊ ※ ✳
      {"\u30FB", {"\u30FB", "\uFF65", "\u2026", "\u2025"}},                  // ・ ･ … ‥
      // + ＋ − (minus sign) ± × ÷
      {"+", {"+", "\uFF0B", "\u2212", "\u00B1", "\u00D7", "\u00F7"}},
      {"\u00D7", {"\u00D7", "\uFF0A", "\u2715", "\u0078"}}, // × ＊ ✕ x (ASCII)
      {"\u00F7", {"\u00F7", "\uFF0F"}},                     // ÷ ／
      {"<", {"<", "\uFF1C", "\u2266", "\u226A", "\u3008"}}, // < ＜ ≦ ≪ 〈
      {"=", {"=", "\uFF1D", "\u2260", "\u2252", "\u2261"}}, // = ＝ ≠ ≒ ≡
      {">", {">", "\uFF1E", "\u2267", "\u226B", "\u3009"}}, // > ＞ ≧ ≫ 〉
      // 「 「」 『 『』 【 【】 （ （） ［ 〈 《 “ “” ‘ ‘’
      {"\u300C",
       {"\u300C", "\u300C\u300D", "\u300E", "\u300E\u300F", "\u3010", "\u3010\u3011", "\uFF08",
        "\uFF08\uFF09", "\uFF3B", "\u3008", "\u300A", "\u201C", "\u201C\u201D", "\u2018",
        "\u2018\u2019"}},
      // 」 』 】 ） ］ 〉 》 ” ’
      {"\u300D",
       {"\u300D", "\u300F", "\u3011", "\uFF09", "\uFF3D", "\u3009", "\u300B", "\u201D", "\u2019"}},
      {"\"", {"\"", "\u201C", "\u201D", "\u201C\u201D"}},   // " “ ” “”
      {"'", {"'", "\u2018", "\u2019", "\u2018\u2019"}},     // ' ‘ ’ ‘’
      {":", {":", "\uFF1A", ";", "\uFF1B"}},                // : ： ; ；
      {"\u3012", {"\u3012", "\u2121"}},                     // 〒 ℡
      {"\u3005", {"\u3005", "\u309D", "\u30FD", "\u3003"}}, // 々 ゝ ヽ 〃
      {"\u3006", {"\u3006", "\u3007"}},                     // 〆 〇
      {"^", {"^", "\uFF3E"}},                               // ^ ＾
      {"|", {"|", "\uFF5C", "\u00A6"}},                     // | ｜ ¦
      {"\\", {"\\", "\uFF3C"}},                             // \ ＼
      {"\u301C", {"\u301C", "\uFF5E", "\u30FC"}}, // 〜 (wave dash) ～ (full-width tilde) ー
      {"\u2026", {"\u2026", "\u2025", "\u30FB\u30FB\u30FB"}}, // … ‥ ・・・
  };
  return table;
}

} // namespace

const std::vector<std::string>& circledOneToTen() {
  // The lambda runs once, on the first call, and later calls return the same list by reference.
  static const std::vector<std::string> circled = [] {
    std::vector<std::string> list;
    for (int n = 1; n <= circledCount; ++n) {
      // The form is optional: a number without one is skipped, leaving the list shorter and
      // without an empty entry.
      if (auto form = AlnumWords::circled(std::to_string(n))) {
        list.push_back(std::move(*form));
      }
    }
    return list;
  }();
  return circled;
}

bool composes(std::string_view text) {
  std::string storage;
  // Only a row's key counts, not its variants: $ composes, but the full-width ＄ in its row does
  // not.
  return variants().contains(nfcView(text, storage));
}

std::vector<std::string> candidates(std::string_view symbol) {
  std::string storage;
  const auto row = variants().find(nfcView(symbol, storage));
  if (row == variants().end()) {
    // A symbol without a row gives an empty list, not the symbol itself.
    return {};
  }
  std::vector<std::string> unique;
  std::unordered_set<std::string> seen;
  for (const auto& variant : row->second) {
    // The set only tells whether a text has come up before; the vector keeps the row's order. For
    // ☆, the leading ☆ and ★ stay and their repeats among the shapes are skipped, so 15 stored
    // entries become 13.
    if (seen.insert(nfcKey(variant)).second) {
      // The variant goes out in its stored spelling; the NFC key serves only the comparison.
      unique.push_back(variant);
    }
  }
  return unique;
}

} // namespace tessel::SymbolWords
