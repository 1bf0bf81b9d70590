/*
 * Builds the texts offered for typed ASCII letters and digits, and finds the counter word in a
 * committed number. Control starts in candidates: it turns away what composes refuses, puts the
 * input first, then hands over to addLetterForms, addNumberForms or, for a mix, fullWidth alone.
 * Both helpers write to one ResultList, so the order of the add calls is the order of the result
 * and repeats fall out. A form that does not suit the number comes back absent, and the list skips
 * it.
 */
#include "TesselCore/words/AlnumWords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unicode/uchar.h>
#include <unordered_set>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/CaseMapping.h"
#include "TesselCore/base/DecimalInteger.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"

namespace tessel::AlnumWords {
namespace {

// One offset serves the whole range: 0x21 + 0xFEE0 is 0xFF01 and 0x7E + 0xFEE0 is 0xFF5E. The
// space at 0x20 stays outside because its wide form, U+3000, is not at that distance.
constexpr char32_t firstFullWidthSource = 0x21;
constexpr char32_t lastFullWidthSource = 0x7E;
constexpr char32_t fullWidthOffset = 0xFEE0;

// Counted forms put before the other number forms.
constexpr std::size_t leadingCountedForms = 2;
// Digits a number may have to carry a value for the counter rules.
constexpr std::size_t maxValuedDigits = 3;
// The separator of grouped numbers and its spacing.
constexpr std::string_view groupSeparator = ",";
constexpr std::size_t groupSize = 3;

// Indexed by digit value. The entry for zero is used only when the whole number is zero; kanji
// skips zeros inside a number.
constexpr std::array<std::string_view, 10> kanjiDigits = {"〇", "一", "二", "三", "四",
                                                          "五", "六", "七", "八", "九"};
constexpr std::array<std::string_view, 4> placeUnits = {"", "十", "百", "千"};
// Indexed by the group of four digits counted from the right. Four groups of four places make 16
// digits, so maxKanjiDigits cannot grow without a new entry here.
constexpr std::array<std::string_view, 4> groupUnits = {"", "万", "億", "兆"};

// The circled numbers lie in separate runs of Unicode, so each run has its own first character and
// circled picks the run by value.
constexpr char32_t circledZero = 0x24EA;
constexpr char32_t circledOne = 0x2460;       // ① to ⑳
constexpr char32_t circledTwentyOne = 0x3251; // ㉑ to ㉟
constexpr char32_t circledThirtySix = 0x32B1; // ㊱ to ㊿
constexpr char32_t romanOne = 0x2160;         // Ⅰ to Ⅻ
constexpr std::int64_t maxCircled = 50;
constexpr std::int64_t maxRoman = 12;
// Most characters circled and roman read.
constexpr std::size_t maxSmallNumberLength = 2;

// Counters that only suit small values, with the values they suit.
struct ValueRange {
  std::string_view counter;
  std::int64_t first;
  std::int64_t last;
};
// Both ends are included. A counter that is missing here suits every number.
constexpr ValueRange limitedCounters[] = {{"つ", 1, 9}, {"月", 1, 12}, {"日", 1, 31}};

// The candidate texts in the order of their first addition, each once.
class ResultList {
public:
  // Adds a text at the end unless it is empty or already there.
  void add(std::string text) {
    // The key is the canonical form, so two spellings of one text count as the same and the first
    // one added stays.
    if (!text.empty() && keys_.insert(nfcKey(text)).second) {
      texts_.push_back(std::move(text));
    }
  }
  // Lets callers pass the result of grouped, kanji, circled or roman without testing it first.
  void add(std::optional<std::string> text) {
    if (text) {
      add(std::move(*text));
    }
  }
  // Moves the texts out, so it can be called only on a list that is being given up.
  std::vector<std::string> texts() && { return std::move(texts_); }

private:
  std::vector<std::string> texts_;
  std::unordered_set<std::string> keys_;
};

// The whole-number value of a character that is one scalar, when it has one.
std::optional<int> digitValue(std::string_view character) {
  const auto all = scalars(character);
  if (all.size() != 1) {
    return std::nullopt;
  }
  // ICU returns a double because some characters stand for fractions. 五 and a full-width 5 both
  // give 5, while 十 (10) and ½ are turned away below.
  const double value = u_getNumericValue(static_cast<UChar32>(all.front()));
  if (value == U_NO_NUMERIC_VALUE || value < 0 || value > 9 || value != std::floor(value)) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// The value of a text read by circled and roman: at most 2 characters, not "0" and another.
std::optional<std::int64_t> smallNumber(std::string_view text) {
  const auto characters = graphemes(text);
  // Only a zero in front of a second character is refused: "05" is absent, "0" is 0 and "+5" is 5.
  // The callers still check the range, since the result may not be a number they can write.
  if (characters.size() > maxSmallNumberLength ||
      (characters.size() == maxSmallNumberLength && characters.front() == "0")) {
    return std::nullopt;
  }
  return parseDecimalInteger(text);
}

// The word with its first character in upper case and the rest as it is.
std::string firstUppercased(std::string_view word) {
  const auto first = firstGraphemes(word, 1);
  // Cuts at the byte length of the whole first character, so a first letter of several bytes is
  // not split.
  return uppercased(first) + std::string(word.substr(first.size()));
}

// The completion re-cased to the input: all capitals for an all-capital input of 2 or more
// characters, a capital first for an input starting with one, else as it is.
std::string recased(std::string_view word, std::string_view input) {
  // A lone capital also equals its own upper case, hence the length test: "A" turns apple into
  // Apple, "AB" turns about into ABOUT.
  if (input.size() >= 2 && uppercased(input) == input) {
    return uppercased(word);
  }
  // Reads the first byte, so the input must not be empty; composes has made sure of that in
  // candidates.
  if (isAsciiUpper(input.front())) {
    return firstUppercased(word);
  }
  return std::string(word);
}

void addLetterForms(ResultList& list, std::string_view input,
                    const std::vector<std::string>& completions) {
  const auto inputLength = input.size(); // ASCII: one character per byte
  const auto lowerInput = lowercased(input);
  for (const auto& word : completions) {
    // The word must be longer than the input, as the input itself and its casings are added
    // anyway. Case is ignored, so "AB" finds about.
    if (graphemeCount(word) > inputLength && hasPrefix(lowercased(word), lowerInput)) {
      list.add(recased(word, input));
    }
  }
  // One of these casings often equals the input, as "abc" does in lower case; the list then drops
  // it.
  list.add(uppercased(input.substr(0, 1)) + lowercased(input.substr(1)));
  list.add(uppercased(input));
  list.add(lowercased(input));
  list.add(fullWidth(input));
}

void addNumberForms(ResultList& list, std::string_view input,
                    const std::vector<std::string>& counterOrder) {
  if (input.size() > maxCountedDigits) {
    list.add(fullWidth(input));
    return;
  }
  const auto groupedInput = grouped(input);
  // Counted forms carry the separators when there are some: 1234 gives 1,234個, while 0123 has no
  // grouped form and stays as typed.
  const std::string written = groupedInput.value_or(std::string(input));
  std::vector<std::string> counted;
  for (const auto& word : counters(input, counterOrder)) {
    counted.push_back(written + word);
  }
  // The order given by the caller may leave fewer than two suitable counters, or none.
  const auto leading = std::min(leadingCountedForms, counted.size());
  for (std::size_t i = 0; i < leading; ++i) {
    list.add(counted[i]);
  }
  list.add(kanji(input));
  list.add(circled(input));
  list.add(roman(input));
  list.add(groupedInput);
  list.add(fullWidth(input));
  // Goes on where the first loop stopped. For 3 the list runs 3個, 3人, 三, ③, Ⅲ, ３ and then 3回 and
  // the rest.
  for (std::size_t i = leading; i < counted.size(); ++i) {
    list.add(counted[i]);
  }
}

} // namespace

const std::vector<std::string>& defaultCounters() {
  // Built on the first call and kept, so the returned reference stays valid. When this list is the
  // order, its first two suitable words become the leading counted forms.
  static const std::vector<std::string> counters = {"個", "人", "回", "時", "分", "日",
                                                    "円", "つ", "本", "枚", "年", "月",
                                                    "歳", "番", "階", "件", "%"};
  return counters;
}

bool hasNonAlnum(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return !isAsciiDigit(c) && !isAsciiLetter(c); });
}

