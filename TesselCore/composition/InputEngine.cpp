/*
 * Turns key events into edits of the composition or the host field. For each event, handle checks
 * the key, picks a sink for the current mode and dispatches. In kana mode the sink is the
 * composition itself; in the other modes an AlnumSink divides the text between composition and
 * host field; without a composition the host field is used directly. Two short memories link
 * successive keys: lastToggle_ lets repeated taps cycle through a key's characters, and
 * lastDeleted_ tells a word delete what was just removed. Times are passed in by the caller and
 * must come from one clock.
 */
#include "TesselCore/composition/InputEngine.h"

#include <algorithm>
#include <utility>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Overloaded.h"
#include "TesselCore/composition/RomajiComposer.h"
#include "TesselCore/input/KanaTables.h"
#include "TesselCore/input/WordDelete.h"
#include "TesselCore/words/AlnumWords.h"
#include "TesselCore/words/SymbolWords.h"

namespace tessel {
namespace {

// The last character of the text before the caret, when there is one.
std::optional<std::string> lastCharacter(const std::optional<std::string>& context) {
  if (!context || context->empty()) {
    return std::nullopt;
  }
  return std::string(lastGraphemes(*context, 1));
}

bool endsWith(const std::optional<std::string>& context, std::string_view text) {
  // An unknown context matches nothing, so a tap then starts a new character instead of replacing
  // one.
  return context && hasSuffix(*context, text);
}

bool isCentreKey(std::int64_t index) {
  return index >= 0 && index < static_cast<std::int64_t>(KanaTables::keyCount);
}

bool isDirection(FlickDirection direction) {
  // The enum may hold a number cast by the host, so the range is tested on the raw value.
  const auto raw = static_cast<std::int64_t>(direction);
  return raw >= 0 && raw < static_cast<std::int64_t>(FlickKey::directionCount);
}

// The alphabet and number modes' sink: alphanumeric input into the composition where the
// switches ask for it, everything else into the host field after committing the reading. Built
// for one call and never kept, so it holds the host field only for that call.
class AlnumSink final : public TextSink {
public:
  AlnumSink(std::shared_ptr<CompositionManager> composition, std::shared_ptr<TextSink> direct,
            bool alnum, bool digits)
      : composition_(std::move(composition)), direct_(std::move(direct)), alnum_(alnum),
        digits_(digits) {}

  // The reading when composing, else the text before the caret in the composition's field.
  std::optional<std::string> contextBefore() const override {
    return composition_->contextBefore();
  }

  void insert(std::string_view text) override {
    // Symbols are tested first because they must not join a reading. Letters or digits after a
    // symbol commit it too, so symbols and alphanumerics are not mixed in one composition.
    if (SymbolWords::composes(text)) {
      // A symbol with variants starts its own composition.
      composition_->commitAsIs();
      composition_->insert(text);
    } else if (composes(text)) {
      if (SymbolWords::composes(composition_->reading())) {
        composition_->commitAsIs();
      }
      composition_->insert(text);
    } else {
      // The reading is committed before the direct insert, so that it lands in front of the new
      // text.
      composition_->commitAsIs();
      composition_->clearPredictions();
      direct_->insert(text);
    }
  }

  void replaceLast(std::string_view text) override {
    // A copy, as the composition may change its reading in the calls below.
    const std::string reading = composition_->reading();
    const bool readingIsSymbol = SymbolWords::composes(reading);
    // The replacement must be of the same kind as the reading, symbol for symbol or alphanumeric
    // for alphanumeric, to stay in the composition. Otherwise the reading is committed, and the
    // character to replace then stands in the host field.
    if (!reading.empty() && ((composes(text) && !readingIsSymbol) ||
                             (SymbolWords::composes(text) && readingIsSymbol))) {
      composition_->replaceLast(text);
      return;
    }
    composition_->commitAsIs();
    direct_->replaceLast(text);
  }

  void deleteBackward() override { composition_->deleteBackward(); }

  void moveCursor(std::int64_t by) override {
    // The reading is settled where it stands before the caret leaves it.
    composition_->commitAsIs();
    composition_->moveCursor(by);
  }

private:
  // Whether the text goes into the composition rather than the host field.
  bool composes(std::string_view text) const {
    if (!AlnumWords::composes(text)) {
      return false;
    }
    if (alnum_) {
      return true;
    }
    // With only the digit switch on, a digit joins a reading of digits: 5 after 12 composes, but 5
    // after a1 goes to the host field.
    const std::string& reading = composition_->reading();
    return digits_ && isAsciiDigits(text) && isAsciiDigits(reading);
  }

