#pragma once
// The whole-text guard on the language model's tidy answer, and the text measures that the
// other guards on model answers share.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::TidyGuard {

// What to do with a model answer.
struct Verdict {
  enum class Kind { accept, reject, same };

  Kind kind = Kind::same;
  std::string text; // accept: the cleaned answer; reject: the reason code; same: empty

  static Verdict accept(std::string cleaned) { return {Kind::accept, std::move(cleaned)}; }
  static Verdict reject(std::string reason) { return {Kind::reject, std::move(reason)}; }
  static Verdict same() { return {Kind::same, {}}; }

  bool operator==(const Verdict&) const = default;
};

// Read by the host only.
inline constexpr int minCount = 5;

// Length ratio bounds of the answer to the transcript.
inline constexpr double minRatio = 0.5;
inline constexpr double maxRatio = 1.5;
// Added kana allowed below `kanaPerAllowance * 2` kana of reading; above, one per that many.
inline constexpr std::size_t smallAllowance = 2;
inline constexpr std::size_t kanaPerAllowance = 30;

// The answer without surrounding white space, the heard tags, an "出力：" label and, unless
// the transcript begins with the same mark, enclosing 「」 or double quotes.
std::string cleanedAnswer(std::string_view heard, std::string_view tidied);

// The verdict of the opening tests on a cleaned answer: "empty", `same` as the trimmed
// transcript, or "length" above maxRatio (and, when `lowerBound`, below minRatio) of it.
// Absent when the answer goes on to the other tests.
std::optional<Verdict> openingVerdict(std::string_view trimmedHeard, std::string_view answer,
                                      bool lowerBound);

// Accepts, rejects ("empty", "length", "digit", "words") or finds the answer equal to the
// transcript. Pure; never fails.
Verdict check(std::string_view heard, std::string_view tidied);

// The maximal runs of ASCII digits after folding to half width, in text order.
std::vector<std::string> digitRuns(std::string_view text);

// The characters of the text, each in NFC, so that equal elements are canonically equivalent
// characters.
std::vector<std::string> characters(std::string_view text);

// The hiragana (ぁ to ゖ) and long-vowel marks of the sentence reading of the text.
std::string kanaReading(std::string_view text);

// The kana of the tidied reading that have no partner, in order, in the heard reading.
std::size_t addedKana(std::string_view heard, std::string_view tidied);

// The length of the longest common subsequence; two rows of memory.
template <typename T> std::size_t commonLength(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.empty() || b.empty()) {
    return 0;
  }
  std::vector<std::size_t> previous(b.size() + 1, 0);
  std::vector<std::size_t> current(b.size() + 1, 0);
  for (const T& x : a) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      current[j + 1] = x == b[j] ? previous[j] + 1 : std::max(previous[j + 1], current[j]);
    }
    std::swap(previous, current);
  }
  return previous[b.size()];
}

} // namespace tessel::TidyGuard
