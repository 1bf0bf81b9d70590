#include "TesselCore/look/Palette.h"

#include <algorithm>

namespace tessel {
namespace {

constexpr std::string_view fallbackID = "ame";

} // namespace

const std::vector<Palette>& Palette::all() {
  static const std::vector<Palette> palettes = {
      {"fuji", "藤"},
      {"cafe", "カフェ"},
      {"cafeRose", "カフェ ローズ"},
      {"asatsuyu", "朝つゆ"},
      {"aoMomo", "青と桃"},
      {"aoMidori", "青と緑"},
      {"lemon", "レモン"},
      {"sumire", "すみれ"},
      {"sakura", "桜"},
      {"ame", "雨"},
      {"niwa", "庭"},
      {"uma", "午"},
      {"mocha", "モカ"},
      {"caramel", "キャラメル"},
      {"yugure", "夕暮れ"},
      {"hoshizora", "星空"},
      {"nami", "波"},
      {"obake", "おばけ"},
      {"matcha", "抹茶"},
      {"mori", "森"},
      {"yoichi", "夜市"},
      {"ichigoMilk", "いちごミルク"},
      {"tsukimi", "月見"},
      {"yukiakari", "雪あかり"},
  };
  return palettes;
}

std::optional<Palette> Palette::named(std::string_view id) {
  const auto& palettes = all();
  const auto found = std::find_if(palettes.begin(), palettes.end(),
                                  [&](const Palette& palette) { return palette.id == id; });
  return found == palettes.end() ? std::nullopt : std::optional(*found);
}

const Palette& Palette::fallback() {
  static const Palette palette = named(fallbackID).value();
  return palette;
}

} // namespace tessel
