/*
 * Decides whether a model's tidied text may stand in for the transcript. The check strips wrapping
 * from the answer, settles empty, equal and badly sized answers, then compares digit runs and
 * finally kana readings; the first test that fails gives the reason code. Lengths are counted in
 * graphemes, not bytes.
 */
#include "TesselCore/voice/cleanup/TidyGuard.h"

#include <algorithm>
#include <array>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/WidthFold.h"
#include "TesselCore/voice/cleanup/AnswerText.h"
#include "TesselCore/words/book/WordBook.h"

namespace tessel::TidyGuard {

namespace {

constexpr std::array<std::string_view, 4> answerMarkers{"<聞き取り>", "</聞き取り>", "出力：",
                                                        "出力:"};

} // namespace

std::vector<std::string> characters(std::string_view text) {
  std::vector<std::string> out;
  for (std::string_view g : graphemes(text)) {
    out.emplace_back(nfcKey(g));
  }
  return out;
}

std::string cleanedAnswer(std::string_view heard, std::string_view tidied) {
  std::string text(trimmedWhitespaceAndNewlines(tidied));
  // The second trim removes the space a label leaves behind, which would otherwise hide an opening
  // quote from the test below.
  text =
      std::string(trimmedWhitespaceAndNewlines(AnswerText::removingMarkers(text, answerMarkers)));
  // A lone quote would be both first and last mark, and the slice would run from 1 to 0. With two
  // graphemes, 「」 becomes empty.
  if (graphemeCount(text) < 2) {
    return text;
  }
  const std::string_view first = firstGraphemes(text, 1);
  const std::string_view last = lastGraphemes(text, 1);
  const bool brackets = first == "「" && last == "」";
  const bool quotes = first == "\"" && last == "\"";
  if ((brackets || quotes) && firstGraphemes(heard, 1) != first) {
    return std::string(graphemeSlice(text, 1, graphemeCount(text) - 1));
  }
  return text;
}

std::optional<Verdict> openingVerdict(std::string_view trimmedHeard, std::string_view answer,
                                      bool lowerBound) {
  if (answer.empty()) {
    return Verdict::reject("empty");
  }
  if (canonicallyEqual(answer, trimmedHeard)) {
    return Verdict::same();
  }
  // An empty transcript counts as one character, which avoids dividing by zero: an answer of one
  // character has ratio 1 and passes, two give 2 and fail.
  const std::size_t heardCount = graphemeCount(trimmedHeard);
  const double ratio = static_cast<double>(graphemeCount(answer)) /
                       static_cast<double>(heardCount < 2 ? 1 : heardCount);
  // Both bounds are inclusive: for 16 characters heard, 8 pass and 7 fail; for 10 heard, 15 pass
  // and 16 fail.
  if ((lowerBound && ratio < minRatio) || ratio > maxRatio) {
    return Verdict::reject("length");
  }
  return std::nullopt;
}

Verdict check(std::string_view heard, std::string_view tidied) {
  const std::string answer = cleanedAnswer(heard, tidied);
  const std::string_view trimmedHeard = trimmedWhitespaceAndNewlines(heard);
  if (auto opening = openingVerdict(trimmedHeard, answer, true)) {
    return *opening;
  }
  const std::vector<std::string> heardRuns = digitRuns(trimmedHeard);
  // Runs are compared whole, so 10 is new to a transcript with 1 and 0. Dropped or repeated runs
  // pass.
  for (const std::string& run : digitRuns(answer)) {
    if (std::find(heardRuns.begin(), heardRuns.end(), run) == heardRuns.end()) {
      return Verdict::reject("digit");
    }
  }
  const std::size_t added = addedKana(trimmedHeard, answer);
  const std::size_t kana = graphemeCount(kanaReading(trimmedHeard));
  // At 59 kana the division would give 1, so the fixed 2 applies; 60 gives 2 and 90 gives 3.
  const std::size_t allowed =
      kana < 2 * kanaPerAllowance ? smallAllowance : kana / kanaPerAllowance;
  if (added > allowed) {
    return Verdict::reject("words");
  }
  return Verdict::accept(answer);
}

std::vector<std::string> digitRuns(std::string_view text) {
  std::string folded = toHalfWidth(text);
  if (folded.empty()) {
    folded = std::string(text);
  }
  std::vector<std::string> runs;
  std::string run;
  // Going byte by byte works because no byte of a multibyte UTF-8 character is an ASCII digit.
  for (char c : folded) {
    if (isAsciiDigit(c)) {
      run += c;
    } else if (!run.empty()) {
      runs.push_back(std::move(run));
      run.clear();
    }
  }
  if (!run.empty()) {
    runs.push_back(std::move(run));
  }
  return runs;
}

std::string kanaReading(std::string_view text) {
  std::string out;
  for (char32_t c : scalars(WordBook::readingOfSentence(text))) {
    if ((c >= U'ぁ' && c <= U'ゖ') || c == U'ー') {
      out += fromScalar(c);
    }
  }
  return out;
}

std::size_t addedKana(std::string_view heard, std::string_view tidied) {
  const std::vector<std::string> a = characters(kanaReading(heard));
  const std::vector<std::string> b = characters(kanaReading(tidied));
  if (b.empty()) {
    return 0;
  }
  // The common length is at most b.size(), so the unsigned difference cannot wrap. An unheard
  // ほんとうに counts 5.
  return b.size() - commonLength(a, b);
}

} // namespace tessel::TidyGuard
