#include "TesselCore/input/KanaTables.h"

#include <array>
#include <utility>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/CaseMapping.h"
#include "TesselCore/base/Graphemes.h"

namespace tessel::KanaTables {
namespace {

using Kind = FlickKey::Kind;

// One key as the tables below write it. An empty flick text marks a direction that produces
// nothing; a toggle text lists the tap cycle one character per entry, and an absent one means
// "the present flick entries in direction order".
struct KeyRow {
  std::string_view label;
  std::string_view subLabel;
  Kind kind;
  std::array<std::string_view, FlickKey::directionCount> flick;
  std::optional<std::string_view> toggle;
};

constexpr std::optional<std::string_view> fromFlick = std::nullopt;

// Flick order: centre, left, up, right, down.
//
// Key 10's down flick repeats the up flick (ん), so ゎ comes only by tapping; key 11's down
// flick repeats the full-width "？" and only its tap cycle reaches "…"; its label shows ASCII
// marks over full-width outputs. Key 7's corner brackets are left out of its tap cycle.
constexpr std::array<KeyRow, keyCount> kanaRows = {{
    {"あ", "", Kind::chars, {"あ", "い", "う", "え", "お"}, "あいうえおぁぃぅぇぉ"},
    {"か", "", Kind::chars, {"か", "き", "く", "け", "こ"}, fromFlick},
    {"さ", "", Kind::chars, {"さ", "し", "す", "せ", "そ"}, fromFlick},
    {"た", "", Kind::chars, {"た", "ち", "つ", "て", "と"}, "たちつてとっ"},
    {"な", "", Kind::chars, {"な", "に", "ぬ", "ね", "の"}, fromFlick},
    {"は", "", Kind::chars, {"は", "ひ", "ふ", "へ", "ほ"}, fromFlick},
    {"ま", "", Kind::chars, {"ま", "み", "む", "め", "も"}, fromFlick},
    {"や", "", Kind::chars, {"や", "「", "ゆ", "」", "よ"}, "やゆよゃゅょ"},
    {"ら", "", Kind::chars, {"ら", "り", "る", "れ", "ろ"}, fromFlick},
    {"小゛゜", "", Kind::transform, {}, fromFlick},
    {"わ", "", Kind::chars, {"わ", "を", "ん", "ー", "ん"}, "わをんゎー"},
    {"、。?!", "", Kind::chars, {"、", "。", "？", "！", "？"}, "、。？！…"},
}};

// Letters come out in lower case under upper-case labels.
constexpr std::array<KeyRow, keyCount> alphabetRows = {{
    {"@#/&_", "", Kind::chars, {"@", "#", "/", "&", "_"}, fromFlick},
    {"ABC", "", Kind::chars, {"a", "b", "c", "", ""}, fromFlick},
    {"DEF", "", Kind::chars, {"d", "e", "f", "", ""}, fromFlick},
    {"GHI", "", Kind::chars, {"g", "h", "i", "", ""}, fromFlick},
    {"JKL", "", Kind::chars, {"j", "k", "l", "", ""}, fromFlick},
    {"MNO", "", Kind::chars, {"m", "n", "o", "", ""}, fromFlick},
    {"PQRS", "", Kind::chars, {"p", "q", "r", "s", ""}, fromFlick},
    {"TUV", "", Kind::chars, {"t", "u", "v", "", ""}, fromFlick},
    {"WXYZ", "", Kind::chars, {"w", "x", "y", "z", ""}, fromFlick},
    {"a/A", "", Kind::caseToggle, {}, fromFlick},
    {"'\"()", "", Kind::chars, {"'", "\"", "(", ")", ""}, fromFlick},
    {".,?!", "", Kind::chars, {".", ",", "?", "!", ""}, fromFlick},
}};

constexpr std::array<KeyRow, keyCount> numberRows = {{
    {"1", "☆♪→", Kind::chars, {"1", "☆", "♪", "→", ""}, fromFlick},
    {"2", "¥$€", Kind::chars, {"2", "¥", "$", "€", ""}, fromFlick},
    {"3", "%°#", Kind::chars, {"3", "%", "°", "#", ""}, fromFlick},
    {"4", "○*・", Kind::chars, {"4", "○", "*", "・", ""}, fromFlick},
    {"5", "+×÷", Kind::chars, {"5", "+", "×", "÷", ""}, fromFlick},
    {"6", "<=>", Kind::chars, {"6", "<", "=", ">", ""}, fromFlick},
    {"7", "「」:", Kind::chars, {"7", "「", "」", ":", ""}, fromFlick},
    {"8", "〒々〆", Kind::chars, {"8", "〒", "々", "〆", ""}, fromFlick},
    {"9", "^|\\", Kind::chars, {"9", "^", "|", "\\", ""}, fromFlick},
    {"()[]", "", Kind::chars, {"(", ")", "[", "]", ""}, fromFlick},
    {"0", "〜…", Kind::chars, {"0", "〜", "…", "", ""}, fromFlick},
    {".,-/", "", Kind::chars, {".", ",", "-", "/", ""}, fromFlick},
}};

// The transform cycle as groups: within a group each character turns into the next, the last
// back into the first. No character is in two groups.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> pairedRows = {{
    {"かきくけこさしすせそたちてと", "がぎぐげござじずぜぞだぢでど"},
    {"あいえおやゆよわ", "ぁぃぇぉゃゅょゎ"},
}};
constexpr std::array<std::string_view, 3> halfVoicedRows = {"はひふへほ", "ばびぶべぼ",
                                                            "ぱぴぷぺぽ"};
