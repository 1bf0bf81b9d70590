#include "Quillon/platform/linux/AtspiAccessibility.h"

#include <array>
#include <deque>
#include <optional>
#include <set>
#include <string_view>
#include <unistd.h>
#include <utility>

#include "Quillon/platform/linux/AtspiRoles.h"
#include "Quillon/platform/linux/AtspiSupport.h"

namespace quillon {
namespace {

using atspi::Element;
using atspi::Error;
using atspi::Ref;

constexpr std::string_view focusEvent = "object:state-changed:focused";
constexpr std::string_view activateEvent = "window:activate";
constexpr std::string_view deactivateEvent = "window:deactivate";
constexpr std::array<std::string_view, 3> trackedEvents = {focusEvent, activateEvent,
                                                           deactivateEvent};

bool contains(const Ref<AtspiStateSet>& states, AtspiStateType state) {
  return states && atspi_state_set_contains(states.get(), state);
}

// Whether the element is alive and in the state, read afresh.
bool isLiveWith(const Element& element, AtspiStateType state) {
  if (!element) {
    return false;
  }
  const auto states = atspi::freshStates(element.get());
  return contains(states, state) && !contains(states, ATSPI_STATE_DEFUNCT);
}

std::optional<Accessibility::ProcessId> processOf(const Element& element) {
  if (!element) {
    return std::nullopt;
  }
  Error error;
  const guint process = atspi_accessible_get_process_id(element.get(), error.out());
  if (error || process == 0) {
    return std::nullopt;
  }
  return static_cast<Accessibility::ProcessId>(process);
}

Element childAt(const Element& parent, int index) {
  Error error;
  Element child =
      Element::adopt(atspi_accessible_get_child_at_index(parent.get(), index, error.out()));
  return error ? Element() : child;
}

int childCount(const Element& parent) {
  Error error;
  const int count = atspi_accessible_get_child_count(parent.get(), error.out());
  return error ? 0 : count;
}

// Browsers and toolkits that know ARIA name a search box in the "xml-roles" attribute.
bool isSearchBox(const Element& element) {
  Error error;
  GHashTable* attributes = atspi_accessible_get_attributes(element.get(), error.out());
  if (attributes == nullptr) {
    return false;
  }
  const auto* roles = static_cast<const char*>(g_hash_table_lookup(attributes, "xml-roles"));
  const bool search =
      roles != nullptr && std::string_view(roles).find("searchbox") != std::string_view::npos;
  g_hash_table_unref(attributes);
  return search;
}

FocusedElement describe(const Element& element) {
  Error error;
  AtspiRole role = atspi_accessible_get_role(element.get(), error.out());
  if (error) {
    role = ATSPI_ROLE_INVALID;
  }
  const auto states = Ref<AtspiStateSet>::adopt(atspi_accessible_get_state_set(element.get()));
  atspi::RoleHints hints;
  hints.multiLine = contains(states, ATSPI_STATE_MULTI_LINE);
  if (!hints.multiLine && (role == ATSPI_ROLE_ENTRY || role == ATSPI_ROLE_TEXT)) {
    hints.searchField = isSearchBox(element);
  }
  const auto editable =
      Ref<AtspiEditableText>::adopt(atspi_accessible_get_editable_text_iface(element.get()));
  return {atspi::relayRoleName(role, hints),
          static_cast<bool>(editable) || contains(states, ATSPI_STATE_EDITABLE)};
}

} // namespace

struct AtspiAccessibility::State {
  bool connected = false;
  std::optional<std::chrono::steady_clock::time_point> lastAttempt;
  Ref<AtspiEventListener> listener;
  // The last element and window that events reported, with their processes; they may be stale
  // by now.
  Element focus;
  std::optional<ProcessId> focusProcess;
  Element activeWindow;
  std::optional<ProcessId> activeWindowProcess;
  std::function<void(std::optional<ProcessId>)> onActivate;
  std::optional<ProcessId> observedProcess;
  std::function<void()> onFocusChange;
  // This app is on the bus too, but answers on the loop that would be waiting for the answer:
  // it is never asked.
  const ProcessId ownProcess = static_cast<ProcessId>(getpid());
  // Applications that let a call run into the bound. Each costs the bound once; then they are
  // asked nothing until an event from them shows that they run again, and their fields are not
  // ready meanwhile.
  std::set<ProcessId> unresponsive;

