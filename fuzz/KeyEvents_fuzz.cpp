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

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/composition/CompositionManager.h"
#include "TesselCore/composition/InputEngine.h"
#include "TesselCore/composition/RomajiComposer.h"
#include "TesselCore/input/TrialText.h"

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

// A trial text as the host field, with the marked text standing before the caret.
class Field : public MarkedTextSink {
public:
  std::optional<std::string> contextBefore() const override { return text.contextBefore(); }
  void insert(std::string_view inserted) override { text.insert(inserted); }
  void deleteBackward() override { text.deleteBackward(); }
  void moveCursor(std::int64_t by) override { text.moveCursor(by); }
  void setMarked(std::string_view marked) override {
    for (std::size_t count = graphemeCount(marked_); count > 0; --count) {
      text.deleteBackward();
    }
    text.insert(marked);
    marked_ = marked;
  }
  void finishMarked(std::string_view finished) override {
    setMarked(finished);
    marked_.clear();
  }

  TrialText text{"", fieldLimit};

private:
  std::string marked_;
};

class Provider : public CandidateProvider {
public:
  explicit Provider(FuzzedDataProvider& data) : data_(data) {}
  void convert(std::string_view, CandidatesCompletion completion) override {
    std::vector<ConversionCandidate> list;
    const auto count = data_.ConsumeIntegralInRange<int>(0, 3);
    for (int index = 0; index < count; ++index) {
      list.emplace_back(pick(), data_.ConsumeIntegralInRange<std::int64_t>(-1, 4), index);
    }
    if (data_.ConsumeBool()) {
      completion(std::move(list));
    } else {
      pending.push_back([completion, list] { completion(list); });
    }
  }
  void learn(const ConversionCandidate&) override {}
  void predictions(const ConversionCandidate&, PredictionsCompletion completion) override {
    completion({pick()});
  }
  void reset() override {}

  std::string pick() {
    return texts[data_.ConsumeIntegralInRange<std::size_t>(0, texts.size() - 1)];
  }

  std::vector<std::function<void()>> pending;

private:
  FuzzedDataProvider& data_;
};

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

KeyEvent keyEvent(FuzzedDataProvider& data, Provider& provider) {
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
    return {KeyEvent::Text{provider.pick()}};
  case 4:
    return {KeyEvent::Romaji{provider.pick()}};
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
  auto field = std::make_shared<Field>();
  auto provider = std::make_shared<Provider>(data);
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
      engine.insertSideText(provider->pick());
      break;
    case 1:
      engine.useMode(static_cast<InputMode>(data.ConsumeIntegralInRange<int>(0, 2)));
      break;
    case 2:
      engine.cancelToggle();
      break;
    case 3:
      if (!provider->pending.empty()) {
        auto answer = provider->pending.front();
        provider->pending.erase(provider->pending.begin());
        answer();
      }
      break;
    case 4:
      if (data.ConsumeIntegralInRange<int>(0, 15) == 0) {
        field.reset();
      }
      break;
    default: {
      const KeyEvent event = keyEvent(data, *provider);
      const bool ignored = isOutOfRange(event);
      const std::string before = field ? field->text.text() : "";
      const std::string reading = composition ? composition->reading() : "";
      const bool toggling = engine.isToggling();
      engine.handle(event, now);
      if (ignored) {
        check((field ? field->text.text() : "") == before);
        check((composition ? composition->reading() : "") == reading);
        check(engine.isToggling() == toggling);
      }
      break;
    }
    }
  }
  return 0;
}
