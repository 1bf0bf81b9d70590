#pragma once
// Whether a precise-model recognition result is a hallucination: the model's typical invented
// phrases, runaway repetition, silence read as speech, text too fast for the audio, or the
// prompt echoed back.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// A precise-model result with its quality scores.
struct WhisperResult {
  std::string text;
  double noSpeechProb = 0;     // probability that the audio held no speech
  double avgLogProb = 0;       // average log probability of the recognised tokens
  double compressionRatio = 0; // high for repetitive text
  double seconds = 0;          // stored with the result; not read by the judges

  bool operator==(const WhisperResult&) const = default;
};

// One character per Unicode scalar of the text, in order (a combining mark becomes a
// character of its own); ill-formed UTF-8 gives U+FFFD per bad sequence.
std::vector<std::string> scalarCharacters(std::string_view text);

namespace WhisperGuard {

// What the model produces on silence or noise.
inline constexpr std::array<std::string_view, 12> phrases{
    "ご視聴ありがとうございました",
    "ご視聴ありがとうございます",
    "ありがとうございました",
    "お疲れ様でした",
    "チャンネル登録よろしくお願いします",
    "チャンネル登録お願いします",
    "最後までご視聴いただきありがとうございました",
    "字幕",
    "字幕視聴ありがとうございました",
    "おやすみなさい",
    "はい",
    "ん",
};
inline constexpr double compressionLimit = 2.4;
inline constexpr double noSpeechLimit = 0.6;
inline constexpr double logProbLimit = -1.0;
inline constexpr double charsPerSecondLimit = 12.0;

// The comparison form: the text's scalars without white space, newlines, punctuation and the
// marks 、。！？!?・…「」『』（）().
std::string normalized(std::string_view text);

// Whether to distrust the result. An empty comparison form is never a hallucination (the
// picker judges empty results); a NaN score never trips a test.
bool isHallucination(const WhisperResult& result, double audioSeconds,
                     std::span<const std::string> prompt);

} // namespace WhisperGuard

} // namespace tessel