constexpr std::array<std::string_view, 2> cycleGroups = {"つっづ", "うぅゔ"};

std::vector<FlickKey> build(const std::array<KeyRow, keyCount>& rows) {
  std::vector<FlickKey> keys;
  keys.reserve(rows.size());
  for (const auto& row : rows) {
    FlickKey key{
        .kind = row.kind, .label = std::string(row.label), .subLabel = std::string(row.subLabel)};
    for (std::size_t direction = 0; direction < row.flick.size(); ++direction) {
      if (!row.flick[direction].empty()) {
        key.flick[direction] = std::string(row.flick[direction]);
      }
    }
    if (row.toggle) {
      for (const auto character : graphemes(*row.toggle)) {
        key.toggle.emplace_back(character);
      }
    } else {
      for (const auto& output : key.flick) {
        if (output) {
          key.toggle.push_back(*output);
        }
      }
    }
    keys.push_back(std::move(key));
  }
  return keys;
}

void addCycle(std::unordered_map<std::string, std::string>& map,
              const std::vector<std::string_view>& group) {
  for (std::size_t index = 0; index < group.size(); ++index) {
    map.emplace(nfcKey(group[index]), std::string(group[(index + 1) % group.size()]));
  }
}

std::unordered_map<std::string, std::string> buildTransformNext() {
  std::unordered_map<std::string, std::string> map;
  for (const auto& [plain, changed] : pairedRows) {
    const auto plainCharacters = graphemes(plain);
    const auto changedCharacters = graphemes(changed);
    for (std::size_t index = 0; index < plainCharacters.size(); ++index) {
      addCycle(map, {plainCharacters[index], changedCharacters.at(index)});
    }
  }
  const auto base = graphemes(halfVoicedRows[0]);
  const auto voiced = graphemes(halfVoicedRows[1]);
  const auto halfVoiced = graphemes(halfVoicedRows[2]);
  for (std::size_t index = 0; index < base.size(); ++index) {
    addCycle(map, {base[index], voiced.at(index), halfVoiced.at(index)});
  }
  for (const auto group : cycleGroups) {
    const auto characters = graphemes(group);
    addCycle(map, {characters.begin(), characters.end()});
  }
  return map;
}

} // namespace

const std::vector<FlickKey>& kana() {
  static const auto keys = build(kanaRows);
  return keys;
}

const std::vector<FlickKey>& alphabet() {
  static const auto keys = build(alphabetRows);
  return keys;
}

const std::vector<FlickKey>& number() {
  static const auto keys = build(numberRows);
  return keys;
}

const std::vector<FlickKey>& keys(InputMode mode) {
  switch (mode) {
  case InputMode::alphabet:
    return alphabet();
  case InputMode::number:
    return number();
  case InputMode::kana:
    break;
  }
  return kana();
}

const std::unordered_map<std::string, std::string>& transformNext() {
  static const auto map = buildTransformNext();
  return map;
}

std::optional<std::string> transformNext(std::string_view character) {
  const auto& map = transformNext();
  const auto found = map.find(nfcKey(character));
  if (found == map.end()) {
    return std::nullopt;
  }
  return found->second;
}

std::optional<std::string> caseToggled(std::string_view character) {
  if (auto upper = simpleUppercased(character); upper != character) {
    return upper;
  }
  if (auto lower = simpleLowercased(character); lower != character) {
    return lower;
  }
  return std::nullopt;
}

} // namespace tessel::KanaTables