  static void receive(AtspiEvent* event, void* self) {
    static_cast<State*>(self)->handle(*event);
    g_boxed_free(ATSPI_TYPE_EVENT, event);
  }

  bool connect() {
    if (connected) {
      return true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (lastAttempt && now - *lastAttempt < reconnectInterval) {
      return false;
    }
    lastAttempt = now;
    if (!atspi::accessibilityBusAnswers(busProbeTimeoutMs) || !atspi::ensureLibatspi()) {
      return false;
    }
    listener =
        Ref<AtspiEventListener>::adopt(atspi_event_listener_new(&State::receive, this, nullptr));
    for (const std::string_view type : trackedEvents) {
      Error error;
      atspi_event_listener_register(listener.get(), type.data(), error.out());
    }
    connected = true;
    return true;
  }

  void disconnect() {
    if (!listener) {
      return;
    }
    for (const std::string_view type : trackedEvents) {
      Error error;
      atspi_event_listener_deregister(listener.get(), type.data(), error.out());
    }
    listener = {};
  }

  // Whether the process's application may be asked: another one than this app, that has not
  // let a call run into the bound since its last event.
  bool askable(std::optional<ProcessId> process) const {
    return process && *process != ownProcess && !unresponsive.contains(*process);
  }

  // Runs one call to the process's application; a call that runs into the bound marks it.
  template <class Call> auto ask(ProcessId process, Call call) {
    const auto start = std::chrono::steady_clock::now();
    auto result = call();
    if (std::chrono::steady_clock::now() - start >= atspi::callTimeout) {
      unresponsive.insert(process);
    }
    return result;
  }

  void handle(const AtspiEvent& event) {
    const std::string_view type = event.type != nullptr ? event.type : "";
    Element source = Element::share(event.source);
    if (!source) {
      return;
    }
    // The bus daemon tells the process, not the application.
    const auto process = processOf(source);
    if (process) {
      unresponsive.erase(*process);
    }
    if (type == focusEvent) {
      if (event.detail1 != 0) {
        focus = source;
        focusProcess = process;
      }
      focusChangedIn(process);
    } else if (type == activateEvent) {
      activeWindow = source;
      activeWindowProcess = process;
      if (onActivate) {
        const auto notify = onActivate;
        notify(process);
      }
      focusChangedIn(process);
    } else if (type == deactivateEvent) {
      if (activeWindow == source) {
        activeWindow = {};
        activeWindowProcess.reset();
      }
      focusChangedIn(process);
    }
  }

  void focusChangedIn(std::optional<ProcessId> process) {
    if (process && observedProcess == process && onFocusChange) {
      const auto notify = onFocusChange;
      notify();
    }
  }

  // The window that is active now: the tracked one when it still is, else the active top-level
  // window of any application on the desktop that can be asked.
  Element findActiveWindow() {
    if (activeWindow && askable(activeWindowProcess) &&
        ask(*activeWindowProcess, [&] { return isLiveWith(activeWindow, ATSPI_STATE_ACTIVE); })) {
      return activeWindow;
    }
    activeWindow = {};
    activeWindowProcess.reset();
    const Element desktop = Element::adopt(atspi_get_desktop(0));
    if (!desktop) {
      return {};
    }
    // The list of applications changes without events that this adapter listens to.
    atspi_accessible_clear_cache(desktop.get());
    const int applications = childCount(desktop);
    for (int app = 0; app < applications; ++app) {
      const Element application = childAt(desktop, app);
      const auto process = processOf(application);
      if (!askable(process)) {
        continue;
      }
      const int windows = ask(*process, [&] { return childCount(application); });
      for (int index = 0; index < windows && askable(process); ++index) {
        Element window = ask(*process, [&] { return childAt(application, index); });
        if (ask(*process, [&] { return isLiveWith(window, ATSPI_STATE_ACTIVE); })) {
          activeWindow = window;
          activeWindowProcess = process;
          return activeWindow;
        }
      }
    }
    return {};
  }

  // The focused element under the window of the process, breadth first within the walk's
  // bounds. Containers that manage their descendants (tables, long lists) are not entered: they
  // can hold thousands of children.
  Element findFocusedIn(const Element& window, ProcessId process) {
    std::deque<std::pair<Element, int>> pending{{window, 0}};
    int visited = 0;
    while (!pending.empty() && visited < walkElementLimit && askable(process)) {
      // Named, not bound: clang cannot capture structured bindings in the calls' lambdas.
      const auto next = std::move(pending.front());
      pending.pop_front();
      const Element& element = next.first;
      const int depth = next.second;
      ++visited;
      const auto states = ask(process, [&] {
        return Ref<AtspiStateSet>::adopt(atspi_accessible_get_state_set(element.get()));
      });
      if (contains(states, ATSPI_STATE_DEFUNCT)) {
        continue;
      }
      if (contains(states, ATSPI_STATE_FOCUSED)) {
        return element;
      }
      if (depth >= walkDepthLimit || contains(states, ATSPI_STATE_MANAGES_DESCENDANTS)) {
        continue;
      }
      const int children = ask(process, [&] { return childCount(element); });
      for (int index = 0; index < children && askable(process); ++index) {
        if (Element child = ask(process, [&] { return childAt(element, index); })) {
          pending.emplace_back(std::move(child), depth + 1);
        }
      }
    }
    return {};
  }

  Element validatedFocus() {
    if (!connect()) {
      return {};
    }
    if (focus && askable(focusProcess) &&
        ask(*focusProcess, [&] { return isLiveWith(focus, ATSPI_STATE_FOCUSED); })) {
      return focus;
    }
    focus = {};
    focusProcess.reset();
    if (const Element window = findActiveWindow()) {
      focus = findFocusedIn(window, *activeWindowProcess);
      if (focus) {
        focusProcess = activeWindowProcess;
      }
    }
    return focus;
  }
};

AtspiAccessibility::AtspiAccessibility() : state_(std::make_unique<State>()) {
  state_->connect();
}

AtspiAccessibility::~AtspiAccessibility() {
  state_->disconnect();
}

bool AtspiAccessibility::connected() {
  return state_->connect();
}

std::optional<FocusedElement> AtspiAccessibility::focusedElement() {
  const Element element = state_->validatedFocus();
  if (!element) {
    return std::nullopt;
  }
  return state_->ask(*state_->focusProcess, [&] { return describe(element); });
}

std::optional<Accessibility::ProcessId> AtspiAccessibility::frontmostProcess() {
  if (!state_->connect() || !state_->findActiveWindow()) {
    return std::nullopt;
  }
  return state_->activeWindowProcess;
}

void AtspiAccessibility::watchApplicationSwitches(
    std::function<void(std::optional<ProcessId>)> onActivate) {
  state_->onActivate = std::move(onActivate);
}

bool AtspiAccessibility::observeFocus(ProcessId process, std::function<void()> onFocusChange) {
  if (!state_->connect()) {
    return false;
  }
  state_->observedProcess = process;
  state_->onFocusChange = std::move(onFocusChange);
  return true;
}

void AtspiAccessibility::stopObservingFocus() {
  state_->observedProcess.reset();
  state_->onFocusChange = nullptr;
}

atspi::Ref<::_AtspiAccessible> AtspiAccessibility::focusedAtspiElement() {
  return state_->validatedFocus();
}

} // namespace quillon
