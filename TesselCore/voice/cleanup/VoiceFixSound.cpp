/*
 * Measures how alike two texts sound and lists kana readings close to a given one. `sound` takes
 * the kana reading of both texts, splits them into moras and compares these; `rejectNear` holds
 * the result against a rule and the evidence from `Evidence::fromContext`, and answers with a
 * reason code or nothing. `nearReadings` goes the other way and makes variants of one reading,
 * each by a single change. No state is kept between calls, so the caller has to count the near
 * edits.
 */
#include "TesselCore/voice/cleanup/VoiceFixSound.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/CaseMapping.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/KanaLatin.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/voice/cleanup/TidyGuard.h"

namespace tessel::VoiceFix {

namespace {

// Each kana with the kana it may be heard as, in order.
constexpr std::array<std::pair<std::string_view, std::array<std::string_view, 3>>, 46> neighbours{{
    {"か", {"が"}},
    {"が", {"か"}},
    {"き", {"ぎ"}},
    {"ぎ", {"き"}},
    {"く", {"ぐ"}},
    {"ぐ", {"く"}},
    {"け", {"げ"}},
    {"げ", {"け"}},
    {"こ", {"ご"}},
    {"ご", {"こ"}},
    {"さ", {"ざ"}},
    {"ざ", {"さ"}},
    {"す", {"ず"}},
    {"ず", {"す"}},
    {"せ", {"ぜ"}},
    {"ぜ", {"せ"}},
    {"そ", {"ぞ"}},
    {"ぞ", {"そ"}},
    {"た", {"だ"}},
    {"だ", {"た"}},
    {"て", {"で"}},
    {"で", {"て"}},
    {"と", {"ど"}},
    {"ど", {"と"}},
    {"ふ", {"ぶ"}},
    {"ぶ", {"ふ"}},
    {"じ", {"し"}},
    {"ば", {"は"}},
    {"び", {"ひ"}},
    {"べ", {"へ"}},
    {"ぼ", {"ほ"}},
    {"し", {"じ", "ひ"}},
    {"ち", {"じ"}},
    {"つ", {"ず"}},
    {"は", {"ば", "ぱ", "わ"}},
    {"ひ", {"び", "し", "い"}},
    {"へ", {"べ", "え"}},
    {"ほ", {"ぼ", "お"}},
    {"い", {"え", "ひ"}},
    {"え", {"い"}},
    {"う", {"お"}},
    {"お", {"う", "ほ"}},
    {"わ", {"は"}},
    {"ら", {"だ"}},
    {"り", {"い"}},
    {"ん", {"む"}},
}};

bool isSmallKana(std::string_view character) {
  for (std::string_view small : graphemes(smallKana)) {
    if (canonicallyEqual(small, character)) {
      return true;
    }
  }
  return false;
}

} // namespace

Evidence Evidence::fromContext(std::optional<std::vector<std::string>> lowConfidence,
                               const Context& context) {
  // The parts are joined without separators, which suffices for `rejectNear` because it looks up
  // single characters here.
  std::string text = context.before + context.after + context.previous;
  for (const NameHints::Hint& hint : context.words) {
    text += hint.word;
  }
  return Evidence{std::move(lowConfidence), std::move(text)};
}

// Levenshtein distance with two rows: at the start of round i, `previous[j]` is the distance
// between the first i items of `a` and the first j of `b`. From そ, う, し to そ, う, し, ん it is 1.
std::size_t editDistance(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::size_t> previous(b.size() + 1);
  std::vector<std::size_t> current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) {
    previous[j] = j;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    current[0] = i + 1;
    for (std::size_t j = 0; j < b.size(); ++j) {
      const std::size_t substitution = previous[j] + (canonicallyEqual(a[i], b[j]) ? 0 : 1);
      current[j + 1] = std::min({substitution, previous[j + 1] + 1, current[j] + 1});
    }
    // The finished row becomes `previous`, which is why the result is read from there; for an
    // empty `a` it still holds the starting row, giving the length of `b`.
    std::swap(previous, current);
  }
  return previous[b.size()];
}

