/*
 * Loads, bounds, adjusts and prints the tuning values. Stored bytes pass from load to decode,
 * which falls back to the defaults and then clamps; save writes values as they are, so ranges are
 * enforced on reading. The slider table ties each field to its range, step and tag through a
 * member pointer, and clamping and the summary both walk it, so a new entry there reaches both.
 */
#include "TesselCore/voice/UnderlineTuning.h"

#include <cmath>

#include "TesselCore/base/AppGroup.h"
#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/FileContents.h"
#include "TesselCore/base/FixedDecimal.h"

namespace tessel {
namespace {

// Stored slider values keep at most this many decimals.
constexpr double thousandths = 1000;
constexpr int summaryDecimals = 2;

// Raised to the lower bound when at or below it, then lowered to the upper bound when above
// it. Not-a-number stays as it is (only a caller's own value can hold one).
double held(double value, double lower, double upper) {
  // The comparison includes equality so that a stored −0.0 becomes the bound's plain 0.
  if (value <= lower) {
    value = lower;
  }
  return value > upper ? upper : value;
}

std::string number(double value) {
  return fixedDecimal(value, summaryDecimals);
}

} // namespace

// The order is also the order of the tags in the summary line.
std::array<UnderlineTuning::Number, 5> UnderlineTuning::numbers() {
  return {{
      {&UnderlineTuning::reMarkInterval, "置き直しの間隔", {0, 1}, 0.05, "re"},
      {&UnderlineTuning::ownEcho, "自分の書き込みとみなす時間", {0, 1}, 0.05, "own"},
      {&UnderlineTuning::sentRestoreWindow, "戻った文字を見分ける時間", {0, 2}, 0.05, "win"},
      {&UnderlineTuning::ghostCheckDelay, "消し直すまでの待ち", {0, 2}, 0.05, "ghost"},
      {&UnderlineTuning::afterCommitNoRead, "確定の直後に読まない時間", {0, 3}, 0.1, "commit"},
  }};
}

const UnderlineTuning& UnderlineTuning::defaults() {
  static const UnderlineTuning tuning;
  return tuning;
}

UnderlineTuning UnderlineTuning::decode(std::string_view bytes) {
  // Clamping works per member: an ownEcho of 5 becomes 1 and the other members keep their values.
  return decodeJson<UnderlineTuning>(bytes).value_or(defaults()).clamped();
}

UnderlineTuning UnderlineTuning::load() {
  const auto container = AppGroupRegistry::shared().container(appGroup);
  if (!container) {
    return defaults();
  }
  const auto bytes = readFile(*container / fileName).bytesIfRead();
  return bytes ? decode(*bytes) : defaults();
}

void UnderlineTuning::save(const UnderlineTuning& tuning) {
  const auto container = AppGroupRegistry::shared().container(appGroup);
  const auto text = serializeJson(writeFieldsInOrder(tuning));
  // The text is complete before the file is touched, so a value that does not encode leaves the
  // earlier file in place.
  if (container && text) {
    writeFileAtomically(*container, fileName, *text);
  }
}

UnderlineTuning UnderlineTuning::clamped() const {
  UnderlineTuning tuning = *this;
  for (const auto& slider : numbers()) {
    tuning.*slider.key = held(tuning.*slider.key, slider.range.lower, slider.range.upper);
  }
  // These four have no entry in the slider table, so the loop above does not reach them.
  tuning.emptiedWindow = held(tuning.emptiedWindow, 0, emptiedWindowLimit);
  tuning.hostEchoPause = held(tuning.hostEchoPause, 0, hostEchoPauseLimit);
  tuning.reclearDelay1 = held(tuning.reclearDelay1, 0, reclearDelayLimit);
  tuning.reclearDelay2 = held(tuning.reclearDelay2, 0, reclearDelayLimit);
  return tuning;
}

void UnderlineTuning::step(const Number& slider, std::int64_t count) {
  // The count becomes a double before multiplying, so even the extreme 64-bit counts cannot
  // overflow; they end at a bound.
  double value = this->*slider.key + static_cast<double>(count) * slider.step;
  if (value < slider.range.lower) {
    value = slider.range.lower;
  }
  if (value > slider.range.upper) {
    value = slider.range.upper;
  }
  // std::round keeps the rounding in floating point: no conversion to an integer type.
  value = std::round(value / slider.step) * slider.step;
  // 3 × 0.05 is slightly more than 0.15 as a double; going through 150 ÷ 1000 gives the double
  // nearest to 0.15.
  value = std::round(value * thousandths) / thousandths;
  this->*slider.key = value;
}

std::string UnderlineTuning::summary() const {
  std::string line = "tune";
  for (const auto& slider : numbers()) {
    line += " ";
    line += slider.short_;
    line += "=" + number(this->*slider.key);
  }
  line += " emp=" + (emptiedRecent ? "1/" + number(emptiedWindow) : std::string("0"));
  line += " echo=";
  // The pause appears only while hostEchoKeep is on and hostEchoPauseUntilType is off.
  if (hostEchoKeep) {
    line += hostEchoPauseUntilType ? "1/type" : "1/" + number(hostEchoPause);
  } else {
    line += "0";
  }
  line += " reclear=" + (chatReclear ? "1/" + number(reclearDelay1) + "," + number(reclearDelay2)
                                     : std::string("0"));
  line += " gdel=";
  line += chatGhostDelete ? "1" : "0";
  return line;
}

} // namespace tessel
