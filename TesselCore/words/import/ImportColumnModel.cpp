/*
 * Asks a language model which columns of some sample lines hold the word and the reading, and
 * turns its free text into column numbers. guess joins the lines into a prompt, runs the model on
 * a thread of its own, waits up to the limit, and hands an answer that came in time to parse,
 * which picks out the numbers with two ICU patterns.
 */
#include "TesselCore/words/import/ImportColumnModel.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <charconv>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "TesselCore/base/Log.h"

namespace tessel::ImportColumnModel {

// The answer form in the last line must stay in step with the two patterns below. "none" has no
// digits, so the reading pattern finds nothing and the mapping goes without a reading.
const std::string_view instructions =
    "渡すのは、ユーザー辞書を書き出したファイルの最初の数行です。各行は区切り文字で"
    "列に分かれています。\n"
    "「登録する言葉（表記）」の列と「その読み（ひらがな・カタカナ）」の列を、0 から数えた列番号で"
    "答えてください。\n"
    "読みの列がなければ none とし、次の 1 行だけで答えてください: word=<番号> reading=<番号 または "
    "none>";

namespace {

// Spaces around the equals sign are allowed, but case counts, since the patterns are compiled
// without flags.
constexpr const char* wordPattern = R"(word\s*=\s*(\d+))";
constexpr const char* readingPattern = R"(reading\s*=\s*(\d+))";

// Compiled once; matchers are made per call, so threads share only the immutable pattern.
const icu::RegexPattern& compiled(const char* pattern) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  auto* regex =
      icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), 0, parseError, status);
  if (U_FAILURE(status) || regex == nullptr) {
    logFatal("words.import", std::string("built-in pattern ") + pattern +
                                 " does not compile: " + u_errorName(status));
  }
  return *regex;
}

const icu::RegexPattern& wordRegex() {
  // compiled makes a new pattern on each call and nothing frees it; the static limits that to one,
  // and its initialisation is thread-safe.
  static const icu::RegexPattern& regex = compiled(wordPattern);
  return regex;
}

const icu::RegexPattern& readingRegex() {
  static const icu::RegexPattern& regex = compiled(readingPattern);
  return regex;
}

// The number after the first match of the pattern; nothing without a match or when its
// digits are not ASCII or do not fit.
std::optional<std::int64_t> entry(const icu::RegexPattern& pattern,
                                  const icu::UnicodeString& answer) {
  UErrorCode status = U_ZERO_ERROR;
  // The matcher refers to the answer without copying it, so the string must outlive it.
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(answer, status));
  if (U_FAILURE(status) || !matcher || !matcher->find(status) || U_FAILURE(status)) {
    return std::nullopt;
  }
  const auto group = matcher->group(1, status);
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  std::string digits;
  group.toUTF8String(digits);
  std::int64_t value = 0;
  // \d also matches non-ASCII digits, where from_chars stops. For "1２" it reads 1 and ends early,
  // so the end check is what rejects the entry.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc{} || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

std::string joined(std::span<const std::string> lines) {
  std::string text;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (index > 0) {
      text += '\n';
    }
    text += lines[index];
  }
  return text;
}

} // namespace

std::optional<WordImport::Mapping> parse(std::string_view answer) {
  // StringPiece takes a 32-bit length, so a longer answer is cut at INT32_MAX bytes instead of
  // wrapping to a negative size.
  const auto text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(answer.data(), static_cast<int32_t>(std::min<std::size_t>(
                                          answer.size(), static_cast<std::size_t>(INT32_MAX)))));
  const auto word = entry(wordRegex(), text);
  if (!word) {
    return std::nullopt;
  }
  WordImport::Mapping mapping{*word, entry(readingRegex(), text)};
  if (mapping.reading == mapping.word) {
    mapping.reading.reset();
  }
  return mapping;
}

std::optional<WordImport::Mapping> guess(std::span<const std::string> sample, LanguageModel& model,
                                         std::chrono::milliseconds limit) {
  if (!model.isAvailable()) {
    return std::nullopt;
  }
  const std::string prompt = joined(sample);
  // The worker uses these locals by reference, so they are declared before the thread and
  // destroyed after it.
  std::mutex mutex;
  std::condition_variable ended;
  bool finished = false;
  std::optional<std::string> answer;
  std::jthread call([&](std::stop_token stop) {
    auto response = model.respond(instructions, prompt, stop);
    const std::scoped_lock lock(mutex);
    // The stop is requested with this mutex held, so the worker either finishes first and keeps
    // its answer, or sees the stop and drops it.
    answer = stop.stop_requested() ? std::nullopt : std::move(response);
    finished = true;
    ended.notify_all();
  });
  {
    std::unique_lock lock(mutex);
    if (!ended.wait_for(lock, limit, [&] { return finished; })) {
      // The limit only triggers the request; a model slow to heed it keeps guess waiting longer.
      call.request_stop();
    }
    // The call ends either way: with its answer, or soon after the stop.
    ended.wait(lock, [&] { return finished; });
  }
  call.join();
  if (!answer) {
    return std::nullopt;
  }
  return parse(*answer);
}

} // namespace tessel::ImportColumnModel
