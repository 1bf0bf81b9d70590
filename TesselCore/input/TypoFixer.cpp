/*
 * Proposes corrected readings where a kana was probably meant to be small, voiced or half-voiced.
 * sites() compares each character and its neighbours with fixed tables and gives every possible
 * replacement a prior. fixes() applies those sites in groups, first the small-kana ones together,
 * then single sites, then pairs, until it has enough distinct readings. Sites refer to characters
 * by grapheme index, so both functions must split the reading in the same way.
 */
#include "TesselCore/input/TypoFixer.h"

#include <algorithm>
#include <array>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"

namespace tessel::TypoFixer {
namespace {

// Priors of each kind of typo, before the position bonus.
constexpr double smallTsuPrior = 3.0;
constexpr double smallYPrior = 3.0;
constexpr double smallPairPrior = 2.5;
constexpr double voicedPrior = 2.0;
// The rarest voiced kana, ぢ at rank 19, still gets 2.0 - 0.95 = 1.05, which stays above a
// half-voiced site even with its position bonus. A longer order or a larger step could break that.
constexpr double voicedRankStep = 0.05;
constexpr double halfVoicedPrior = 1.0;
// Later positions rank slightly higher, by at most this much.
constexpr double positionBonus = 0.01;

constexpr std::string_view smallTsu = "っ";
constexpr std::string_view tsu = "つ";

// The tables as text: each character of a key row maps to the character at the same place.
constexpr std::string_view beforeSmallTsuKana =
    "かきくけこがぎぐげごさしすせそざじずぜぞたちつてとだぢづでどはひふへほばびぶべぼぱぴぷぺぽ";
constexpr std::string_view beforeSmallYKana = "きしちにひみりぎじぢびぴ";
constexpr std::pair<std::string_view, std::string_view> smallYRows = {"やゆよ", "ゃゅょ"};
// Previous character, then the current characters and their small forms.
constexpr std::array<std::array<std::string_view, 3>, 7> pairRows = {{
    {"ふ", "あいえお", "ぁぃぇぉ"},
    {"て", "い", "ぃ"},
    {"で", "いゆ", "ぃゅ"},
    {"う", "いえお", "ぃぇぉ"},
    {"ち", "え", "ぇ"},
    {"し", "え", "ぇ"},
    {"じ", "え", "ぇ"},
}};
constexpr std::pair<std::string_view, std::string_view> voicedRows = {
    "かきくけこさしすせそたちつてとはひふへほ", "がぎぐげござじずぜぞだぢづでどばびぶべぼ"};
// Voiced kana from the commonest typo to the rarest.
constexpr std::string_view voicedOrder = "がだでじどごぶばぎずぜぞべぼびぐげざづぢ";
constexpr std::pair<std::string_view, std::string_view> halfVoicedRows = {"はひふへほ",
                                                                          "ぱぴぷぺぽ"};

using CharacterMap = std::unordered_map<std::string, std::string>;

// Pairs the two rows by position and ignores the surplus of a longer one. Keys are normalised
// because sites() looks up normalised characters; values stay as written.
CharacterMap mapOf(std::pair<std::string_view, std::string_view> rows) {
  CharacterMap map;
  const auto from = graphemes(rows.first);
  const auto to = graphemes(rows.second);
  for (std::size_t index = 0; index < from.size() && index < to.size(); ++index) {
    map.emplace(nfcKey(from[index]), std::string(to[index]));
  }
  return map;
}

std::unordered_set<std::string> setOf(std::string_view characters) {
  std::unordered_set<std::string> set;
  for (const auto character : graphemes(characters)) {
    set.insert(nfcKey(character));
  }
  return set;
}

struct Tables {
  std::unordered_set<std::string> beforeSmallTsu = setOf(beforeSmallTsuKana);
  std::unordered_set<std::string> beforeSmallY = setOf(beforeSmallYKana);
  CharacterMap smallY = mapOf(smallYRows);
  // The outer key is the previous character, the inner one the current character.
  std::unordered_map<std::string, CharacterMap> pairs = [] {
    std::unordered_map<std::string, CharacterMap> rows;
    for (const auto& [previous, current, small] : pairRows) {
      rows.emplace(nfcKey(previous), mapOf({current, small}));
    }
    return rows;
  }();
  CharacterMap voiced = mapOf(voicedRows);
  std::unordered_map<std::string, std::size_t> voicedRank = [] {
    std::unordered_map<std::string, std::size_t> ranks;
    const auto order = graphemes(voicedOrder);
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
      ranks.emplace(nfcKey(order[rank]), rank);
    }
    return ranks;
  }();
  CharacterMap halfVoiced = mapOf(halfVoicedRows);
};

// The tables are built on the first call and never change afterwards, so references and pointers
// into them stay valid.
const Tables& tables() {
  static const Tables built;
  return built;
}

// Gives a pointer into the map, or null when the key is missing, so callers can test and use the
// result of one search.
template <class Map>
const typename Map::mapped_type* lookUp(const Map& map, const std::string& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

} // namespace

std::vector<Site> sites(std::string_view reading) {
  const Tables& table = tables();
  std::vector<std::string> characters;
  for (const auto character : graphemes(reading)) {
    characters.push_back(nfcKey(character));
  }
  const std::size_t count = characters.size();
  std::vector<Site> found;
  for (std::size_t e = 0; e < count; ++e) {
    const auto index = static_cast<std::int64_t>(e);
    // The fraction stays below 1, so the bonus is smaller than one voiced rank step and only
    // orders sites whose priors are otherwise equal. The second of four characters gets 0.0025.
    const double bonus = static_cast<double>(e) / static_cast<double>(count) * positionBonus;
    const std::string& current = characters[e];
    // A つ at the end has no following kana and gets no small form. In かつた the つ is at index 1 of 3
    // and scores about 3.003.
    if (current == tsu && e + 1 < count && table.beforeSmallTsu.contains(characters[e + 1])) {
      found.push_back({index, std::string(smallTsu), Kind::small, smallTsuPrior + bonus});
    }
    // The small vowels and small や, ゆ, よ depend on the kana before them, which the first character
    // lacks.
    if (e >= 1) {
      const std::string& previous = characters[e - 1];
      if (const auto* small = lookUp(table.smallY, current);
          small != nullptr && table.beforeSmallY.contains(previous)) {
        found.push_back({index, *small, Kind::small, smallYPrior + bonus});
      }
      // For example, い after て becomes ぃ, but い after か has no row and is left alone.
      if (const auto* row = lookUp(table.pairs, previous)) {
        if (const auto* small = lookUp(*row, current)) {
          found.push_back({index, *small, Kind::small, smallPairPrior + bonus});
        }
      }
    }
    if (const auto* voiced = lookUp(table.voiced, current)) {
      // The rank is looked up by the table's value as written, so the voiced rows need the same
      // composed spelling that nfcKey gives the ranks.
      const auto* rank = lookUp(table.voicedRank, *voiced);
      const double rankPenalty = rank == nullptr ? 0 : voicedRankStep * static_cast<double>(*rank);
      found.push_back({index, *voiced, Kind::dakuten, voicedPrior - rankPenalty + bonus});
    }
    // Kana of the は row get a second site at the same index: は yields ば at 1.65 and ぱ at 1.0,
    // before the bonus. fixes() has to keep such sites apart.
    if (const auto* halfVoiced = lookUp(table.halfVoiced, current)) {
      found.push_back({index, *halfVoiced, Kind::handakuten, halfVoicedPrior + bonus});
    }
  }
  // Highest prior first; the stable sort leaves equal priors in reading order.
  std::stable_sort(found.begin(), found.end(),
                   [](const Site& a, const Site& b) { return a.prior > b.prior; });
  return found;
}

std::vector<Fix> fixes(std::string_view reading, std::int64_t limit, std::int64_t maxFixes) {
  const auto ordered = sites(reading);
  // Returning for a limit below 1 also keeps a negative value from turning into a huge unsigned
  // one.
  if (ordered.empty() || limit < 1) {
    return {};
  }
  const auto wanted = static_cast<std::uint64_t>(limit);
  // A negative maximum becomes 0, which makes every group too large and the result empty.
  const auto mostChanges = static_cast<std::uint64_t>(std::max<std::int64_t>(maxFixes, 0));
  std::vector<std::string_view> characters = graphemes(reading);
  // Seeded with the reading itself, so a change that leads back to it is never offered as a fix.
  std::set<std::string> seen = {nfcKey(reading)};
  std::vector<Fix> result;

  // Applies a group of sites; false once enough fixes are collected.
  const auto apply = [&](const std::vector<const Site*>& group) {
    // A skipped group must not end the search, so this reports whether more fixes are wanted, not
    // whether the group was used.
    if (group.empty() || group.size() > mostChanges) {
      return result.size() < wanted;
    }
    // Holds views into the reading and into the sites' own text, so the sites must outlive this
    // call; unchanged characters keep their original bytes.
    std::vector<std::string_view> changed = characters;
    Fix fix;
    for (const Site* site : group) {
      const auto index = static_cast<std::size_t>(site->index);
      // Two replacements for one character, such as づ and っ for つ, cannot both apply, so the whole
      // group is dropped.
      const bool samePlaceTwice = std::any_of(group.begin(), group.end(), [&](const Site* other) {
        return other != site && other->index == site->index;
      });
      if (samePlaceTwice || index >= changed.size()) {
        return result.size() < wanted;
      }
      changed[index] = site->to;
      fix.kinds.push_back(site->kind);
    }
    for (const auto character : changed) {
      fix.reading += character;
    }
    // Different groups can spell the same reading; the first to arrive keeps its place and its
    // kinds.
    if (seen.insert(nfcKey(fix.reading)).second) {
      result.push_back(std::move(fix));
    }
    return result.size() < wanted;
  };

  std::vector<const Site*> smallSites;
  for (const auto& site : ordered) {
    if (site.kind == Kind::small) {
      smallSites.push_back(&site);
    }
  }
  // A lone small site is left to the single pass below.
  if (smallSites.size() > 1) {
    // The sites are already in prior order, so the cut keeps the likeliest ones. This is the only
    // group that can hold more than two changes.
    smallSites.resize(std::min<std::uint64_t>(smallSites.size(), mostChanges));
    if (!apply(smallSites)) {
      return result;
    }
  }
  // For かつた with room for ten fixes of two changes, this pass gives かった, がつた, かつだ and かづた, and the
  // pairs then begin with がった and かっだ.
  for (const auto& site : ordered) {
    if (!apply({&site})) {
      return result;
    }
  }
  if (mostChanges > 1) {
    // Pairs run by their better site first, so all pairs with the top site come before any without
    // it.
    for (std::size_t first = 0; first < ordered.size(); ++first) {
      for (std::size_t second = first + 1; second < ordered.size(); ++second) {
        if (!apply({&ordered[first], &ordered[second]})) {
          return result;
        }
      }
    }
  }
  return result;
}

} // namespace tessel::TypoFixer
