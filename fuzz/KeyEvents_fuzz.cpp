// Byte-driven key event sequences into the input engine, with and without a composition (and
// a romaji composer over it): key indices and flick directions out of range, any switch, time
// stamps that jump, repeat or are not finite, engine answers inline or late, and the host field
// released on the way. Nothing crashes, and a key the engine must ignore changes nothing.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "TesselCore/composition/CompositionManager.h"
#include "TesselCore/composition/InputEngine.h"
#include "TesselCore/composition/RomajiComposer.h"
#include "TesselCore/testing/FakeEngine.h"
#include "TesselCore/testing/FakeField.h"

namespace {

using namespace tessel;

constexpr std::size_t maxEvents = 300;
constexpr std::int64_t fieldLimit = 200;

void check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

const std::vector<std::string> texts = {"a", "1",  "12", "k", "ky", "n",  "A", "か",
                                        "☆", "、", "😀",  "゙",  "ア", "ab", " ", ""};

// One of the texts, chosen by the data.
std::string pick(FuzzedDataProvider& data) {
  return texts[data.ConsumeIntegralInRange<std::size_t>(0, texts.size() - 1)];
}

// An engine that answers with up to three candidates of any length, inside the call or later as
// the data chooses, and predicts one text at once.
std::shared_ptr<test::FakeEngine> engineOf(FuzzedDataProvider& data) {
  auto engine = std::make_shared<test::FakeEngine>(nullptr);
  engine->answer = [&data](std::string_view) {
    std::vector<ConversionCandidate> list;
    const auto count = data.ConsumeIntegralInRange<int>(0, 3);
    for (int index = 0; index < count; ++index) {
      list.emplace_back(pick(data), data.ConsumeIntegralInRange<std::int64_t>(-1, 4), index);
    }
    return list;
  };
  engine->answersInline = [&data] { return data.ConsumeBool(); };
  engine->predict = [&data](const ConversionCandidate&) {
    return std::vector<std::string>{pick(data)};
  };
  return engine;
}

double timeStep(FuzzedDataProvider& data, double now) {
  switch (data.ConsumeIntegralInRange<int>(0, 5)) {
  case 0:
    return now;
  case 1:
    return now + InputEngine::defaultToggleTimeout;
  case 2:
    return now + InputEngine::justDeletedSeconds;
  case 3:
    return std::numeric_limits<double>::quiet_NaN();
  case 4:
    return data.ConsumeFloatingPoint<double>();
  default:
    return now + data.ConsumeFloatingPointInRange<double>(0, 3);
  }
}

KeyEvent keyEvent(FuzzedDataProvider& data) {
  switch (data.ConsumeIntegralInRange<int>(0, 13)) {
  case 0:
    return {KeyEvent::Tap{data.ConsumeBool() ? data.ConsumeIntegralInRange<std::int64_t>(0, 11)
                                             : data.ConsumeIntegral<std::int64_t>()}};
  case 1:
    return {KeyEvent::Flick{data.ConsumeIntegralInRange<std::int64_t>(-2, 13),
                            static_cast<FlickDirection>(data.ConsumeIntegralInRange<int>(-2, 7))}};
  case 2:
    return {KeyEvent::SetMode{static_cast<InputMode>(data.ConsumeIntegralInRange<int>(0, 2))}};
  case 3:
    return {KeyEvent::Text{pick(data)}};
  case 4:
    return {KeyEvent::Romaji{pick(data)}};
  case 5:
    return {KeyEvent::Delete{}};
  case 6:
    return {KeyEvent::Space{}};
  case 7:
    return {KeyEvent::Enter{}};
  case 8:
    return {KeyEvent::DeleteWord{}};
  case 9:
    return {KeyEvent::OtherSpace{}};
  case 10:
    return {KeyEvent::Next{}};
  case 11:
    return {KeyEvent::Previous{}};
  case 12:
    return {KeyEvent::UndoToggle{}};
  default:
    return {KeyEvent::CycleMode{}};
  }
}

// True for a tap or flick the engine must drop.
bool isOutOfRange(const KeyEvent& event) {
  if (const auto* tap = std::get_if<KeyEvent::Tap>(&event.value)) {
    return tap->index < 0 || tap->index > 11;
  }
  if (const auto* flick = std::get_if<KeyEvent::Flick>(&event.value)) {
    const auto direction = static_cast<int>(flick->direction);
    return flick->index < 0 || flick->index > 11 || direction < 0 || direction > 4;
  }
  return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  // A trial text as the host field, with the marked text standing before the caret.
  auto field = std::make_shared<test::FakeField>(nullptr);
  field->field.emplace("", fieldLimit);
  auto provider = engineOf(data);
  std::shared_ptr<CompositionManager> composition;
  if (data.ConsumeBool()) {
    composition = CompositionManager::create(field, provider, [] { return Moment{800'000'000}; });
    composition->dateCandidates = false;
  }
  InputEngine engine(field, composition);
  engine.flickOnly = data.ConsumeBool();
  engine.composeAlnum = data.ConsumeBool();
  engine.composeDigits = data.ConsumeBool();
  engine.halfWidthKanaSpace = data.ConsumeBool();
  engine.toggleTimeout =
      data.ConsumeBool() ? InputEngine::defaultToggleTimeout : data.ConsumeFloatingPoint<double>();
  if (composition && data.ConsumeBool()) {
    engine.romaji = std::make_shared<RomajiComposer>(composition);
  }
  double now = 0;
  for (std::size_t step = 0; step < maxEvents && data.remaining_bytes() > 0; ++step) {
    now = timeStep(data, now);
    switch (data.ConsumeIntegralInRange<int>(0, 9)) {
    case 0:
      engine.insertSideText(pick(data));
      break;
    case 1:
      engine.useMode(static_cast<InputMode>(data.ConsumeIntegralInRange<int>(0, 2)));
      break;
    case 2:
      engine.cancelToggle();
      break;
    case 3:
      if (!provider->pending.empty()) {
        auto request = provider->pending.front();
        provider->pending.erase(provider->pending.begin());
        request.completion(provider->answerFor(request.reading));
      }
      break;
    case 4:
      if (data.ConsumeIntegralInRange<int>(0, 15) == 0) {
        field.reset();
      }
      break;
    default: {
      const KeyEvent event = keyEvent(data);
      const bool ignored = isOutOfRange(event);
      const std::string before = field ? field->field->text() : "";
      const std::string reading = composition ? composition->reading() : "";
      const bool toggling = engine.isToggling();
      engine.handle(event, now);
      if (ignored) {
        check((field ? field->field->text() : "") == before);
        check((composition ? composition->reading() : "") == reading);
        check(engine.isToggling() == toggling);
      }
      break;
    }
    }
  }
  return 0;
}
