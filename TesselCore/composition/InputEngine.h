#pragma once
// The key handling of the 12-key keyboard: turns key events into edits of the host's text field,
// through the composition in kana mode and, where the switches ask for it, for alphanumeric
// input as well. Cycles a key's characters on repeated taps, steps the small/voiced transform
// and the case toggle, and carries out delete, word delete, space, enter, the arrows and the
// mode keys.
//
// The engine owns no timer: every time rule compares the time stamps the host passes with each
// event (seconds from any clock that only moves forward). It reads no settings and stores
// nothing; the host sets the switches. The host calls it from one thread, one call at a time,
// and must not destroy it from inside a hook that one of its calls runs.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "TesselCore/base/InputMode.h"
#include "TesselCore/composition/CompositionManager.h"
#include "TesselCore/input/FlickDirection.h"
#include "TesselCore/input/FlickKey.h"
#include "TesselCore/input/TextSink.h"

namespace tessel {

// One key event of the keyboard.
struct KeyEvent {
  // A tap on the centre key with that index, 0 to 11.
  struct Tap {
    std::int64_t index = 0;
    bool operator==(const Tap&) const = default;
  };
  // A flick on that centre key in that direction.
  struct Flick {
    std::int64_t index = 0;
    FlickDirection direction = FlickDirection::center;
    bool operator==(const Flick&) const = default;
  };
  struct SetMode {
    InputMode mode = InputMode::kana;
    bool operator==(const SetMode&) const = default;
  };
  // A finished text for the active sink to insert.
  struct Text {
    std::string text;
    bool operator==(const Text&) const = default;
  };
  // A key of the QWERTY (romaji) layout.
  struct Romaji {
    std::string text;
    bool operator==(const Romaji&) const = default;
  };
  struct Delete {
    bool operator==(const Delete&) const = default;
  };
  struct Space {
    bool operator==(const Space&) const = default;
  };
  struct Enter {
    bool operator==(const Enter&) const = default;
  };
  struct DeleteWord {
    bool operator==(const DeleteWord&) const = default;
  };
  // The space of the other width.
  struct OtherSpace {
    bool operator==(const OtherSpace&) const = default;
  };
  // The right arrow.
  struct Next {
    bool operator==(const Next&) const = default;
  };
  // The left arrow.
  struct Previous {
    bool operator==(const Previous&) const = default;
  };
  // Steps a tapped key's cycle back.
  struct UndoToggle {
    bool operator==(const UndoToggle&) const = default;
  };
  // The mode key.
  struct CycleMode {
    bool operator==(const CycleMode&) const = default;
  };

  std::variant<Tap, Flick, SetMode, Text, Romaji, Delete, Space, Enter, DeleteWord, OtherSpace,
               Next, Previous, UndoToggle, CycleMode>
      value;

  bool operator==(const KeyEvent&) const = default;
};

class RomajiComposer;

class InputEngine final {
public:
  // How long after a tap the next tap of the same key still cycles, by default.
  static constexpr double defaultToggleTimeout = 1.0;
  // A delete counts as "just deleted" for a word delete for less than this many seconds.
  static constexpr double justDeletedSeconds = 2.0;
  static constexpr std::string_view ideographicSpace = "\u3000";
  static constexpr std::string_view asciiSpace = " ";
  static constexpr std::string_view lineFeed = "\n";

  // The host field is held weakly; the composition (optional) for the engine's whole life.
  // Mode kana, every switch off, no toggle or delete remembered.
  InputEngine(std::weak_ptr<TextSink> sink, std::shared_ptr<CompositionManager> composition);

  // Settable by the host.
  double toggleTimeout = defaultToggleTimeout;
  // A tap always gives the key's first character and never cycles.
  bool flickOnly = false;
  // In the alphabet and number modes alphanumeric input goes into the composition.
  bool composeAlnum = false;
  // The same for runs of digits only.
  bool composeDigits = false;
  // In kana mode the space key gives the ASCII space instead of U+3000.
  bool halfWidthKanaSpace = false;
  // When present, the kana mode sends romaji keys through it.
  std::shared_ptr<RomajiComposer> romaji;

  InputMode mode() const { return mode_; }
  // True while a tapped key's cycle can go on.
  bool isToggling() const { return lastToggle_.has_value(); }

  // Carries out one key event at the host's time stamp `now`, in seconds. A key index outside
  // 0 to 11 or a direction outside the five is ignored and changes nothing. With no sink to
  // write into (the host field released where the composition does not stand in) the event is
  // dropped, mode changes included.
  void handle(const KeyEvent& event, double now);
  // A text from the column beside the keys or a similar side control.
  void insertSideText(std::string_view text);
  // Sets the mode without an event; another mode forgets the tapped key's cycle.
  void useMode(InputMode mode);
  // The next tap starts a new character.
  void cancelToggle() { lastToggle_.reset(); }

private:
  struct Toggle {
    std::int64_t slot = 0;
    InputMode mode = InputMode::kana;
    std::size_t index = 0;
    std::string text;
    double time = 0;
  };
  struct Deleted {
    std::string character;
    double time = 0;
  };

  // The sink this event writes into, computed afresh; empty when there is none.
  std::shared_ptr<TextSink> activeSink() const;
  // The host field when it is alive, else the active sink.
  std::shared_ptr<TextSink> spaceTarget(const std::shared_ptr<TextSink>& active) const;
  // The current mode's key at `index`; null outside its table.
  const FlickKey* keyAt(std::int64_t index) const;
  bool hasReading() const;
  void clearPredictions();

  // `previous` is the cycle as it stood before the tap.
  void tap(TextSink& sink, std::int64_t index, double now, const std::optional<Toggle>& previous);
  void flick(TextSink& sink, std::int64_t index, FlickDirection direction);
  void applyKey(TextSink& sink, const FlickKey& key);
  void deleteBackward(TextSink& sink, double now);
  void deleteWord(TextSink& sink, double now);
  void space(const std::shared_ptr<TextSink>& sink);
  void otherSpace(const std::shared_ptr<TextSink>& sink);
  void enter(const std::shared_ptr<TextSink>& sink);
  // With `confirmsTap` (a cycle stood before the arrow) the arrow only ends the cycle.
  void next(TextSink& sink, bool confirmsTap);
  void previous(TextSink& sink);
  void undoToggle(TextSink& sink, double now);

  std::weak_ptr<TextSink> directSink_;
  const std::shared_ptr<CompositionManager> composition_;
  InputMode mode_ = InputMode::kana;
  std::optional<Toggle> lastToggle_;
  std::optional<Deleted> lastDeleted_;
};

} // namespace tessel