std::pair<std::size_t, std::size_t> commonEnds(const std::vector<std::string>& a,
                                               const std::vector<std::string>& b) {
  std::size_t prefix = 0;
  while (prefix < a.size() && prefix < b.size() && canonicallyEqual(a[prefix], b[prefix])) {
    ++prefix;
  }
  std::size_t suffix = 0;
  // The suffix may use just what the prefix left over, so the two cannot overlap. For か, か against
  // か the prefix is 1 and the suffix 0; counting か twice would put the end of the middle before
  // its start in `sound`.
  while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
         canonicallyEqual(a[a.size() - 1 - suffix], b[b.size() - 1 - suffix])) {
    ++suffix;
  }
  return {prefix, suffix};
}

std::vector<std::string> moras(std::string_view reading) {
  std::vector<std::string> out;
  for (std::string_view character : graphemes(reading)) {
    // A small kana joins the mora before it, so that a pair such as きょ counts once. At the start
    // of a reading it has nothing to join and stands alone.
    if (isSmallKana(character) && !out.empty()) {
      out.back() += character;
    } else {
      out.emplace_back(character);
    }
  }
  return out;
}

std::string vowel(std::string_view mora) {
  std::string storage;
  const std::string_view key = nfcView(mora, storage);
  // These three stand for themselves; ー is not resolved to the vowel before it, so おー and おお
  // differ in vowels.
  if (key == "ん" || key == "っ" || key == "ー") {
    return std::string(key);
  }
  const std::string latin = lowercased(hiraganaToLatin(key));
  // Searched from the end, since the vowel closes the mora: "kyo" gives "o".
  for (auto it = latin.rbegin(); it != latin.rend(); ++it) {
    if (std::string_view("aiueo").find(*it) != std::string_view::npos) {
      return std::string(1, *it);
    }
  }
  // Two moras without a vowel both give this mark and so compare as equal.
  return "?";
}

std::string reading(std::string_view text) {
  std::string storage;
  // Composed first, so that か with a separate voicing mark reads like が.
  return TidyGuard::kanaReading(nfcView(text, storage));
}

std::optional<Sound> sound(std::string_view from, std::string_view to) {
  const std::string readingFrom = reading(from);
  const std::string readingTo = reading(to);
  if (readingFrom.empty() || readingTo.empty()) {
    return std::nullopt;
  }
  const std::vector<std::string> mf = moras(readingFrom);
  const std::vector<std::string> mt = moras(readingTo);
  // Cutting off the common ends does not change the edit distance; it makes the table smaller. For
  // そうしと and そうしんと the prefix is 3 and the suffix 1, leaving nothing against ん, a distance of 1.
  const std::pair<std::size_t, std::size_t> ends = commonEnds(mf, mt);
  const std::size_t prefix = ends.first;
  const std::size_t suffix = ends.second;
  const auto middle = [&](const std::vector<std::string>& m) {
    return std::vector<std::string>(m.begin() + static_cast<std::ptrdiff_t>(prefix),
                                    m.end() - static_cast<std::ptrdiff_t>(suffix));
  };
  Sound result;
  result.same = canonicallyEqual(readingFrom, readingTo);
  result.morasFrom = static_cast<int>(std::min<std::size_t>(mf.size(), INT32_MAX));
  result.morasTo = static_cast<int>(std::min<std::size_t>(mt.size(), INT32_MAX));
  result.moraDistance =
      static_cast<int>(std::min<std::size_t>(editDistance(middle(mf), middle(mt)), INT32_MAX));
  result.vowelsSame = mf.size() == mt.size();
  // Starting from equal lengths keeps `mt[i]` in range, and the loop stops at the first differing
  // vowel.
  for (std::size_t i = 0; result.vowelsSame && i < mf.size(); ++i) {
    result.vowelsSame = vowel(mf[i]) == vowel(mt[i]);
  }
  // With equal vowels, a differing mora differs in its consonant, as か and が do. Otherwise the
  // count keeps its initial value.
  if (result.vowelsSame) {
    for (std::size_t i = 0; i < mf.size(); ++i) {
      result.consonantDiffs += canonicallyEqual(mf[i], mt[i]) ? 0 : 1;
    }
  }
  return result;
}