bool composes(std::string_view text) {
  // The empty text needs its own test because hasNonAlnum is false for it.
  return !text.empty() && !hasNonAlnum(text);
}

std::string fullWidth(std::string_view text) {
  auto all = scalars(text);
  for (auto& scalar : all) {
    if (scalar >= firstFullWidthSource && scalar <= lastFullWidthSource) {
      scalar += fullWidthOffset;
    }
  }
  return fromScalars(all);
}

std::optional<std::string> grouped(std::string_view text) {
  const auto characters = graphemes(text);
  const auto count = characters.size();
  // Digits are not required, only ASCII: abcd becomes a,bcd. Callers that want numbers must check
  // for digits themselves.
  if (count < 4 || characters.front() == "0" ||
      std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; })) {
    return std::nullopt;
  }
  std::string result;
  for (std::size_t i = 0; i < count; ++i) {
    // Looks at how many characters are left: in 1234 three remain at index 1, giving 1,234. The
    // test for i > 0 keeps 123456 from starting with a separator.
    if (i > 0 && (count - i) % groupSize == 0) {
      result += groupSeparator;
    }
    result += characters[i];
  }
  return result;
}

std::optional<std::string> kanji(std::string_view text) {
  const auto characters = graphemes(text);
  // Only an ASCII zero counts as a leading zero here; a full-width zero passes and ends as 〇 in
  // the last line.
  if (characters.empty() || characters.size() > maxKanjiDigits ||
      (characters.front() == "0" && text != "0")) {
    return std::nullopt;
  }
  std::vector<int> digits;
  for (const auto character : characters) {
    const auto value = digitValue(character);
    if (!value) {
      return std::nullopt;
    }
    digits.push_back(*value);
  }
  const auto count = digits.size();
  std::string result;
  bool groupWrote = false;
  for (std::size_t i = 0; i < count; ++i) {
    // In 20005 the 2 has four digits to its right, so it is in the ones place of the second group
    // and writes 二万; the zeros write nothing and the 5 adds 五.
    const std::size_t fromRight = count - 1 - i;
    const std::size_t place = fromRight % placeUnits.size();
    const int digit = digits[i];
    if (digit != 0) {
      // 十, 百 and 千 stand alone for a 1; only the ones place writes 一.
      if (digit != 1 || place == 0) {
        result += kanjiDigits[static_cast<std::size_t>(digit)];
      }
      result += placeUnits[place];
      groupWrote = true;
    }
    if (place == 0) {
      // A group of four zeros must not write its unit: 100000001 is 一億一, without 万.
      if (groupWrote) {
        result += groupUnits[fromRight / placeUnits.size()];
      }
      groupWrote = false;
    }
  }
  // Only zeros (such as a full-width zero) still make a number: zero.
  return result.empty() ? std::string(kanjiDigits[0]) : result;
}

