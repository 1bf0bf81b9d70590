/*
 * Interprets the lines of a text scenario as calls on an input engine and its test field. A key
 * step is parsed into an event and handled at the time the last "at" step set, while the other
 * steps change switches, the mode or the field. Expectations compare the resulting state as
 * strings. Both entry points return false only for a word they do not know; an unknown key or
 * switch is recorded as a test failure instead.
 */
#include "TesselCore/composition/KeySteps_test.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "TesselCore/composition/RomajiComposer.h"

namespace tessel::test {
namespace {

std::string firstWord(const std::string& text) {
  std::istringstream stream(text);
  std::string word;
  stream >> word;
  return word;
}

std::string secondWord(const std::string& text) {
  std::istringstream stream(text);
  std::string word;
  // With a single word the second extraction fails before it clears the string, so the first word
  // is returned.
  stream >> word >> word;
  return word;
}

std::optional<InputMode> modeNamed(const std::string& name) {
  static const std::map<std::string, InputMode> modes = {
      {"kana", InputMode::kana}, {"alphabet", InputMode::alphabet}, {"number", InputMode::number}};
  const auto found = modes.find(name);
  return found == modes.end() ? std::nullopt : std::optional(found->second);
}

std::string modeName(InputMode mode) {
  switch (mode) {
  case InputMode::kana:
    return "kana";
  case InputMode::alphabet:
    return "alphabet";
  case InputMode::number:
    return "number";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

// A direction by name, or any raw number (out-of-range ones included).
FlickDirection directionNamed(const std::string& name) {
  static const std::map<std::string, FlickDirection> directions = {
      {"center", FlickDirection::center},
      {"left", FlickDirection::left},
      {"up", FlickDirection::up},
      {"right", FlickDirection::right},
      {"down", FlickDirection::down}};
  const auto found = directions.find(name);
  // A number is cast unchecked, so "7" yields a direction outside the five and a scenario can test
  // that the engine ignores it. Text that is no number makes stoi throw.
  return found != directions.end() ? found->second : static_cast<FlickDirection>(std::stoi(name));
}

std::optional<KeyEvent> keyEvent(const std::string& rest) {
  const std::string name = firstWord(rest);
  // Skips exactly one separator and keeps the remainder as it stands, so "text a b" gives "a b"
  // with its inner space.
  const std::string argument = rest.size() > name.size() ? rest.substr(name.size() + 1) : "";
  static const std::map<std::string, KeyEvent> plain = {
      {"delete", {KeyEvent::Delete{}}},         {"space", {KeyEvent::Space{}}},
      {"enter", {KeyEvent::Enter{}}},           {"deleteWord", {KeyEvent::DeleteWord{}}},
      {"otherSpace", {KeyEvent::OtherSpace{}}}, {"next", {KeyEvent::Next{}}},
      {"previous", {KeyEvent::Previous{}}},     {"undoToggle", {KeyEvent::UndoToggle{}}},
      {"cycleMode", {KeyEvent::CycleMode{}}}};
  if (const auto found = plain.find(name); found != plain.end()) {
    return found->second;
  }
  if (name == "tap") {
    return KeyEvent{KeyEvent::Tap{std::stoll(argument)}};
  }
  if (name == "flick") {
    return KeyEvent{
        KeyEvent::Flick{std::stoll(firstWord(argument)), directionNamed(secondWord(argument))}};
  }
  if (name == "setMode") {
    // An unknown mode falls through to the empty result, which step() reports as an unknown key.
    if (const auto mode = modeNamed(argument)) {
      return KeyEvent{KeyEvent::SetMode{*mode}};
    }
  }
  if (name == "text") {
    return KeyEvent{KeyEvent::Text{argument}};
  }
  if (name == "romaji") {
    return KeyEvent{KeyEvent::Romaji{argument}};
  }
  return std::nullopt;
}

} // namespace

InputEngine& KeySteps::engine() {
  // Built on first use, so a scenario without a "keyboard" step gets the composition.
  if (!engine_) {
    engine_.emplace(host_, composition_);
  }
  return *engine_;
}

bool KeySteps::step(const std::string& verb, const std::string& rest) {
  if (verb == "field") {
    field_.emplace(rest);
  } else if (verb == "keyboard") {
    // Replacing the engine also drops its switches, mode and remembered toggle; now_ carries on.
    engine_.emplace(host_, rest == "direct" ? nullptr : composition_);
  } else if (verb == "caret") {
    EXPECT_TRUE(field_) << "no field";
    if (field_) {
      field_->moveCursor(std::stoll(rest));
    }
  } else if (verb == "at") {
    // The time stands still until the next "at", so keys in between share one stamp.
    now_ = std::stod(rest);
  } else if (verb == "key") {
    const auto event = keyEvent(rest);
    if (!event) {
      ADD_FAILURE() << "unknown key " << rest;
      // The verb itself was known, so the step counts as taken although it failed.
      return true;
    }
    engine().handle(*event, now_);
  } else if (verb == "set") {
    const std::string name = firstWord(rest);
    const std::string value = secondWord(rest);
    // Every other value, a missing one included, switches off.
    const bool on = value == "on";
    if (name == "flickOnly") {
      engine().flickOnly = on;
    } else if (name == "composeAlnum") {
      engine().composeAlnum = on;
    } else if (name == "composeDigits") {
      engine().composeDigits = on;
    } else if (name == "halfWidthKanaSpace") {
      engine().halfWidthKanaSpace = on;
    } else if (name == "romaji") {
      // Uses the composition even after "keyboard direct", where the engine itself has none.
      engine().romaji = on ? std::make_shared<RomajiComposer>(composition_) : nullptr;
    } else if (name == "toggleTimeout") {
      engine().toggleTimeout = std::stod(value);
    } else {
      ADD_FAILURE() << "unknown switch " << name;
    }
  } else if (verb == "sideText") {
    engine().insertSideText(rest);
  } else if (verb == "useMode") {
    const auto mode = modeNamed(rest);
    EXPECT_TRUE(mode) << rest;
    // The failure above does not stop the scenario; it goes on in kana.
    engine().useMode(mode.value_or(InputMode::kana));
  } else if (verb == "cancelToggle") {
    engine().cancelToggle();
  } else {
    return false;
  }
  return true;
}

bool KeySteps::expect(const std::string& what, const std::string& value) {
  if (what == "field") {
    EXPECT_TRUE(field_) << "no field";
    // A missing field compares as empty text, which avoids reading the empty optional.
    EXPECT_EQ(field_ ? field_->shown() : "", value);
  } else if (what == "mode") {
    EXPECT_EQ(modeName(engine().mode()), value);
  } else if (what == "toggling") {
    EXPECT_EQ(engine().isToggling() ? "yes" : "no", value);
  } else {
    return false;
  }
  return true;
}

} // namespace tessel::test
