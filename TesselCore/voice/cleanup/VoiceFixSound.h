#pragma once
// How close two texts sound, mora by mora, and the near rule that lets a one-sound mishearing
// fix through; also readings of close sound for building candidate lists.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/voice/cleanup/VoiceFix.h"

namespace tessel::VoiceFix {

// How two texts compare in sound.
struct Sound {
  bool same = false;       // the hiragana readings are equal
  int morasFrom = 0;       // moras of the first reading
  int morasTo = 0;         // moras of the second reading
  int moraDistance = 0;    // edit distance of the mora sequences
  bool vowelsSame = false; // same mora count and the same vowel at every position
  int consonantDiffs = 0;  // when vowelsSame, positions whose moras differ; else 0

  bool operator==(const Sound&) const = default;
};

// The limits of the near rule.
struct NearRule {
  int maxMoraDistance = 1;
  int minMoras = 2;
  bool requireKindNear = false;      // only edits of kind "near"
  bool requireLowConfidence = false; // only spans the recogniser was unsure of
  bool requireContextWord = false;   // the replacement shares a character with the context
  int maxPerUtterance = 1;           // near edits accepted from one answer

  bool operator==(const NearRule&) const = default;
};

// What is known besides the texts.
struct Evidence {
  std::optional<std::vector<std::string>> lowConfidence; // words the recogniser was unsure of
  std::string contextText; // text that a plausible replacement may draw on

  // The context's before, after and previous texts as they are, then each hint's word.
  static Evidence fromContext(std::optional<std::vector<std::string>> lowConfidence,
                              const Context& context);

  bool operator==(const Evidence&) const = default;
};

// Small kana that join the mora before them.
inline constexpr std::string_view smallKana = "ゃゅょぁぃぅぇぉゎ";

// Levenshtein distance of two sequences of characters or moras, compared canonically.
std::size_t editDistance(const std::vector<std::string>& a, const std::vector<std::string>& b);

// The lengths of the longest common prefix and then of the longest common suffix, which never
// reaches into the prefix; elements compared canonically.
std::pair<std::size_t, std::size_t> commonEnds(const std::vector<std::string>& a,
                                               const std::vector<std::string>& b);

// The moras of a hiragana reading: a character with the small kana that follow it.
std::vector<std::string> moras(std::string_view reading);

// The vowel of a mora: a, i, u, e or o from its Latin transcription; ん, っ and ー are their own;
// "?" when there is none.
std::string vowel(std::string_view mora);

// The hiragana reading (TidyGuard::kanaReading) of the text's NFC form: the tokenizer reads a
// kana and a combining sound mark as two characters.
std::string reading(std::string_view text);

// The sound comparison of a heard span and its replacement; nothing when either has no reading.
std::optional<Sound> sound(std::string_view from, std::string_view to);

// Why an edit that failed the strict reading test may not pass as near ("near-many",
// "near-date", "near-kind", "unreadable", "near-far", "near-short", "near-confident",
// "near-context"), or nothing when it passes.
std::optional<std::string> rejectNear(const Edit& edit, const NearRule& rule,
                                      const Evidence& evidence, int nearCount);

// Readings of close sound: one kana swapped for a neighbour, a ー っ ん う dropped, or one of
// う っ ん ー inserted; at most `limit`, none for readings of fewer than 2 or more than 10
// characters.
std::vector<std::string> nearReadings(std::string_view reading, int limit);

} // namespace tessel::VoiceFix

namespace tessel {

template <>
inline constexpr auto jsonFields<VoiceFix::Sound> =
    std::tuple{field("same", &VoiceFix::Sound::same),
               field("morasFrom", &VoiceFix::Sound::morasFrom),
               field("morasTo", &VoiceFix::Sound::morasTo),
               field("moraDistance", &VoiceFix::Sound::moraDistance),
               field("vowelsSame", &VoiceFix::Sound::vowelsSame),
               field("consonantDiffs", &VoiceFix::Sound::consonantDiffs)};

} // namespace tessel
