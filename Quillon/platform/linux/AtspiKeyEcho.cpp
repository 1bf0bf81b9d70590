#include "Quillon/platform/linux/AtspiKeyEcho.h"

#include <QTimer>
#include <algorithm>
#include <array>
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

constexpr std::string_view insertEvent = "object:text-changed:insert";
constexpr std::string_view caretEvent = "object:text-caret-moved";
constexpr std::string_view selectionEvent = "object:text-selection-changed";
constexpr std::string_view focusEvent = "object:state-changed:focused";
// The insertions show the keys' characters; the caret and the selection show where the next
// one goes, which is all that a field tells whose insertions show other characters or none.
// The focus events tell when the element a text began in loses the focus.
constexpr std::array<std::string_view, 4> followedEvents = {insertEvent, caretEvent, selectionEvent,
                                                            focusEvent};

} // namespace

struct AtspiKeyEcho::State {
  AtspiAccessibility& accessibility;
  Ref<AtspiEventListener> listener;
  bool listening = false;
  // Ends the listening once no text has been followed for listenLinger.
  QTimer linger;
  // The field followed, its text, and what it was told to expect.
  Element field;
  Ref<AtspiText> fieldText;
  std::optional<FieldEcho> echo;
  Heard heard;
  // Counts the texts followed, so that a report of an earlier one is not passed on.
  std::uint64_t followed = 0;
  // The last report passed on.
  std::size_t handled = 0;
  std::optional<std::size_t> wrongKey;
  // Whether the field's place is to be read on the loop's next turn.
  bool placeReadPending = false;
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
    listening = true;
    for (const std::string_view event : followedEvents) {
      Error error;
      listening = listening &&
                  atspi_event_listener_register(listener.get(), event.data(), error.out()) &&
                  !error;
    }
    if (!listening) {
      deregister();
    }
    return listening;
  }

  void stopListening() {
    linger.stop();
    if (!listening) {
      return;
    }
    deregister();
    listening = false;
  }

  void deregister() const {
    for (const std::string_view event : followedEvents) {
      Error error;
      atspi_event_listener_deregister(listener.get(), event.data(), error.out());
    }
  }

  // Forgets the text followed; nothing more of it is heard.
  void forget() {
    ++followed;
    field = {};
    fieldText = {};
    echo.reset();
    heard = nullptr;
    handled = 0;
    wrongKey.reset();
    focused = {};
    focusLeft = nullptr;
  }

  void handle(const AtspiEvent& event) {
    if (event.type == nullptr) {
      return;
    }
    const std::string_view type = event.type;
    if (type == focusEvent) {
      handleFocus(event);
      return;
    }
    if (!echo || event.source == nullptr || Element::share(event.source) != field) {
      return;
    }
    // Once the text is no longer followed, only its reports are read on.
    if ((type == caretEvent || type == selectionEvent) && !heard) {
      return;
    }
    if (type == caretEvent) {
      if (event.detail1 < 0 || !echo->placeKnown(static_cast<std::size_t>(event.detail1))) {
        readPlaceSoon();
      }
      return;
    }
    if (type == selectionEvent) {
      readPlaceSoon();
      return;
    }
    if (event.detail1 < 0 || !G_VALUE_HOLDS_STRING(&event.any_data)) {
      return;
    }
    const char* text = g_value_get_string(&event.any_data);
    echo->inserted(static_cast<std::size_t>(event.detail1), text != nullptr ? text : "");
    passOn();
  }

  // The caret moved or the selection changed: the field's place is read on a later turn of the
  // loop, never inside a query that read the event, and once for the events of one turn.
  void readPlaceSoon() {
    if (std::exchange(placeReadPending, true)) {
      return;
    }
    QTimer::singleShot(0, &context, [this, text = followed] {
      placeReadPending = false;
      if (!echo || text != followed) {
        return;
      }
      const auto snapshot = atspi::readFieldSnapshot(accessibility.gate(), field, fieldText.get());
      if (!snapshot || !echo || text != followed) {
        return;
      }
      if (const auto range = replacedRange(*snapshot); range && range->first >= 0) {
        echo->placed(static_cast<std::size_t>(range->first));
        passOn();
      }
    });
  }

  // Tells what the echo now says, where that changed.
  void passOn() {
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
  state.fieldText = *text;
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
  // The field's reports of the text go on being read, but not passed on; its focus is no longer
  // watched.
  state_->heard = nullptr;
  state_->focused = {};
  state_->focusLeft = nullptr;
  if (state_->listening) {
    state_->linger.start();
  }
}

bool AtspiKeyEcho::showedEveryKey() const {
  return state_->echo && state_->echo->showsEveryKey();
}

} // namespace quillon
