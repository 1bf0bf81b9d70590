#pragma once
// What a text field looked like when text was meant for it, and the rule that tells whether
// the field seen now is still that field and that place, so that held-back text is not typed
// into another field. Characters are whole grapheme clusters compared canonically.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

struct VoiceTargetSnapshot {
  // Characters kept of the text before and after the cursor.
  static constexpr std::size_t beforeKept = 80;
  static constexpr std::size_t afterKept = 40;

  std::string document; // the host's identifier of the field's document
  std::string before;   // at most the last 80 characters before the cursor
  std::string after;    // at most the first 40 characters after it
  // Characters of the keyboard's own typed text that existed at the snapshot; a negative count
  // counts as 0.
  std::int64_t ownCount = 0;
  // Whether the host's text context is known to show the field's text (true), known to stay
  // blank (false), or unknown.
  std::optional<bool> echo;

  VoiceTargetSnapshot() = default;
  // Keeps the last 80 characters of `before` and the first 40 of `after`.
  VoiceTargetSnapshot(std::string document, std::string_view before, std::string_view after,
                      std::int64_t ownCount, std::optional<bool> echo);

  bool operator==(const VoiceTargetSnapshot&) const = default;
};

namespace VoiceTargetRule {

// Characters compared after and before the cursor.
inline constexpr std::size_t afterCompared = 20;
inline constexpr std::size_t beforeCompared = 40;

// Whether the field now (`document`, and `before` and `after` the cursor, absent when the host
// reports none) is still the snapshot's field and place, given the keyboard's own typed text
// `own`. The same document; text after the cursor on both sides or on neither, agreeing in its
// first 20 characters; the text before the cursor ending (last 40 characters) as the snapshot's
// did followed by what the keyboard typed since. A blank context before the cursor is trusted
// only as `allowBlind` and the snapshot's `echo` say.
bool same(const VoiceTargetSnapshot& snapshot, std::string_view document,
          std::optional<std::string_view> before, std::optional<std::string_view> after,
          std::string_view own, bool allowBlind);

} // namespace VoiceTargetRule

} // namespace tessel