  std::shared_ptr<CompositionManager> composition_;
  std::shared_ptr<TextSink> direct_;
  bool alnum_;
  bool digits_;
};

} // namespace

InputEngine::InputEngine(std::weak_ptr<TextSink> sink,
                         std::shared_ptr<CompositionManager> composition)
    : directSink_(std::move(sink)), composition_(std::move(composition)) {}

std::shared_ptr<TextSink> InputEngine::activeSink() const {
  // Locked once per key, so the field lives through its handling. If it is gone, the alphabet and
  // number modes have no sink and handle drops the key, while kana input still reaches the
  // composition. The switches are copied into the AlnumSink, so a change counts from the next key.
  auto direct = directSink_.lock();
  if (mode_ != InputMode::kana && composition_ && direct) {
    return std::make_shared<AlnumSink>(composition_, std::move(direct), composeAlnum,
                                       composeDigits);
  }
  if (mode_ == InputMode::kana && composition_) {
    return composition_;
  }
  return direct;
}

std::shared_ptr<TextSink> InputEngine::spaceTarget(const std::shared_ptr<TextSink>& active) const {
  // Spaces and line feeds bypass the composition; the active sink serves only when the host field
  // is gone.
  if (auto direct = directSink_.lock()) {
    return direct;
  }
  return active;
}

const FlickKey* InputEngine::keyAt(std::int64_t index) const {
  const std::vector<FlickKey>& keys = KanaTables::keys(mode_);
  // The tables differ by mode, so the index is checked against the current one; callers treat null
  // as a key that does nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= keys.size()) {
    return nullptr;
  }
  return &keys[static_cast<std::size_t>(index)];
}

bool InputEngine::hasReading() const {
  return composition_ && !composition_->reading().empty();
}

void InputEngine::clearPredictions() {
  if (composition_) {
    composition_->clearPredictions();
  }
}

void InputEngine::handle(const KeyEvent& event, double now) {
  // The host sends indices 0 to 11 and the five directions; anything else would read past the
  // key tables, so it is dropped before it can change anything.
  if (const auto* tapped = std::get_if<KeyEvent::Tap>(&event.value)) {
    if (!isCentreKey(tapped->index)) {
      return;
    }
  } else if (const auto* flicked = std::get_if<KeyEvent::Flick>(&event.value)) {
    if (!isCentreKey(flicked->index) || !isDirection(flicked->direction)) {
      return;
    }
  }
  const std::shared_ptr<TextSink> sink = activeSink();
  if (!sink) {
    return;
  }
  // The tapped key's cycle ends here for every key but two: the mode key ends it only when the
  // mode changes (useMode), the toggle undo steps it back. A tap of the same key again
  // continues the cycle that stood before it.
  const std::optional<Toggle> cycle = lastToggle_;
  if (!std::holds_alternative<KeyEvent::SetMode>(event.value) &&
      !std::holds_alternative<KeyEvent::UndoToggle>(event.value)) {
    lastToggle_.reset();
  }
  // CycleMode can set mode_ directly because the cycle was already ended above. SetMode goes
  // through useMode, which ends it only on a real change.
  std::visit(Overloaded{
                 [&](const KeyEvent::Tap& key) { tap(*sink, key.index, now, cycle); },
                 [&](const KeyEvent::Flick& key) { flick(*sink, key.index, key.direction); },
                 [&](const KeyEvent::SetMode& key) { useMode(key.mode); },
                 [&](const KeyEvent::Text& key) { sink->insert(key.text); },
                 [&](const KeyEvent::Romaji& key) {
                   // Letters need the composer only in kana mode; elsewhere, or without one, they
                   // are inserted as they come.
                   if (mode_ == InputMode::kana && romaji) {
                     romaji->type(key.text);
                   } else {
                     sink->insert(key.text);
                   }
                 },
                 [&](const KeyEvent::Delete&) { deleteBackward(*sink, now); },
                 [&](const KeyEvent::Space&) { space(sink); },
                 [&](const KeyEvent::Enter&) { enter(sink); },
                 [&](const KeyEvent::DeleteWord&) { deleteWord(*sink, now); },
                 [&](const KeyEvent::OtherSpace&) { otherSpace(sink); },
                 [&](const KeyEvent::Next&) { next(*sink, cycle.has_value()); },
                 [&](const KeyEvent::Previous&) { previous(*sink); },
                 [&](const KeyEvent::UndoToggle&) { undoToggle(*sink, now); },
                 [&](const KeyEvent::CycleMode&) { mode_ = tessel::next(mode_); },
             },
             event.value);
}