// The first failing check names the reason, so the order of the checks decides which code is
// reported.
std::optional<std::string> rejectNear(const Edit& edit, const NearRule& rule,
                                      const Evidence& evidence, int nearCount) {
  if (nearCount >= rule.maxPerUtterance) {
    return "near-many";
  }
  // Any 曜 rejects the edit, even on both sides, while 月 rejects it when just one side has it, so
  // 月末 to 月初 goes on to the later checks.
  if (contains(edit.from, "曜") || contains(edit.to, "曜") ||
      contains(edit.from, "月") != contains(edit.to, "月")) {
    return "near-date";
  }
  if (rule.requireKindNear && edit.kind != "near") {
    return "near-kind";
  }
  const std::optional<Sound> heard = sound(edit.from, edit.to);
  if (!heard) {
    return "unreadable";
  }
  if (heard->moraDistance > rule.maxMoraDistance) {
    return "near-far";
  }
  // The shorter reading decides, because one changed mora weighs more in a short word.
  if (std::min(heard->morasFrom, heard->morasTo) < rule.minMoras) {
    return "near-short";
  }
  if (rule.requireLowConfidence) {
    // A missing list counts as no sign of doubt, so the edit is rejected when the rule asks for
    // one. A listed word must lie wholly within the replaced text.
    const bool unsure = evidence.lowConfidence &&
                        std::any_of(evidence.lowConfidence->begin(), evidence.lowConfidence->end(),
                                    [&](const std::string& word) {
                                      return !word.empty() && contains(edit.from, word);
                                    });
    if (!unsure) {
      return "near-confident";
    }
  }
  if (rule.requireContextWord) {
    // One shared character is enough, but hiragana does not count, as particles and endings turn
    // up in almost any context. For 送信ボタン, a context with 送る passes through 送.
    const std::vector<std::string> characters = TidyGuard::characters(edit.to);
    const bool found = std::any_of(characters.begin(), characters.end(), [&](const auto& c) {
      const std::vector<char32_t> s = scalars(c);
      const bool hiragana = s.size() == 1 && s[0] >= U'ぁ' && s[0] <= U'ん';
      return !hiragana && contains(evidence.contextText, c);
    });
    if (!found) {
      return "near-context";
    }
  }
  return std::nullopt;
}

std::vector<std::string> nearReadings(std::string_view reading, int limit) {
  const std::vector<std::string_view> characters = graphemes(reading);
  const std::vector<std::string> c(characters.begin(), characters.end());
  // `c` keeps the characters as written for building candidates and `keys` serves the comparisons,
  // so both must split the reading at the same places.
  const std::vector<std::string> keys = TidyGuard::characters(reading);
  std::vector<std::string> result;
  // Turning away a limit of zero or less here also keeps the cast in `offer` from making a
  // negative limit huge.
  if (c.size() < 2 || c.size() > 10 || limit <= 0) {
    return result;
  }
  const auto join = [](const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
      out += part;
    }
    return out;
  };
  const std::string original = join(c);
  // Candidates keep the order in which they are offered, so the limit favours changes near the
  // start. Duplicates do arise: in かうう, inserting う after the second or the third kana gives the
  // same text.
  const auto offer = [&](const std::vector<std::string>& candidate) {
    const std::string text = join(candidate);
    const auto same = [&](const std::string& other) { return canonicallyEqual(text, other); };
    if (!same(original) && std::none_of(result.begin(), result.end(), same) &&
        result.size() < static_cast<std::size_t>(limit)) {
      result.push_back(text);
    }
  };
  // For はし the order is ばし, ぱし, わし, はじ, はひ, then はし with う, っ, ん or ー added; a limit of 4 ends at
  // はじ.
  for (std::size_t n = 0; n < c.size(); ++n) {
    for (const auto& [kana, heardAs] : neighbours) {
      if (kana != keys[n]) {
        continue;
      }
      for (std::string_view other : heardAs) {
        // Rows with fewer than three neighbours are filled up with empty views.
        if (other.empty()) {
          continue;
        }
        std::vector<std::string> candidate = c;
        candidate[n] = std::string(other);
        offer(candidate);
      }
    }
    // The first character is exchanged but not removed, and nothing is inserted directly behind
    // it.
    if (n == 0) {
      continue;
    }
    // These sounds are easily lost in hearing, so a variant without them is offered: こうえん gives
    // こえん.
    if (keys[n] == "ー" || keys[n] == "っ" || keys[n] == "ん" || keys[n] == "う") {
      std::vector<std::string> candidate = c;
      candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(n));
      offer(candidate);
    }
    for (std::string_view inserted : {"う", "っ", "ん", "ー"}) {
      std::vector<std::string> candidate = c;
      candidate.insert(candidate.begin() + static_cast<std::ptrdiff_t>(n) + 1,
                       std::string(inserted));
      offer(candidate);
    }
  }
  return result;
}

} // namespace tessel::VoiceFix
