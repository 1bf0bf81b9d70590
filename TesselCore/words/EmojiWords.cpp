/*
 * Looks a reading up in a fixed table and merges three sources into one short list: earlier picks,
 * the table's row and what the host found. The table keeps its variation selectors, so pick passes
 * each source through clean before comparing; the same emoji with and without a redundant selector
 * then counts once. Readings and emoji are both matched in NFC. The only state is the table and an
 * empty list, each built on first use and constant afterwards.
 */
#include "TesselCore/words/EmojiWords.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/words/EmojiCharacter.h"

namespace tessel::EmojiWords {
namespace {

// Used only while the map is built: the map copies the emoji and keeps the view of the reading.
struct Row {
  std::string_view reading;
  std::vector<std::string> emoji;
};

// Emoji are written as their scalars, variation selectors and joiners included.
const std::unordered_map<std::string_view, std::vector<std::string>>& table() {
  // Built once, on the first call. The keys are views of string literals, which last as long as
  // the program, so they stay valid after rows is gone; a reading held in a local string would
  // not.
  static const auto byReading = [] {
    const Row rows[] = {
        {"ありがとう", {"\U0001F64F", "\U0001F979", "\U0001FAC2"}},
        {"はし", {"\U0001F962", "\U0001F309"}},
        {"かお", {"\U0001F60A", "\U0001F600", "\U0001F642"}},
        {"ねこ", {"\U0001F431", "\U0001F408", "\U0001F63A"}},
        {"いぬ", {"\U0001F436", "\U0001F415", "\U0001F429"}},
        {"わらう", {"\U0001F602", "\U0001F606", "\U0001F60A"}},
        {"わらい", {"\U0001F602", "\U0001F601"}},
        {"えがお", {"\U0001F60A", "\U0001F600", "\U0001F604"}},
        {"うれしい", {"\U0001F606", "\U0001F979"}},
        {"かなしい", {"\U0001F622", "\U0001F62D", "\U0001F61E"}},
        {"なく", {"\U0001F62D", "\U0001F622"}},
        {"おこる", {"\U0001F621", "\U0001F620"}},
        {"おめでとう", {"\U0001F389", "\U0001F973", "\u3297\uFE0F"}},
        {"たんじょうび", {"\U0001F382", "\U0001F389", "\U0001F973"}},
        {"はーと", {"\u2764\uFE0F", "\U0001F495", "\U0001F496"}},
        {"すき", {"\u2764\uFE0F", "\U0001F60D", "\U0001F970"}},
        {"ごめん", {"\U0001F64F", "\U0001F647"}},
        {"ごめんなさい", {"\U0001F64F", "\U0001F647"}},
        {"おねがい", {"\U0001F64F"}},
        {"あめ", {"\u2614\uFE0F", "\U0001F327\uFE0F", "\U0001F36C"}},
        {"ゆき", {"\u2744\uFE0F", "\u26C4\uFE0F", "\u2603\uFE0F"}},
        {"はれ", {"\u2600\uFE0F"}},
        {"くもり", {"\u2601\uFE0F"}},
        {"でんしゃ", {"\U0001F683", "\U0001F684", "\U0001F687"}},
        {"くるま", {"\U0001F697", "\U0001F699"}},
        {"ぱそこん", {"\U0001F4BB", "\U0001F5A5\uFE0F", "\u2328\uFE0F"}},
        {"すまほ", {"\U0001F4F1"}},
        {"おかね", {"\U0001F4B0", "\U0001F4B4"}},
        {"ほし", {"\u2B50\uFE0F", "\U0001F31F", "\u2728"}},
        {"たまご", {"\U0001F95A", "\U0001F373", "\U0001F423"}},
        {"おはよう", {"\u2600\uFE0F", "\U0001F60A"}},
        {"おやすみ", {"\U0001F634", "\U0001F319"}},
        {"あせ", {"\U0001F4A6", "\U0001F605", "\U0001F613"}},
        {"なみだ", {"\U0001F62D", "\U0001F622", "\U0001F972"}},
        {"はな", {"\U0001F338", "\U0001F490", "\U0001F337"}},
        {"たいよう", {"\u2600\uFE0F", "\U0001F31E", "\U0001F305"}},
        {"うみ", {"\U0001F30A", "\U0001F3D6\uFE0F", "\U0001F433"}},
        {"やま", {"\u26F0\uFE0F", "\U0001F3D4\uFE0F", "\U0001F5FB"}},
        {"つき", {"\U0001F319", "\U0001F315", "\U0001F31B"}},
        {"かぜ", {"\U0001F343", "\U0001F32C\uFE0F", "\U0001F637"}},
        {"くも", {"\u2601\uFE0F", "\u26C5\uFE0F", "\U0001F577\uFE0F"}},
        {"かみなり", {"\u26A1\uFE0F", "\U0001F329\uFE0F", "\u26C8\uFE0F"}},
        {"ひかり", {"\u2728", "\U0001F4A1"}},
        {"でんわ", {"\U0001F4DE", "\u260E\uFE0F", "\U0001F4F1"}},
        {"かぎ", {"\U0001F511", "\U0001F512", "\U0001F5DD\uFE0F"}},
        {"いえ", {"\U0001F3E0", "\U0001F3E1", "\U0001F3D8\uFE0F"}},
        {"くすり", {"\U0001F48A", "\U0001F489", "\U0001FA79"}},
        {"とり", {"\U0001F426", "\U0001F424", "\U0001F414"}},
        {"くま", {"\U0001F43B", "\U0001F9F8", "\U0001F43B\u200D\u2744\uFE0F"}},
        {"うし", {"\U0001F42E", "\U0001F404", "\U0001F402"}},
        {"うま", {"\U0001F434", "\U0001F40E", "\U0001F3C7"}},
        {"さる", {"\U0001F412", "\U0001F435", "\U0001F648"}},
        {"むし", {"\U0001F41B", "\U0001F41E", "\U0001F98B"}},
        {"ふね", {"\U0001F6A2", "\u26F5\uFE0F", "\U0001F6A4"}},
        {"じてんしゃ", {"\U0001F6B2", "\U0001F6B4"}},
        {"ろけっと", {"\U0001F680"}},
        {"とけい", {"\u23F0", "\u231A\uFE0F", "\U0001F570\uFE0F"}},
        {"かめら", {"\U0001F4F7", "\U0001F4F8", "\U0001F3A5"}},
        {"げーむ", {"\U0001F3AE", "\U0001F579\uFE0F", "\U0001F47E"}},
        {"おんがく", {"\U0001F3B5", "\U0001F3B6", "\U0001F3A7"}},
        {"おーけー", {"\U0001F44C", "\U0001F646", "\U0001F197"}},
        {"ばつ", {"\u274C", "\U0001F645", "\u2716\uFE0F"}},
        {"まる", {"\u2B55\uFE0F", "\U0001F646"}},
        {"びっくり", {"\U0001F632", "\U0001F633", "\u2757\uFE0F"}},
        {"つかれた", {"\U0001F62B", "\U0001F629", "\U0001F62E\u200D\U0001F4A8"}},
        {"がんばる", {"\U0001F4AA", "\U0001F525", "\U0001F4E3"}},
        {"がんばって", {"\U0001F4AA", "\U0001F525", "\U0001F4E3"}},
        {"ちから", {"\U0001F4AA"}},
        {"にじ", {"\U0001F308"}},
    };
    std::unordered_map<std::string_view, std::vector<std::string>> map;
    for (const auto& row : rows) {
      // emplace leaves an existing entry alone, so of two rows with the same reading the first
      // would win and the second would be dropped without notice.
      map.emplace(row.reading, row.emoji);
    }
    return map;
  }();
  return byReading;
}

// Face blocks: emoticons, supplemental faces, the newer faces, and the two text-style faces.
struct ScalarRange {
  // Both ends belong to the range, so a single scalar is written with first equal to last, as for
  // U+1F9D0.
  char32_t first;
  char32_t last;
};
constexpr ScalarRange faceRanges[] = {
    {0x1F600, 0x1F644}, {0x1F910, 0x1F92F}, {0x1F970, 0x1F97A},
    {0x1FAE0, 0x1FAE8}, {0x2639, 0x263A},   {0x1F9D0, 0x1F9D0},
};

// Moves the first non-face to the front when the first three (or fewer) are all faces.
void putANonFaceFirst(std::vector<std::string>& list) {
  // Bounded by the size, so that begin() + leading stays inside a list of fewer than three.
  const auto leading = std::min<std::size_t>(limit, list.size());
  if (list.empty() || !std::all_of(list.begin(), list.begin() + leading, isFace)) {
    return;
  }
  // Searches the whole list, not just the first three, so a non-face far down can still come to
  // the front.
  const auto nonFace = std::find_if_not(list.begin(), list.end(), isFace);
  if (nonFace != list.end()) {
    // Rotating only the stretch up to the non-face moves the faces before it back by one and keeps
    // their order: face A, face B, face C, cat becomes cat, A, B, C. A swap would send A to the
    // cat's old place.
    std::rotate(list.begin(), nonFace, std::next(nonFace));
  }
}

std::vector<std::string> cleaned(const std::vector<std::string>& list) {
  std::vector<std::string> result;
  result.reserve(list.size());
  for (const auto& text : list) {
    result.push_back(clean(text));
  }
  return result;
}

} // namespace

const std::vector<std::string>& tableEmoji(std::string_view reading) {
  // The function returns a reference, so a miss needs an empty list that outlives the call.
  static const std::vector<std::string> none;
  std::string storage;
  // The view may point into storage, which therefore has to live until the lookup is done. Only
  // the argument is normalized here, so a new row must have its reading in NFC to be found.
  const auto found = table().find(nfcView(reading, storage));
  return found == table().end() ? none : found->second;
}

bool isEmoji(std::string_view text) {
  // all_of is true for an empty range, so without this test the empty text would pass as emoji.
  if (text.empty()) {
    return false;
  }
  const auto characters = graphemes(text);
  return std::all_of(characters.begin(), characters.end(), isEmojiCharacter);
}

std::string clean(std::string_view text) {
  auto all = scalars(text);
  const auto count = all.size();
  // At least two scalars are needed for the selector to have one before it. U+2B50 U+FE0F becomes
  // U+2B50, which has Emoji_Presentation; U+2764 U+FE0F stays whole, since without its selector
  // isEmoji would reject it. At most one selector is removed.
  if (count >= 2 && all[count - 1] == emojiVariationSelector &&
      hasEmojiPresentation(all[count - 2])) {
    all.pop_back();
    return fromScalars(all);
  }
  return std::string(text);
}

bool isFace(std::string_view text) {
  const auto all = scalars(text);
  if (all.empty()) {
    return false;
  }
  // Later scalars do not matter, so the joined sequence U+1F62E U+200D U+1F4A8 is a face through
  // U+1F62E.
  const char32_t first = all.front();
  return std::any_of(std::begin(faceRanges), std::end(faceRanges), [first](ScalarRange range) {
    return first >= range.first && first <= range.last;
  });
}

std::vector<std::string> pick(std::string_view reading, const std::vector<std::string>& found,
                              const std::vector<std::string>& chosen) {
  const auto foundList = cleaned(found);
  const auto tableList = cleaned(tableEmoji(reading));
  std::vector<std::string> extraList;
  // Beyond the maximum extraList stays empty, but foundList is kept whole because onOffer below
  // still has to admit a chosen emoji from it.
  if (foundList.size() <= maxFoundForExtras) {
    extraList = foundList;
    putANonFaceFirst(extraList);
  }

  std::unordered_set<std::string> onOffer;
  for (const auto* list : {&foundList, &tableList}) {
    for (const auto& text : *list) {
      onOffer.insert(nfcKey(text));
    }
  }
  std::vector<std::string> chosenList;
  for (const auto& text : chosen) {
    if (!isEmoji(text)) {
      continue;
    }
    // onOffer holds keys of cleaned emoji, so a chosen one must be cleaned before it is looked up.
    auto emoji = clean(text);
    if (onOffer.contains(nfcKey(emoji))) {
      chosenList.push_back(std::move(emoji));
    }
  }

  std::vector<std::string> picked;
  std::unordered_set<std::string> seen;
  // The order of the lists is their priority. For ねこ with U+1F408 chosen, that emoji comes first,
  // then U+1F431 from the table; the table's own U+1F408 is skipped as seen, and U+1F63A takes the
  // third place.
  const std::vector<std::string>* const inOrder[] = {&chosenList, &tableList, &extraList};
  for (const auto* list : inOrder) {
    for (const auto& text : *list) {
      if (picked.size() == limit) {
        return picked;
      }
      // insert tells whether the key was new, so a repeat is skipped both within one list and
      // across lists.
      if (seen.insert(nfcKey(text)).second) {
        picked.push_back(text);
      }
    }
  }
  return picked;
}

} // namespace tessel::EmojiWords