void InputEngine::tap(TextSink& sink, std::int64_t index, double now,
                      const std::optional<Toggle>& previous) {
  const FlickKey* found = keyAt(index);
  if (!found) {
    return;
  }
  const FlickKey& key = *found;
  if (key.kind != FlickKey::Kind::chars) {
    applyKey(sink, key);
    return;
  }
  // Both front() and the modulo below need at least one character.
  if (key.toggle.empty()) {
    return;
  }
  // No cycle is stored here, so tapping a key twice types its first character twice and the toggle
  // undo has nothing to step back.
  if (flickOnly) {
    sink.insert(key.toggle.front());
    return;
  }
  // A tap exactly at the time-out still cycles; the field must still end with what the last
  // tap wrote, or the caret has moved away and a new character starts.
  if (previous && previous->slot == index && previous->mode == mode_ &&
      now - previous->time <= toggleTimeout && endsWith(sink.contextBefore(), previous->text)) {
    // Wraps round: with three characters, position 2 goes to (2 + 1) % 3 = 0. The stored time is
    // renewed as well, so the next tap gets the full time-out again.
    const std::size_t position = (previous->index + 1) % key.toggle.size();
    const std::string entry = key.toggle[position];
    sink.replaceLast(entry);
    lastToggle_ = Toggle{index, mode_, position, entry, now};
    return;
  }
  const std::string entry = key.toggle.front();
  sink.insert(entry);
  lastToggle_ = Toggle{index, mode_, 0, entry, now};
}

void InputEngine::flick(TextSink& sink, std::int64_t index, FlickDirection direction) {
  const FlickKey* found = keyAt(index);
  if (!found) {
    return;
  }
  const FlickKey& key = *found;
  if (key.kind != FlickKey::Kind::chars) {
    applyKey(sink, key);
    return;
  }
  // A direction without an output types nothing, though the tap cycle has already ended.
  if (auto entry = key.output(direction)) {
    sink.insert(*entry);
  }
}

// The transform and case keys rewrite the character before the caret, if they have a form for
// it; in any direction.
void InputEngine::applyKey(TextSink& sink, const FlickKey& key) {
  // Asked through the sink, so the key works on the reading while composing and on the host text
  // otherwise.
  const auto last = lastCharacter(sink.contextBefore());
  if (!last) {
    return;
  }
  std::optional<std::string> replacement;
  if (key.kind == FlickKey::Kind::transform) {
    replacement = KanaTables::transformNext(*last);
  } else if (key.kind == FlickKey::Kind::caseToggle) {
    replacement = KanaTables::caseToggled(*last);
  }
  if (replacement) {
    sink.replaceLast(*replacement);
  }
}

void InputEngine::deleteBackward(TextSink& sink, double now) {
  // True means the composer has used up the key itself, so the sink must not delete as well.
  if (mode_ == InputMode::kana && romaji && romaji->deleteBackward()) {
    lastDeleted_.reset();
    return;
  }
  // Only a character removed from the host text is remembered, and it has to be read before the
  // delete. Deleting inside a reading clears the memory.
  if (hasReading()) {
    lastDeleted_.reset();
  } else if (auto last = lastCharacter(sink.contextBefore())) {
    lastDeleted_ = Deleted{std::move(*last), now};
  } else {
    lastDeleted_.reset();
  }
  sink.deleteBackward();
}

void InputEngine::deleteWord(TextSink& sink, double now) {
  std::optional<std::string> justDeleted;
  // Strictly less: a gap of exactly justDeletedSeconds is too long, unlike the tap time-out, which
  // still counts at its limit.
  if (lastDeleted_ && now - lastDeleted_->time < justDeletedSeconds) {
    justDeleted = lastDeleted_->character;
  }
  // Used for one word delete only, so a second one in quick succession does not see the same
  // character again.
  lastDeleted_.reset();
  // In kana mode the composition handles the word delete even without a reading; in the other
  // modes only while something is composed.
  if (composition_ && (mode_ == InputMode::kana || hasReading())) {
    composition_->deleteWord(justDeleted);
    return;
  }
  const std::string before = sink.contextBefore().value_or("");
  // The whole count is worked out from the text as it stands before the first delete.
  const std::size_t count = WordDelete::count(before, justDeleted);
  for (std::size_t step = 0; step < count; ++step) {
    sink.deleteBackward();
  }
}

