#include "Quillon/platform/linux/AtspiKeyEcho.h"

#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "Quillon/platform/linux/AtspiAccessibility.h"
#include "Quillon/platform/linux/AtspiGate.h"
#include "Quillon/platform/linux/AtspiSupport.h"
#include "Quillon/platform/linux/FieldEcho.h"

namespace quillon {
namespace {

using atspi::Element;
using atspi::Error;
using atspi::Ref;

constexpr const char* insertEvent = "object:text-changed:insert";

// Where typing into the field puts its first character: the start of the selection, else the
// caret. Absent when the field does not say.
std::optional<std::size_t> insertionPoint(AtspiText* text) {
  Error error;
  if (atspi_text_get_n_selections(text, error.out()) > 0 && !error) {
    AtspiRange* range = atspi_text_get_selection(text, 0, error.out());
    std::optional<std::size_t> start;
    if (!error && range != nullptr && range->start_offset != range->end_offset) {
      start =
          static_cast<std::size_t>(std::max(0, std::min(range->start_offset, range->end_offset)));
    }
    g_free(range);
    if (start) {
      return start;
    }
  }
  const int caret = atspi_text_get_caret_offset(text, error.out());
  if (error || caret < 0) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(caret);
}

} // namespace

struct AtspiKeyEcho::State {
  AtspiAccessibility& accessibility;
  Ref<AtspiEventListener> listener;
  // The field followed and what it was told to expect.
  Element field;
  std::optional<FieldEcho> echo;
  Heard heard;
  // Counts the texts followed, so that a report of an earlier one is not passed on.
  std::uint64_t followed = 0;
  // The last report passed on.
  std::size_t handled = 0;
  std::optional<std::size_t> wrongKey;
  // The context of the reports posted to the loop: they go with this state.
  QObject context;

  explicit State(AtspiAccessibility& followed) : accessibility(followed) {}

  static void receive(AtspiEvent* event, void* self) {
    static_cast<State*>(self)->handle(*event);
    g_boxed_free(ATSPI_TYPE_EVENT, event);
  }

  // Listens once the bus is reached; applications send the reports only to listeners they
  // know of, so the first text after that may go unconfirmed.
  bool listen() {
    if (listener) {
      return true;
    }
    if (!accessibility.connected()) {
      return false;
    }
    listener =
        Ref<AtspiEventListener>::adopt(atspi_event_listener_new(&State::receive, this, nullptr));
    Error error;
    if (!atspi_event_listener_register(listener.get(), insertEvent, error.out()) || error) {
      listener = {};
      return false;
    }
    return true;
  }

  void handle(const AtspiEvent& event) {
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
};

AtspiKeyEcho::AtspiKeyEcho(AtspiAccessibility& accessibility)
    : state_(std::make_unique<State>(accessibility)) {
  state_->listen();
}

AtspiKeyEcho::~AtspiKeyEcho() {
  if (state_->listener) {
    Error error;
    atspi_event_listener_deregister(state_->listener.get(), insertEvent, error.out());
  }
}

bool AtspiKeyEcho::follow(std::string_view typed, Heard heard) {
  stop();
  State& state = *state_;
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
  const auto start = gate.ask(element, [&] { return insertionPoint(text->get()); });
  if (!start || !*start) {
    return false;
  }
  state.field = element;
  state.echo.emplace(typed, **start);
  state.heard = std::move(heard);
  return true;
}

void AtspiKeyEcho::stop() {
  State& state = *state_;
  ++state.followed;
  state.field = {};
  state.echo.reset();
  state.heard = nullptr;
  state.handled = 0;
  state.wrongKey.reset();
}

} // namespace quillon
