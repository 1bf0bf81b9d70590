#include "TesselCore/voice/cleanup/SentenceGuard.h"

#include <algorithm>
#include <array>
#include <set>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/CaseMapping.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/SentenceEnds.h"
#include "TesselCore/base/WidthFold.h"
#include "TesselCore/voice/cleanup/AnswerText.h"
#include "TesselCore/voice/cleanup/CorrectionCues.h"
#include "TesselCore/voice/cleanup/NumberTokens.h"
#include "TesselCore/voice/cleanup/PatternCompiler.h"
#include "TesselCore/voice/cleanup/TidyGuard.h"

namespace tessel::TidyGuard {

namespace {

constexpr std::array<std::string_view, 19> nonNegating{
    "じゃないや", "じゃなくて",     "ではなくて", "少な",     "危な",   "つまらな",   "もったいな",
    "くだらな",   "しょうがな",     "仕方な",     "申し訳な", "すまな", "すみません", "すいません",
    "かもしれな", "かもしれません", "に違いな",   "なくなる", "なくな"};
constexpr std::array<std::string_view, 8> negationMarkers{"ない",   "無い",     "なかっ", "なく",
                                                          "ません", "ませんで", "ずに",   "ぬ。"};
constexpr std::array<std::string_view, 4> negativeKanji{"不", "未", "非", "無"};
constexpr std::array<std::string_view, 28> dateWords{
    "再来週", "明後日", "一昨日", "今週", "来週", "先週", "今月", "来月", "先月", "今年",
    "来年",   "去年",   "今日",   "明日", "昨日", "月曜", "火曜", "水曜", "木曜", "金曜",
    "土曜",   "日曜",   "午前",   "午後", "朝",   "昼",   "夜",   "夕方"};
// Removed from the answer before it is searched for a corrected word.
constexpr std::array<std::string_view, 8> sentenceWordSeparators{"、", "。", "！", "？",
                                                                 "!",  "?",  " ",  "\u3000"};

// A sentence must keep this share (in tenths) of its kana.
constexpr std::size_t keptTenths = 6;
constexpr std::size_t minSentenceKana = 2;
// Added kana: smallAddedAllowance below addedKanaBound kana of reading, else one per
// addedKanaPerAllowance.
constexpr std::size_t smallAddedAllowance = 2;
constexpr std::size_t addedKanaBound = 30;
constexpr std::size_t addedKanaPerAllowance = 15;
// Dropped kana slack: at least minSlack; with a cue 60 % of the reading, else a sixth.
constexpr std::size_t minSlack = 3;
constexpr std::size_t cueSlackTenths = 6;
constexpr std::size_t plainSlackBound = 18;
constexpr std::size_t plainSlackDivisor = 6;

std::string replacingAll(std::string text, std::string_view part, std::string_view with) {
  if (part.empty()) {
    return text;
  }
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, from)) {
    out.append(text, from, at - from);
    out += with;
    from = at + part.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

// The reading of a text for the kana tests.
std::vector<std::string> readingOf(std::string_view text) {
  return characters(kanaReading(bareText(text)));
}

std::vector<std::string> valuesOf(const std::vector<NumberToken>& tokens) {
  std::vector<std::string> values;
  for (const auto& token : tokens) {
    values.push_back(token.value);
  }
  return values;
}

std::vector<std::string> valuesWithUnits(const std::vector<NumberToken>& tokens) {
  std::vector<std::string> out;
  for (const auto& token : tokens) {
    out.push_back(token.value + token.unit);
  }
  return out;
}

std::vector<NumberToken> keptTokens(const std::vector<NumberToken>& tokens,
                                    const std::set<std::size_t>& restated) {
  std::vector<NumberToken> kept;
  for (std::size_t index = 0; index < tokens.size(); ++index) {
    if (!restated.contains(index)) {
      kept.push_back(tokens[index]);
    }
  }
  return kept;
}

bool holds(const std::vector<std::string>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

std::size_t sizeDifference(std::size_t a, std::size_t b) {
  return a > b ? a - b : 0;
}

// The pieces of the text between sentence marks, marks and empty pieces dropped.
std::vector<std::string> piecesBetweenMarks(std::string_view text) {
  std::vector<std::string> pieces;
  std::string piece;
  for (std::string_view g : graphemes(text)) {
    if (isSentenceMark(g)) {
      if (!piece.empty()) {
        pieces.push_back(std::move(piece));
      }
      piece.clear();
    } else {
      piece += g;
    }
  }
  if (!piece.empty()) {
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

// What the checks read off the trimmed transcript and the cleaned answer before they run.
struct Readings {
  std::string_view heard;
  std::string_view answer;
  // The transcript holds a correction cue (違う, いや…).
  bool cue = false;
  std::vector<NumberToken> heardNumbers;
  // The indexes of the heard numbers that a later number restates.
  std::set<std::size_t> restated;
  // The transcript without the restated numbers and the fillers.
  std::string remainder;
  std::vector<NumberToken> answerNumbers;
  std::vector<std::string> heardValues;
  std::vector<std::string> answerValues;
};

Readings readingsOf(std::string_view trimmedHeard, std::string_view answer) {
  Readings readings{.heard = trimmedHeard,
                    .answer = answer,
                    .cue = hasCorrectionCue(trimmedHeard),
                    .heardNumbers = numberTokens(trimmedHeard)};
  readings.restated = restatedIndexes(readings.heardNumbers, trimmedHeard);
  readings.remainder =
      applyFillerRules(removing(tokens(readings.restated, readings.heardNumbers), trimmedHeard));
  readings.answerNumbers = numberTokens(answer);
  readings.heardValues = valuesOf(readings.heardNumbers);
  readings.answerValues = valuesOf(readings.answerNumbers);
  return readings;
}

// Each check gives its rejection, or nothing when the answer passes it.

// "digit": every answer number is a heard one, taken in order, or was spoken as a word.
std::optional<Verdict> answerNumbersVerdict(const Readings& readings) {
  auto pool = readings.heardValues.begin();
  for (const std::string& value : readings.answerValues) {
    const auto found = std::find(pool, readings.heardValues.end(), value);
    if (found != readings.heardValues.end()) {
      pool = std::next(found);
    } else if (!spokenAsWord(value, readings.heard)) {
      return Verdict::reject("digit");
    }
  }
  return std::nullopt;
}

// "repair-lost:" and the word: the answer, read without separators, keeps every corrected word.
std::optional<Verdict> repairVerdict(const Readings& readings) {
  std::string searched = normalizedNumerals(readings.answer);
  for (std::string_view separator : sentenceWordSeparators) {
    searched = replacingAll(std::move(searched), separator, "");
  }
  for (const std::string& word : correctedWords(readings.heard)) {
    if (!contains(searched, word)) {
      return Verdict::reject("repair-lost:" + word);
    }
  }
  return std::nullopt;
}

// "digit": after a correction, an answer with fewer numbers than were heard has them in the
// heard order.
std::optional<Verdict> repairedNumbersVerdict(const Readings& readings) {
  if (readings.answerValues.size() < readings.heardNumbers.size() &&
      !isSubsequence(readings.answerValues, readings.heardValues)) {
    return Verdict::reject("digit");
  }
  return std::nullopt;
}

// "digit-lost": the heard numbers that were not restated stay, with their units and in order.
std::optional<Verdict> keptNumbersVerdict(const Readings& readings) {
  if (!isSubsequence(valuesWithUnits(keptTokens(readings.heardNumbers, readings.restated)),
                     valuesWithUnits(readings.answerNumbers))) {
    return Verdict::reject("digit-lost");
  }
  return std::nullopt;
}

// Whether the measure of the answer equals that of the transcript or of its remainder.
template <typename Measure> bool keepsMeasure(const Readings& readings, Measure measure) {
  const auto answered = measure(readings.answer);
  return answered == measure(readings.heard) || answered == measure(readings.remainder);
}

// "negation": the answer keeps the negation markers and the negative kanji.
std::optional<Verdict> negationVerdict(const Readings& readings) {
  if (!keepsMeasure(readings, negationCount) || !keepsMeasure(readings, negativeKanjiCount)) {
    return Verdict::reject("negation");
  }
  return std::nullopt;
}

// "date": the answer keeps the date words.
std::optional<Verdict> dateVerdict(const Readings& readings) {
  if (!keepsMeasure(readings, dateWordCounts)) {
    return Verdict::reject("date");
  }
  return std::nullopt;
}

// The Latin words of the transcript and the answer.
struct LatinReadings {
  std::vector<std::string> heard;
  std::vector<std::string> answer;
  // The kana that the answer's new Latin words may stand for.
  std::size_t allowance = 0;
};

LatinReadings latinReadingsOf(const Readings& readings) {
  LatinReadings latin{.heard = latinWords(readings.heard), .answer = latinWords(readings.answer)};
  // A word that holds a heard one of three letters or more (iphone15 for iphone) is not new.
  const auto holdsHeard = [&](const std::string& word) {
    return std::any_of(latin.heard.begin(), latin.heard.end(), [&](const std::string& h) {
      return h.size() >= 3 && word.find(h) != std::string::npos;
    });
  };
  std::size_t newWords = 0;
  for (const std::string& word : latin.answer) {
    if (!holds(latin.heard, word) && !holdsHeard(word)) {
      ++newWords;
    }
  }
  latin.allowance = kanaPerLatinWord * newWords;
  return latin;
}

// "latin": the answer keeps every Latin word of the remainder, alone or, from three letters on,
// inside a longer word.
std::optional<Verdict> latinVerdict(const Readings& readings, const LatinReadings& latin) {
  for (const std::string& word : latinWords(readings.remainder)) {
    const bool kept = holds(latin.answer, word) ||
                      (word.size() >= 3 && std::any_of(latin.answer.begin(), latin.answer.end(),
                                                       [&](const std::string& t) {
                                                         return t.find(word) != std::string::npos;
                                                       }));
    if (!kept) {
      return Verdict::reject("latin");
    }
  }
  return std::nullopt;
}

// "latin-order": the answer's heard Latin words come in the heard order.
std::optional<Verdict> latinOrderVerdict(const LatinReadings& latin) {
  std::vector<std::string> common;
  for (const std::string& word : latin.answer) {
    if (holds(latin.heard, word)) {
      common.push_back(word);
    }
  }
  if (!isSubsequence(common, latin.heard)) {
    return Verdict::reject("latin-order");
  }
  return std::nullopt;
}

// "sentence": each heard sentence of minSentenceKana kana or more keeps keptTenths of its kana
// in the answer, less those the new Latin words stand for.
std::optional<Verdict> sentenceVerdict(const Readings& readings,
                                       const std::vector<std::string>& answerKana,
                                       std::size_t latinAllowance) {
  for (const std::string& piece : piecesBetweenMarks(readings.heard)) {
    const std::vector<std::string> sentenceKana = readingOf(applyFillerRules(piece));
    if (sentenceKana.size() >= minSentenceKana) {
      const std::size_t required = sizeDifference(sentenceKana.size(), latinAllowance);
      if (commonLength(sentenceKana, answerKana) * 10 < required * keptTenths) {
        return Verdict::reject("sentence");
      }
    }
  }
  return std::nullopt;
}

// The kana readings of the transcript and the answer compared.
struct KanaCounts {
  std::size_t heard = 0;
  // Answer kana without a partner, in order, in the heard reading.
  std::size_t added = 0;
  // Heard kana without a partner, in order, in the answer's reading.
  std::size_t dropped = 0;
};

KanaCounts kanaCountsOf(const Readings& readings, const std::vector<std::string>& answerKana) {
  const std::vector<std::string> heardKana = readingOf(readings.heard);
  const std::size_t common = commonLength(heardKana, answerKana);
  return {.heard = heardKana.size(),
          .added = answerKana.size() - common,
          .dropped = heardKana.size() - common};
}

// "words": the answer adds no more kana than the length of the heard reading allows.
std::optional<Verdict> addedKanaVerdict(const KanaCounts& kana) {
  const std::size_t allowedAdded =
      kana.heard < addedKanaBound ? smallAddedAllowance : kana.heard / addedKanaPerAllowance;
  if (kana.added > allowedAdded) {
    return Verdict::reject("words");
  }
  return std::nullopt;
}

// The dropped kana allowed beyond the fillers and the new Latin words.
std::size_t droppedSlack(std::size_t heardKana, bool cue) {
  if (cue) {
    return cueSlackTenths * heardKana < 10 * minSlack ? minSlack : cueSlackTenths * heardKana / 10;
  }
  return heardKana < plainSlackBound ? minSlack : heardKana / plainSlackDivisor;
}

// "dropped": the answer drops no more kana than the fillers and restated numbers removed, the
// new Latin words stand for, and the slack.
std::optional<Verdict> droppedKanaVerdict(const Readings& readings, const KanaCounts& kana,
                                          std::size_t latinAllowance) {
  const std::size_t remainderKana = readingOf(readings.remainder).size();
  const std::size_t allowance = sizeDifference(kana.heard, remainderKana) + latinAllowance +
                                droppedSlack(kana.heard, readings.cue);
  if (allowance < kana.dropped) {
    return Verdict::reject("dropped");
  }
  return std::nullopt;
}

} // namespace

bool isSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  std::size_t at = 0;
  for (const std::string& element : part) {
    while (at < whole.size() && whole[at] != element) {
      ++at;
    }
    if (at == whole.size()) {
      return false;
    }
    ++at;
  }
  return true;
}

std::size_t negationCount(std::string_view text) {
  std::string rest(text);
  for (std::string_view phrase : nonNegating) {
    rest = replacingAll(std::move(rest), phrase, "");
  }
  std::size_t count = 0;
  for (std::string_view marker : negationMarkers) {
    count += AnswerText::occurrences(rest, marker);
  }
  return count;
}

std::size_t negativeKanjiCount(std::string_view text) {
  std::size_t count = 0;
  for (std::string_view g : graphemes(text)) {
    if (std::find(negativeKanji.begin(), negativeKanji.end(), g) != negativeKanji.end()) {
      ++count;
    }
  }
  return count;
}

std::map<std::string, std::size_t> dateWordCounts(std::string_view text) {
  std::map<std::string, std::size_t> counts;
  std::string rest(text);
  for (std::string_view word : dateWords) {
    const std::size_t count = AnswerText::occurrences(rest, word);
    if (count > 0) {
      counts[std::string(word)] = count;
      rest = replacingAll(std::move(rest), word, "|");
    }
  }
  return counts;
}

std::vector<std::string> latinWords(std::string_view text) {
  std::string folded = toHalfWidth(text);
  if (folded.empty()) {
    folded = std::string(text);
  }
  std::vector<std::string> words;
  std::string word;
  for (const char c : folded) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(lowercased(word));
      word.clear();
    }
  }
  if (!word.empty()) {
    words.push_back(lowercased(word));
  }
  return words;
}

std::string bareText(std::string_view text) {
  icu::UnicodeString n = toUnicode(normalizedNumerals(text));
  replaceAll(*numberPattern(), n, {});
  std::string out;
  for (const char c : toUtf8(n)) {
    const bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!ascii) {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> sentences(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  for (std::string_view g : graphemes(text)) {
    current += g;
    if (isSentenceMark(g)) {
      out.push_back(std::move(current));
      current.clear();
    }
  }
  if (!AnswerText::trimmedSpaces(current).empty()) {
    out.push_back(std::move(current));
  }
  return out;
}

Verdict check2(std::string_view heard, std::string_view tidied) {
  const std::string answer = cleanedAnswer(heard, tidied);
  const std::string_view trimmedHeard = trimmedWhitespaceAndNewlines(heard);
  if (auto opening = openingVerdict(trimmedHeard, answer, false)) {
    return *opening;
  }
  const Readings readings = readingsOf(trimmedHeard, answer);
  if (auto rejection = answerNumbersVerdict(readings)) {
    return *rejection;
  }
  // A speaker who corrects themselves changes numbers, negations and dates on purpose: the
  // repair checks stand in for the checks that keep them.
  if (readings.cue) {
    if (auto rejection = repairVerdict(readings)) {
      return *rejection;
    }
    if (auto rejection = repairedNumbersVerdict(readings)) {
      return *rejection;
    }
  } else {
    if (auto rejection = keptNumbersVerdict(readings)) {
      return *rejection;
    }
    if (auto rejection = negationVerdict(readings)) {
      return *rejection;
    }
    if (auto rejection = dateVerdict(readings)) {
      return *rejection;
    }
  }

  const LatinReadings latin = latinReadingsOf(readings);
  if (!readings.cue) {
    if (auto rejection = latinVerdict(readings, latin)) {
      return *rejection;
    }
  }
  if (auto rejection = latinOrderVerdict(latin)) {
    return *rejection;
  }

  const std::vector<std::string> answerKana = readingOf(answer);
  if (!readings.cue) {
    if (auto rejection = sentenceVerdict(readings, answerKana, latin.allowance)) {
      return *rejection;
    }
  }
  const KanaCounts kana = kanaCountsOf(readings, answerKana);
  if (auto rejection = addedKanaVerdict(kana)) {
    return *rejection;
  }
  if (auto rejection = droppedKanaVerdict(readings, kana, latin.allowance)) {
    return *rejection;
  }
  return Verdict::accept(answer);
}

std::optional<std::string> restoreNumbers(std::string_view heard, std::string_view tidied) {
  const std::vector<NumberToken> heardTokens = numberTokens(heard);
  const std::vector<NumberToken> kept =
      keptTokens(heardTokens, restatedIndexes(heardTokens, heard));
  const std::string n = normalizedNumerals(tidied);
  const std::vector<NumberToken> answerTokens = numberTokens(n);
  if (answerTokens.empty()) {
    return std::nullopt;
  }
  struct Edit {
    std::size_t start;
    std::size_t end;
    std::string raw;
  };
  std::vector<Edit> edits;
  std::size_t p = 0;
  for (const NumberToken& a : answerTokens) {
    if (p >= kept.size()) {
      return std::nullopt;
    }
    const auto from = kept.begin() + static_cast<std::ptrdiff_t>(p);
    const auto same = std::find_if(from, kept.end(), [&](const NumberToken& k) {
      return k.value == a.value && k.unit == a.unit;
    });
    if (same != kept.end()) {
      p = static_cast<std::size_t>(same - kept.begin()) + 1;
      continue;
    }
    const auto sameUnit =
        std::find_if(from, kept.end(), [&](const NumberToken& k) { return k.unit == a.unit; });
    if (sameUnit == kept.end()) {
      return std::nullopt;
    }
    edits.push_back({a.start, a.end, sameUnit->raw});
    p = static_cast<std::size_t>(sameUnit - kept.begin()) + 1;
  }
  if (edits.empty()) {
    return std::nullopt;
  }
  icu::UnicodeString repaired = toUnicode(n);
  for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
    const auto length = static_cast<std::size_t>(repaired.length());
    if (edit->start > edit->end || edit->end > length) {
      return std::nullopt;
    }
    repaired.replace(static_cast<std::int32_t>(edit->start),
                     static_cast<std::int32_t>(edit->end - edit->start), toUnicode(edit->raw));
  }
  return toUtf8(repaired);
}

std::optional<std::string> mergeBySentence(std::string_view heard, std::string_view tidied) {
  const std::vector<std::string> heardSentences = sentences(heard);
  const std::vector<std::string> answerSentences = sentences(trimmedWhitespaceAndNewlines(tidied));
  if (heardSentences.size() < 2 || heardSentences.size() != answerSentences.size()) {
    return std::nullopt;
  }
  std::string merged;
  bool replaced = false;
  for (std::size_t index = 0; index < heardSentences.size(); ++index) {
    const std::string& h = heardSentences[index];
    const std::string& t = answerSentences[index];
    if (const Verdict verdict = check2(h, t); verdict.kind == Verdict::Kind::accept) {
      merged += verdict.text;
      replaced = true;
      continue;
    }
    if (const auto restored = restoreNumbers(h, t)) {
      if (const Verdict verdict = check2(h, *restored); verdict.kind == Verdict::Kind::accept) {
        merged += verdict.text;
        replaced = true;
        continue;
      }
    }
    merged += AnswerText::trimmedSpaces(h);
  }
  if (!replaced) {
    return std::nullopt;
  }
  return merged;
}

} // namespace tessel::TidyGuard
