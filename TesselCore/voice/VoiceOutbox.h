#pragma once
// How dictated text reaches the text field: typed at once, held back while a tidy pass works on
// it and then typed tidied, or typed raw because something had to go first and replaced by its
// tidied form afterwards. A pure state machine: the host feeds it events (deliver, tidied,
// flush) and carries out the effects each returns, in order, before the next event.
//
// `Target` says where a text goes (the host's record of a text field); the outbox only keeps
// it beside the text and hands it back in effects.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

// Why a text is being typed.
enum class VoiceOutboxStage {
  raw,      // new text delivered without a tidy pass
  tidied,   // the tidy pass's answer for held-back text
  fallback, // held-back text typed as heard because the tidy pass gave no answer
  flush,    // held-back text typed as heard because a flush came before the answer
};

template <>
inline constexpr auto rawCases<VoiceOutboxStage> = rawTable<VoiceOutboxStage>({
    {VoiceOutboxStage::raw, "raw"},
    {VoiceOutboxStage::tidied, "tidied"},
    {VoiceOutboxStage::fallback, "fallback"},
    {VoiceOutboxStage::flush, "flush"},
});

template <std::equality_comparable Target> class VoiceOutbox {
public:
  using Stage = VoiceOutboxStage;

  // Text held back for a tidy pass, with the pass's id.
  struct Waiting {
    std::int64_t id = 0;
    std::string text;
    std::optional<Target> target;

    bool operator==(const Waiting&) const = default;
  };

  // Type the text into the target.
  struct Insert {
    std::string text;
    std::optional<Target> target;
    Stage stage = Stage::raw;

    bool operator==(const Insert&) const = default;
  };
  // Start a tidy pass on the text; its answer comes back through tidied() with this id.
  struct Tidy {
    std::int64_t id = 0;
    std::string text;

    bool operator==(const Tidy&) const = default;
  };
  // The text `flushed`, typed earlier into the target, is to be replaced by `with`. Check
  // VoiceReplaceRule::allowed first.
  struct Replace {
    std::string flushed;
    std::string with;
    std::optional<Target> target;

    bool operator==(const Replace&) const = default;
  };
  using Effect = std::variant<Insert, Tidy, Replace>;
  using Effects = std::vector<Effect>;

  // The text sent to the tidy pass and not typed in any form yet.
  const std::optional<Waiting>& waiting() const { return waiting_; }
  // The latest held-back text that was typed raw before its answer came; its late answer
  // becomes a replacement. Only one is kept.
  const std::optional<Waiting>& flushedLast() const { return flushedLast_; }
  bool isWaiting() const { return waiting_.has_value(); }

  // Types held-back text as heard (stage flush) and remembers it for a late answer.
  Effects flush() {
    Effects effects;
    if (waiting_) {
      flushedLast_ = std::move(waiting_);
      waiting_.reset();
      effects.push_back(Insert{flushedLast_->text, flushedLast_->target, Stage::flush});
    }
    return effects;
  }

  // New text: held-back text is flushed first; then the text is held for a tidy pass (a Tidy
  // effect with a new id) or typed raw. Empty text only flushes.
  Effects deliver(std::string_view text, std::optional<Target> target, bool tidy) {
    Effects effects = flush();
    if (text.empty()) {
      return effects;
    }
    if (tidy) {
      ++nextID_;
      waiting_ = Waiting{nextID_, std::string(text), std::move(target)};
      effects.push_back(Tidy{nextID_, std::string(text)});
    } else {
      effects.push_back(Insert{std::string(text), std::move(target), Stage::raw});
    }
    return effects;
  }

  // The answer of tidy pass `id`; absent when the pass gave no usable answer (hosts pass a
  // rejected answer as absent). For the waiting text: the answer as given, even when empty
  // (stage tidied), or the text as heard (stage fallback). For the last flushed text: a
  // replacement when the answer differs from it (canonically). Any other id changes nothing.
  Effects tidied(std::int64_t id, std::optional<std::string_view> answer) {
    Effects effects;
    if (waiting_ && waiting_->id == id) {
      Waiting held = std::move(*waiting_);
      waiting_.reset();
      if (answer) {
        effects.push_back(Insert{std::string(*answer), std::move(held.target), Stage::tidied});
      } else {
        effects.push_back(Insert{std::move(held.text), std::move(held.target), Stage::fallback});
      }
    } else if (flushedLast_ && flushedLast_->id == id) {
      Waiting flushed = std::move(*flushedLast_);
      flushedLast_.reset();
      if (answer && !canonicallyEqual(*answer, flushed.text)) {
        effects.push_back(
            Replace{std::move(flushed.text), std::string(*answer), std::move(flushed.target)});
      }
    }
    return effects;
  }

  bool operator==(const VoiceOutbox&) const = default;

private:
  std::optional<Waiting> waiting_;
  std::optional<Waiting> flushedLast_;
  std::int64_t nextID_ = 0; // the last tidy id handed out; the first is 1
};

} // namespace tessel
