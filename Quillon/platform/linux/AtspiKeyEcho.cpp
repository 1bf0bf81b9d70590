#include "Quillon/platform/linux/AtspiKeyEcho.h"

#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "Quillon/platform/linux/AtspiAccessibility.h"
#include "Quillon/platform/linux/AtspiFieldSnapshot.h"
#include "Quillon/platform/linux/AtspiGate.h"
#include "Quillon/platform/linux/AtspiSupport.h"
#include "Quillon/platform/linux/FieldEcho.h"

namespace quillon {
namespace {

using atspi::Element;
using atspi::Error;
using atspi::Ref;

constexpr const char* insertEvent = "object:text-changed:insert";
constexpr std::string_view focusEvent = "object:state-changed:focused";

} // namespace

struct AtspiKeyEcho::State {
  AtspiAccessibility& accessibility;
  Ref<AtspiEventListener> listener;
  bool listening = false;
  // Ends the listening once no text has been followed for listenLinger.
  QTimer linger;
  // The field followed and what it was told to expect.
  Element field;
  std::optional<FieldEcho> echo;
  Heard heard;
  // Counts the texts followed, so that a report of an earlier one is not passed on.
  std::uint64_t followed = 0;
  // The last report passed on.
  std::size_t handled = 0;
  std::optional<std::size_t> wrongKey;
  // The element that had the focus as the text began, while it is watched, and who is told
  // once the focus leaves it.
  Element focused;
  std::function<void()> focusLeft;
  // The context of the reports posted to the loop: they go with this state.
  QObject context;

  explicit State(AtspiAccessibility& followed) : accessibility(followed) {
    linger.setSingleShot(true);
    linger.setInterval(listenLinger);
    QObject::connect(&linger, &QTimer::timeout, &context, [this] { stopListening(); });
  }

  static void receive(AtspiEvent* event, void* self) {
    static_cast<State*>(self)->handle(*event);
    g_boxed_free(ATSPI_TYPE_EVENT, event);
  }

  // Listens once the bus is reached. Applications send the reports only to listeners they
  // know of, and learn of a new one shortly after it registers: the first keys after that may
  // go unconfirmed, and wait out the pool's intervals.
  bool listen() {
    linger.stop();
    if (listening) {
      return true;
    }
    if (!accessibility.connected()) {
      return false;
    }
    if (!listener) {
      listener =
          Ref<AtspiEventListener>::adopt(atspi_event_listener_new(&State::receive, this, nullptr));
    }
    Error error;
    listening = atspi_event_listener_register(listener.get(), insertEvent, error.out()) && !error;
    if (listening) {
      Error focusError;
      atspi_event_listener_register(listener.get(), std::string(focusEvent).c_str(),
                                    focusError.out());
    }
    return listening;
  }

  void stopListening() {
    linger.stop();
    if (!listening) {
      return;
    }
    Error error;
    atspi_event_listener_deregister(listener.get(), insertEvent, error.out());
    Error focusError;
    atspi_event_listener_deregister(listener.get(), std::string(focusEvent).c_str(),
                                    focusError.out());
    listening = false;
  }

  // Forgets the text followed; nothing more of it is heard.
  void forget() {
    ++followed;
    field = {};
    echo.reset();
    heard = nullptr;
    handled = 0;
    wrongKey.reset();
    focused = {};
    focusLeft = nullptr;
  }

  void handle(const AtspiEvent& event) {
    if (event.type != nullptr && std::string_view(event.type) == focusEvent) {
      handleFocus(event);
      return;
    }
    if (!echo || event.source == nullptr || Element::share(event.source) != field ||
        event.detail1 < 0 || !G_VALUE_HOLDS_STRING(&event.any_data)) {
      return;
    }
    const char* text = g_value_get_string(&event.any_data);
    echo->inserted(static_cast<std::size_t>(event.detail1), text != nullptr ? text : "");
    if (echo->handled() == handled && echo->wrongKey() == wrongKey) {
      return;
    }
    handled = echo->handled();
    wrongKey = echo->wrongKey();
    // Reported on a later turn of the loop, never inside a query that read the event.
    QTimer::singleShot(0, &context, [this, text = followed, reported = handled, wrong = wrongKey] {
      if (heard && text == followed) {
        const auto notify = heard;
        notify(reported, wrong);
      }
    });
  }

  // The element watched lost the focus, or another took it: an element that takes it again,
  // or another that loses it, says nothing.
  void handleFocus(const AtspiEvent& event) {
    if (!focusLeft || event.source == nullptr) {
      return;
    }
    const bool gained = event.detail1 != 0;
    if ((Element::share(event.source) == focused) == gained) {
      return;
    }
    QTimer::singleShot(0, &context,
                       [this, text = followed, left = std::exchange(focusLeft, nullptr)] {
                         if (text == followed) {
                           left();
                         }
                       });
  }
};

AtspiKeyEcho::AtspiKeyEcho(AtspiAccessibility& accessibility)
    : state_(std::make_unique<State>(accessibility)) {}

AtspiKeyEcho::~AtspiKeyEcho() {
  state_->stopListening();
}

bool AtspiKeyEcho::follow(std::string_view typed, Heard heard) {
  State& state = *state_;
  state.forget();
  if (!state.listen()) {
    return false;
  }
  const Element element = state.accessibility.focusedAtspiElement();
  if (!element) {
    return false;
  }
  atspi::Gate& gate = state.accessibility.gate();
  const auto text = gate.ask(element, [&] {
    return Ref<AtspiText>::adopt(atspi_accessible_get_text_iface(element.get()));
  });
  if (!text || !*text) {
    return false;
  }
  // Typing puts its first character where an insertion would go.
  const auto field = atspi::readFieldSnapshot(gate, element, text->get());
  const auto range = field ? replacedRange(*field) : std::nullopt;
  if (!range) {
    return false;
  }
  state.field = element;
  state.echo.emplace(typed, static_cast<std::size_t>(std::max(0, range->first)));
  state.heard = std::move(heard);
  return true;
}

bool AtspiKeyEcho::watchFocus(std::function<void()> left) {
  State& state = *state_;
  if (!state.listen()) {
    return false;
  }
  // The field a text is followed in has just been found to have the focus; else the focus as the
  // readiness check before the text found it. No query: an application that stalls would have
  // one more to answer for each text, and be set aside sooner.
  const Element element = state.field ? state.field : state.accessibility.knownFocus();
  if (!element) {
    return false;
  }
  state.focused = element;
  state.focusLeft = std::move(left);
  return true;
}

void AtspiKeyEcho::previousBinding(std::size_t key, char32_t scalar) {
  if (state_->echo) {
    state_->echo->previousBinding(key, scalar);
  }
}

void AtspiKeyEcho::stop() {
  state_->forget();
  if (state_->listening) {
    state_->linger.start();
  }
}

} // namespace quillon