std::optional<std::string> circled(std::string_view text) {
  const auto value = smallNumber(text);
  if (!value || *value < 0 || *value > maxCircled) {
    return std::nullopt;
  }
  // The range check comes first because a negative value would turn into a huge one in this
  // unsigned type.
  const auto n = static_cast<char32_t>(*value);
  if (n == 0) {
    return fromScalar(circledZero);
  }
  if (n <= 20) {
    return fromScalar(circledOne + n - 1);
  }
  if (n <= 35) {
    return fromScalar(circledTwentyOne + n - 21);
  }
  return fromScalar(circledThirtySix + n - 36);
}

std::optional<std::string> roman(std::string_view text) {
  const auto value = smallNumber(text);
  if (!value || *value < 1 || *value > maxRoman) {
    return std::nullopt;
  }
  return fromScalar(romanOne + static_cast<char32_t>(*value) - 1);
}

std::vector<std::string> counters(std::string_view number, const std::vector<std::string>& order) {
  std::vector<std::string> suited;
  if (number.empty() || number.size() > maxCountedDigits || order.empty() ||
      !isAsciiDigits(number)) {
    return suited;
  }
  // A number of four or more digits gets no value, which rules out all the limited counters at
  // once. 012 has the value 12 and keeps 月.
  const auto value = number.size() <= maxValuedDigits ? parseDecimalInteger(number) : std::nullopt;
  for (const auto& word : order) {
    const auto limited = std::find_if(
        std::begin(limitedCounters), std::end(limitedCounters),
        [&](const ValueRange& range) { return canonicallyEqual(word, range.counter); });
    if (limited != std::end(limitedCounters) &&
        (!value || *value < limited->first || *value > limited->last)) {
      continue;
    }
    suited.push_back(word);
  }
  return suited;
}

std::optional<std::string> counter(std::string_view text, std::string_view reading) {
  // Must live as long as prefixes, which holds a view into it.
  const auto groupedReading = grouped(reading);
  std::vector<std::string_view> prefixes;
  if (groupedReading) {
    prefixes.push_back(*groupedReading);
  }
  prefixes.push_back(reading);
  for (const auto prefix : prefixes) {
    if (!hasPrefix(text, prefix)) {
      continue;
    }
    // Counts the cut in characters of the text, so it holds even if the prefix spells them with
    // other bytes.
    const auto rest = text.substr(byteOffsetOfGrapheme(text, graphemeCount(prefix)));
    for (const auto& word : defaultCounters()) {
      // The whole rest must match: 12月 with the reading 1 leaves 2月, which is no counter.
      if (canonicallyEqual(rest, word)) {
        return word;
      }
    }
    // No need to try the other prefix: a text cannot begin with both 1,234 and 1234.
    return std::nullopt;
  }
  return std::nullopt;
}

std::vector<std::string> candidates(std::string_view input,
                                    const std::vector<std::string>& completions,
                                    const std::vector<std::string>& counterOrder) {
  ResultList list;
  if (!composes(input)) {
    return {};
  }
  list.add(std::string(input));
  // From here the input is non-empty ASCII, which lets the helpers treat bytes as characters.
  const bool hasDigit = std::any_of(input.begin(), input.end(), isAsciiDigit<char>);
  const bool allDigits = isAsciiDigits(input);
  if (!hasDigit) {
    addLetterForms(list, input, completions);
  } else if (allDigits) {
    addNumberForms(list, input, counterOrder);
  } else {
    list.add(fullWidth(input));
  }
  return std::move(list).texts();
}

} // namespace tessel::AlnumWords