void InputEngine::space(const std::shared_ptr<TextSink>& sink) {
  if (composition_) {
    // While composing kana, space steps through the candidates and writes nothing. In the other
    // modes it commits the reading as typed, then writes the space.
    if (hasReading() && mode_ == InputMode::kana) {
      composition_->selectNext();
      return;
    }
    if (hasReading()) {
      composition_->commitAsIs();
    }
    clearPredictions();
  }
  // Kana mode writes the ideographic space unless halfWidthKanaSpace is set; the other modes write
  // the ASCII one.
  const bool ideographic = mode_ == InputMode::kana && !halfWidthKanaSpace;
  spaceTarget(sink)->insert(ideographic ? ideographicSpace : asciiSpace);
}

void InputEngine::otherSpace(const std::shared_ptr<TextSink>& sink) {
  if (composition_) {
    if (hasReading()) {
      // Here the reading is committed in kana mode too, with the selected candidate if there is
      // one, and a space always follows.
      composition_->commitSelectedOrReading();
    }
    clearPredictions();
  }
  // The exact negation of the test in space(), so the two keys give different spaces in every mode
  // and setting.
  const bool ideographic = mode_ != InputMode::kana || halfWidthKanaSpace;
  spaceTarget(sink)->insert(ideographic ? ideographicSpace : asciiSpace);
}

void InputEngine::enter(const std::shared_ptr<TextSink>& sink) {
  // With a reading, enter only confirms it; the line feed takes another press.
  if (hasReading()) {
    composition_->commitSelectedOrReading();
    return;
  }
  clearPredictions();
  spaceTarget(sink)->insert(lineFeed);
}

void InputEngine::next(TextSink& sink, bool confirmsTap) {
  // The arrow confirms the tapped character, so that the same key starts a new one.
  if (confirmsTap) {
    // handle has already reset lastToggle_, so returning is enough: the next tap finds no cycle
    // and inserts a first character.
    return;
  }
  // While composing kana, the arrows resize the focused clause instead of moving the caret.
  if (hasReading() && mode_ == InputMode::kana) {
    composition_->moveBoundary(1);
  } else {
    sink.moveCursor(1);
  }
}

void InputEngine::previous(TextSink& sink) {
  if (hasReading() && mode_ == InputMode::kana) {
    composition_->moveBoundary(-1);
  } else {
    sink.moveCursor(-1);
  }
}

void InputEngine::undoToggle(TextSink& sink, double now) {
  // Works only in the mode of the tap and while the tapped text still stands before the caret;
  // otherwise it would rewrite an unrelated character.
  if (!lastToggle_ || lastToggle_->mode != mode_ ||
      !endsWith(sink.contextBefore(), lastToggle_->text)) {
    return;
  }
  const Toggle previous = *lastToggle_;
  const FlickKey* key = keyAt(previous.slot);
  if (!key) {
    return;
  }
  const std::vector<std::string>& toggle = key->toggle;
  if (toggle.empty()) {
    return;
  }
  // One step back with wrap-round: with three characters, position 0 gives (0 + 3 - 1) % 3 = 2.
  // The size is added before 1 is taken off because the type is unsigned.
  const std::size_t position = (previous.index % toggle.size() + toggle.size() - 1) % toggle.size();
  const std::string entry = toggle[position];
  sink.replaceLast(entry);
  // The new position and time are stored, so a quick tap of the same key cycles on from here.
  lastToggle_ = Toggle{previous.slot, mode_, position, entry, now};
}

// Side text takes the alphanumeric route in every mode. A kana reading is committed first, while
// an alphanumeric or symbol reading is left for AlnumSink to extend or commit.
void InputEngine::insertSideText(std::string_view text) {
  lastToggle_.reset();
  auto direct = directSink_.lock();
  if (composition_ && direct) {
    const std::string reading = composition_->reading();
    if (!reading.empty() && !AlnumWords::composes(reading) && !SymbolWords::composes(reading)) {
      composition_->commitAsIs();
    }
    AlnumSink(composition_, std::move(direct), composeAlnum, composeDigits).insert(text);
    return;
  }
  if (direct) {
    direct->insert(text);
  }
}

void InputEngine::useMode(InputMode mode) {
  // Choosing the mode already in use leaves the tap cycle running.
  if (mode == mode_) {
    return;
  }
  mode_ = mode;
  lastToggle_.reset();
}

} // namespace tessel
