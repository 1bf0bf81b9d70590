#pragma once
// Timing values and switches of the marked-text handling, kept as JSON in the app group so that
// the keyboard and its host app use the same ones. Five of the values are sliders (`numbers`);
// `ownEcho` and `sentRestoreWindow` are the time arguments of the ghost and restore checks.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "TesselCore/base/JsonFields.h"

namespace tessel {

struct UnderlineTuning {
  static constexpr std::string_view fileName = "underline-tuning.json";

  double reMarkInterval = 0.1;    // seconds
  double ownEcho = 0.15;          // seconds
  double sentRestoreWindow = 0.4; // seconds
  double ghostCheckDelay = 0.35;  // seconds
  double afterCommitNoRead = 1.0; // seconds
  bool emptiedRecent = false;
  double emptiedWindow = 2.0; // seconds
  bool hostEchoKeep = false;
  double hostEchoPause = 0.5; // seconds
  bool hostEchoPauseUntilType = false;
  bool chatReclear = false;
  double reclearDelay1 = 0.3; // seconds
  double reclearDelay2 = 0.8; // seconds
  bool chatGhostDelete = false;

  // A closed range of allowed values.
  struct Range {
    double lower = 0;
    double upper = 0;

    bool operator==(const Range&) const = default;
  };

  // One slider of the tuning screen.
  struct Number {
    double UnderlineTuning::*key; // the field it edits
    std::string_view title;
    Range range;
    double step;
    std::string_view short_; // the field's tag in the summary
  };

  // Upper limits of the doubles that have no slider (each at least 0).
  static constexpr double emptiedWindowLimit = 10;
  static constexpr double hostEchoPauseLimit = 5;
  static constexpr double reclearDelayLimit = 5;

  // The five sliders, in screen order.
  static std::array<Number, 5> numbers();

  static const UnderlineTuning& defaults();
  bool isDefault() const { return *this == defaults(); }

  // The tuning stored in the app group's file; the defaults when there is no container or file.
  static UnderlineTuning load();
  // All 14 members as JSON into the app group's file, atomically and unclamped; nothing
  // happens when there is no container or the value does not encode.
  static void save(const UnderlineTuning& tuning);
  // The tuning in JSON bytes (every member optional; a member of the wrong type makes the
  // whole text unreadable, which gives the defaults), then clamped. Never fails.
  static UnderlineTuning decode(std::string_view bytes);

  // A copy with each slider inside its range and the other doubles within 0 and their limits.
  UnderlineTuning clamped() const;
  // Moves a slider by `count` steps: held to its range, rounded to a whole step and then to
  // three decimals (halves away from zero).
  void step(const Number& number, std::int64_t count);
  // One line for the bench's log, e.g. "tune re=0.10 own=0.15 … gdel=0".
  std::string summary() const;

  bool operator==(const UnderlineTuning&) const = default;
};

// JSON: every member written; when read, a missing or null member keeps its default.
template <>
inline constexpr auto jsonFields<UnderlineTuning> = std::tuple{
    defaultedField("reMarkInterval", &UnderlineTuning::reMarkInterval),
    defaultedField("ownEcho", &UnderlineTuning::ownEcho),
    defaultedField("sentRestoreWindow", &UnderlineTuning::sentRestoreWindow),
    defaultedField("ghostCheckDelay", &UnderlineTuning::ghostCheckDelay),
    defaultedField("afterCommitNoRead", &UnderlineTuning::afterCommitNoRead),
    defaultedField("emptiedRecent", &UnderlineTuning::emptiedRecent),
    defaultedField("emptiedWindow", &UnderlineTuning::emptiedWindow),
    defaultedField("hostEchoKeep", &UnderlineTuning::hostEchoKeep),
    defaultedField("hostEchoPause", &UnderlineTuning::hostEchoPause),
    defaultedField("hostEchoPauseUntilType", &UnderlineTuning::hostEchoPauseUntilType),
    defaultedField("chatReclear", &UnderlineTuning::chatReclear),
    defaultedField("reclearDelay1", &UnderlineTuning::reclearDelay1),
    defaultedField("reclearDelay2", &UnderlineTuning::reclearDelay2),
    defaultedField("chatGhostDelete", &UnderlineTuning::chatGhostDelete),
};

} // namespace tessel
