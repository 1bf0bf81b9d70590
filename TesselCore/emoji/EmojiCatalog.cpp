/*
 * Turns the generated rows and the tone table into categories and lookup maps, and answers
 * questions about single emoji from them. The first call that needs a table builds them together
 * into one static object, and later calls hand out references or spans into it. Rows are split and
 * paired with their titles, the full set is topped up from the compact one, and its spellings are
 * then indexed by key. Tone lookups drop only U+FE0F, so that a tone still counts; spelling
 * lookups drop the tones too.
 */
#include "TesselCore/emoji/EmojiCatalog.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

#include "TesselCore/emoji/EmojiCatalogData.h"

namespace tessel::EmojiCatalog {
namespace {

// UTF-8 of U+FE0F, and of the tone modifiers U+1F3FB..U+1F3FF, which differ in the last byte.
constexpr std::string_view variationSelectorBytes = "\xEF\xB8\x8F";
constexpr std::string_view toneModifierStem = "\xF0\x9F\x8F";
// The last byte decides: 🏺 (U+1F3FA) shares the stem but ends in BA, just below the range, so it
// must not be taken for a modifier.
constexpr unsigned char lightestToneLastByte = 0xBB;
constexpr unsigned char darkestToneLastByte = 0xBF;
constexpr std::size_t toneFormCount = 5;

// The category that takes the compact set's emoji that no group holds.
constexpr std::string_view symbolsCategory = "記号";

// Title and bar symbol of one category. Entry i belongs to row i of the generated data, so the
// arrays below must keep the order of the rows.
struct Names {
  std::string_view name;
  std::string_view symbol;
};

constexpr std::array<Names, EmojiCatalogData::compactRowCount> compactNames = {{
    {"顔", "😀"},
    {"手と人", "👍"},
    {"ハートと記号", "❤\uFE0F"},
    {"動物と自然", "🐶"},
    {"食べ物", "🍎"},
    {"遊びと乗り物", "⚽\uFE0F"},
    {"もの", "💡"},
}};

constexpr std::array<Names, EmojiCatalogData::fullRowCount> fullNames = {{
    {"顔", "😀"},
    {"人と体", "👋"},
    {"動物と自然", "🐶"},
    {"食べ物", "🍎"},
    {"旅行と場所", "🚗"},
    {"遊び", "⚽"},
    {"もの", "💡"},
    {"記号", "❤\uFE0F"},
    {"旗", "🏁"},
}};

// The offset must not lie past the end of the text, or the unsigned subtraction would wrap round;
// stripped calls it only with an offset inside the text.
bool isToneModifierAt(std::string_view text, std::size_t offset) {
  if (text.size() - offset < toneModifierStem.size() + 1 ||
      text.substr(offset, toneModifierStem.size()) != toneModifierStem) {
    return false;
  }
  // Plain char may be signed, and then a byte such as 0xBD would be negative and fall outside the
  // range.
  const auto last = static_cast<unsigned char>(text[offset + toneModifierStem.size()]);
  return last >= lightestToneLastByte && last <= darkestToneLastByte;
}

// The text without U+FE0F and, when asked, without tone modifiers. Works on bytes: both are
// whole UTF-8 sequences, and every other byte, well-formed or not, stays in order.
std::string stripped(std::string_view text, bool tones) {
  std::string result;
  result.reserve(text.size());
  std::size_t offset = 0;
  while (offset < text.size()) {
    // Near the end substr yields fewer than three bytes, which compare unequal, so a cut-off
    // sequence is copied byte by byte.
    if (text.substr(offset, variationSelectorBytes.size()) == variationSelectorBytes) {
      offset += variationSelectorBytes.size();
    } else if (tones && isToneModifierAt(text, offset)) {
      offset += toneModifierStem.size() + 1;
    } else {
      result.push_back(text[offset]);
      ++offset;
    }
  }
  return result;
}

// The pieces of the text between spaces and line feeds, empty pieces dropped.
std::vector<std::string> splitEmoji(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // A text without a further separator gives end = size, and start = size + 1 then ends the loop;
  // an empty text passes through once and adds nothing.
  while (start <= text.size()) {
    const auto end = std::min(text.find_first_of(" \n", start), text.size());
    if (end > start) {
      pieces.emplace_back(text.substr(start, end - start));
    }
    start = end + 1;
  }
  return pieces;
}

// Both arrays share N, so a names array of another length than its rows does not compile.
template <std::size_t N>
std::vector<Category> categoriesFrom(const std::array<Names, N>& names,
                                     const std::array<std::string_view, N>& rows) {
  std::vector<Category> result;
  result.reserve(N);
  for (std::size_t index = 0; index < N; ++index) {
    result.push_back({std::string(names[index].name), std::string(names[index].symbol),
                      splitEmoji(rows[index])});
  }
  return result;
}

// The full set, with the compact set's emoji that no row holds appended to the symbols.
std::vector<Category> fullFrom(std::vector<Category> rows, const std::vector<Category>& compact) {
  if (std::ranges::all_of(rows, [](const Category& row) { return row.emoji.empty(); })) {
    return compact;
  }
  std::set<std::string, std::less<>> held;
  for (const auto& row : rows) {
    for (const auto& emoji : row.emoji) {
      held.insert(withoutVariationSelector(emoji));
    }
  }
  std::vector<std::string> missing;
  for (const auto& row : compact) {
    for (const auto& emoji : row.emoji) {
      if (!held.contains(withoutVariationSelector(emoji))) {
        missing.push_back(emoji);
      }
    }
  }
  // The symbols row is found by its title, so symbolsCategory has to match the title in fullNames;
  // without a match the missing emoji are left out.
  const auto symbols = std::ranges::find(rows, symbolsCategory, &Category::name);
  if (!missing.empty() && symbols != rows.end()) {
    symbols->emoji.insert(symbols->emoji.end(), missing.begin(), missing.end());
  }
  return rows;
}

// Base without U+FE0F to its five toned forms; a later line replaces an earlier one.
std::map<std::string, std::vector<std::string>, std::less<>> toneMapFrom(std::string_view table) {
  std::map<std::string, std::vector<std::string>, std::less<>> tones;
  std::size_t start = 0;
  while (start < table.size()) {
    const auto end = std::min(table.find('\n', start), table.size());
    std::vector<std::string> fields;
    std::size_t fieldStart = start;
    while (fieldStart < end) {
      const auto fieldEnd = std::min(table.find(' ', fieldStart), end);
      if (fieldEnd > fieldStart) {
        fields.emplace_back(table.substr(fieldStart, fieldEnd - fieldStart));
      }
      fieldStart = fieldEnd + 1;
    }
    // A usable line has six fields, the base and its five forms; a line with any other count is
    // skipped, so a span from toneVariants has either five entries or none.
    if (fields.size() == toneFormCount + 1) {
      // The key is read from the first field and the move takes only the later ones, so the order
      // in which the arguments are evaluated does not matter.
      tones.insert_or_assign(withoutVariationSelector(fields.front()),
                             std::vector(std::make_move_iterator(fields.begin() + 1),
                                         std::make_move_iterator(fields.end())));
    }
    start = end + 1;
  }
  return tones;
}

struct Tables {
  std::vector<Category> categories;
  std::vector<Category> full;
  std::map<std::string, std::vector<std::string>, std::less<>> tones;
  // Key of each emoji of the full set to its spelling there; the first of a key wins.
  std::map<std::string, std::string, std::less<>> catalogForms;
};

// The order matters: the full set is completed from the compact categories, and catalogForms
// indexes the completed full set, appended emoji included.
Tables buildTables() {
  Tables tables;
  tables.categories = categoriesFrom(compactNames, EmojiCatalogData::compactRows);
  tables.full = fullFrom(categoriesFrom(fullNames, EmojiCatalogData::fullRows), tables.categories);
  tables.tones = toneMapFrom(EmojiCatalogData::toneTable);
  for (const auto& category : tables.full) {
    for (const auto& emoji : category.emoji) {
      // try_emplace keeps an existing entry, so where two spellings share a key the one earlier in
      // display order is what base returns.
      tables.catalogForms.try_emplace(key(emoji), emoji);
    }
  }
  return tables;
}

// The local static is initialised once even when several threads make the first call together, and
// it is const afterwards, so references into it stay valid while the program runs.
const Tables& tables() {
  static const Tables built = buildTables();
  return built;
}

} // namespace

const std::vector<std::string>& starter() {
  static const std::vector<std::string> list = {
      "😊", "😂", "👍", "🙏",    "❤\uFE0F", "✨",    "😭", "🎉", "🙇", "👀", "😅", "🥺",
      "💦", "🔥", "👏", "🤔", "😆",       "🥰", "😢", "💪", "🙌", "😇", "👌", "🌸",
  };
  return list;
}

const std::vector<Category>& categories() {
  return tables().categories;
}

const std::vector<Category>& full() {
  return tables().full;
}

// Only U+FE0F is removed from the argument. 👋🏽 is therefore looked up with its tone, which matches
// no base, and gives an empty span.
std::span<const std::string> toneVariants(std::string_view emoji) {
  const auto& tones = tables().tones;
  const auto found = tones.find(withoutVariationSelector(emoji));
  if (found == tones.end()) {
    return {};
  }
  return found->second;
}

std::string base(std::string_view emoji) {
  std::string withoutTones = key(emoji);
  // Equal texts mean that no modifier was removed, so the emoji has no tone and is returned
  // exactly as it came.
  if (withoutTones == withoutVariationSelector(emoji)) {
    return std::string(emoji);
  }
  const auto& forms = tables().catalogForms;
  const auto found = forms.find(withoutTones);
  // 🖐🏻 has the key U+1F590, for which the map holds the spelling with U+FE0F. A key that the full
  // set does not hold is returned itself.
  return found == forms.end() ? withoutTones : found->second;
}

std::string key(std::string_view emoji) {
  return stripped(emoji, true);
}

std::string withoutVariationSelector(std::string_view emoji) {
  return stripped(emoji, false);
}

} // namespace tessel::EmojiCatalog
