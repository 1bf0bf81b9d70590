#include "TesselCore/words/Kaomoji.h"

#include <map>

#include "TesselCore/base/Canonical.h"

namespace tessel::Kaomoji {
namespace {

using List = std::vector<std::string>;

// Kaomoji are exact texts, written with every character beyond ASCII as its scalar: many look
// like others (´ U+00B4 and ｀ U+FF40, ω U+03C9, Д U+0414 and д U+0434, ； U+FF1B, ／ U+FF0F and
// ＼ U+FF3C, ゜ U+309C and ﾟ U+FF9F, ° U+00B0, …). The grave accent ` and the spaces are
// ASCII.
const std::map<std::string, List, std::less<>>& table() {
  static const auto byReading = [] {
    // (^_^) (^^) (*^^*) (´・ω・`) (^_^;) (>_<) (T_T) (￣▽￣) (・∀・) (*´ω`*) ＼(^o^)／ (´；ω；`)
    // (｀・ω・´) m(_ _)m (；´Д｀)
    const List faces = {
        "(^_^)",
        "(^^)",
        "(*^^*)",
        "(\u00B4\u30FB\u03C9\u30FB`)",
        "(^_^;)",
        "(>_<)",
        "(T_T)",
        "(\uFFE3\u25BD\uFFE3)",
        "(\u30FB\u2200\u30FB)",
        "(*\u00B4\u03C9`*)",
        "\uFF3C(^o^)\uFF0F",
        "(\u00B4\uFF1B\u03C9\uFF1B`)",
        "(\uFF40\u30FB\u03C9\u30FB\u00B4)",
        "m(_ _)m",
        "(\uFF1B\u00B4\u0414\uFF40)",
    };
    // (^^) (^_^) (*^^*) (^-^) (*´▽`*)
    const List smiles = {"(^^)", "(^_^)", "(*^^*)", "(^-^)", "(*\u00B4\u25BD`*)"};
    // (*´∀`*) (^^ゞ (*^^*)
    const List shy = {"(*\u00B4\u2200`*)", "(^^\u309E", "(*^^*)"};
    // (T_T) (´；ω；`) (ToT) (;_;)
    const List tears = {"(T_T)", "(\u00B4\uFF1B\u03C9\uFF1B`)", "(ToT)", "(;_;)"};
    return std::map<std::string, List, std::less<>>{
        {"かお", faces},
        {"かおもじ", faces},
        // (´・ω・`) (´・ω・｀) (´；ω；`) (・ω・`)
        {"しょぼん",
         {"(\u00B4\u30FB\u03C9\u30FB`)", "(\u00B4\u30FB\u03C9\u30FB\uFF40)",
          "(\u00B4\uFF1B\u03C9\uFF1B`)", "(\u30FB\u03C9\u30FB`)"}},
        {"にこ", smiles},
        {"にこにこ", smiles},
        {"えへ", shy},
        {"えへへ", shy},
        // (￣▽￣) ( ・`ω・´) (｀・ω・´)
        {"どや",
         {"(\uFFE3\u25BD\uFFE3)", "( \u30FB`\u03C9\u30FB\u00B4)",
          "(\uFF40\u30FB\u03C9\u30FB\u00B4)"}},
        // (^_^;) (；´Д｀) (・_・;) (^^;
        {"あせ", {"(^_^;)", "(\uFF1B\u00B4\u0414\uFF40)", "(\u30FB_\u30FB;)", "(^^;"}},
        {"なき", tears},
        {"えーん", tears},
        // (´；ω；`) (T_T) (ToT)
        {"ぴえん", {"(\u00B4\uFF1B\u03C9\uFF1B`)", "(T_T)", "(ToT)"}},
        // (｀Д´) (-_-#) (#^ω^) (｀ε´)
        {"おこ", {"(\uFF40\u0414\u00B4)", "(-_-#)", "(#^\u03C9^)", "(\uFF40\u03B5\u00B4)"}},
        // (*/ω＼*) (〃ω〃) (*ﾉωﾉ)
        {"てれ", {"(*/\u03C9\uFF3C*)", "(\u3003\u03C9\u3003)", "(*\uFF89\u03C9\uFF89)"}},
        // (-_-)zzz (｡-ω-)zzz (=_=)
        {"ねむい", {"(-_-)zzz", "(\uFF61-\u03C9-)zzz", "(=_=)"}},
        // (゜ロ゜) Σ(ﾟдﾟ) (°_°) (*_*)
        {"びっくり",
         {"(\u309C\u30ED\u309C)", "\u03A3(\uFF9F\u0434\uFF9F)", "(\u00B0_\u00B0)", "(*_*)"}},
        // (・・?) (・_・?) (?_?)
        {"はてな", {"(\u30FB\u30FB?)", "(\u30FB_\u30FB?)", "(?_?)"}},
        // ＼(^o^)／ ヽ(*´∀`)ノ (*^▽^*)
        {"わーい", {"\uFF3C(^o^)\uFF0F", "\u30FD(*\u00B4\u2200`)\u30CE", "(*^\u25BD^*)"}},
        // ＼(^o^)／ ヽ(*´∀`)ノ
        {"ばんざい", {"\uFF3C(^o^)\uFF0F", "\u30FD(*\u00B4\u2200`)\u30CE"}},
        {"ぺこり", {"m(_ _)m", "<(_ _)>", "(._.)"}},
        // (*´з`) (♡´▽`♡) (*´ε`*)
        {"らぶ", {"(*\u00B4\u0437`)", "(\u2661\u00B4\u25BD`\u2661)", "(*\u00B4\u03B5`*)"}},
        // (*´▽`*) ☆(ゝω・)v (*≧∀≦*)
        {"きらきら",
         {"(*\u00B4\u25BD`*)", "\u2606(\u309D\u03C9\u30FB)v", "(*\u2267\u2200\u2266*)"}},
    };
  }();
  return byReading;
}

} // namespace

std::vector<std::string> candidates(std::string_view reading) {
  std::string storage;
  const auto row = table().find(nfcView(reading, storage));
  return row == table().end() ? std::vector<std::string>{} : row->second;
}

} // namespace tessel::Kaomoji
