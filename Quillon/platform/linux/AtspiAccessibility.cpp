#include "Quillon/platform/linux/AtspiAccessibility.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

#include "Quillon/platform/linux/AtspiGate.h"
#include "Quillon/platform/linux/AtspiPendingCall.h"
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
// The most applications whose processes are kept; past it the lookups start afresh, most of
// those applications having left by then.
constexpr std::size_t processesKept = 256;

bool contains(const Ref<AtspiStateSet>& states, AtspiStateType state) {
  return states && atspi_state_set_contains(states.get(), state);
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

// The element as the readiness rule sees it, each of its queries through the gate; absent when
// its application stopped answering on the way.
std::optional<FocusedElement> describe(atspi::Gate& gate, const Element& element) {
  const auto role = gate.ask(element, [&] {
    Error error;
    const AtspiRole answer = atspi_accessible_get_role(element.get(), error.out());
    return error ? ATSPI_ROLE_INVALID : answer;
  });
  const auto states = gate.ask(element, [&] {
    return Ref<AtspiStateSet>::adopt(atspi_accessible_get_state_set(element.get()));
  });
  if (!role || !states) {
    return std::nullopt;
  }
  atspi::RoleHints hints;
  hints.multiLine = contains(*states, ATSPI_STATE_MULTI_LINE);
  if (!hints.multiLine && (*role == ATSPI_ROLE_ENTRY || *role == ATSPI_ROLE_TEXT)) {
    const auto searchBox = gate.ask(element, [&] { return isSearchBox(element); });
    if (!searchBox) {
      return std::nullopt;
    }
    hints.searchField = *searchBox;
  }
  const auto editable = gate.ask(element, [&] {
    return Ref<AtspiEditableText>::adopt(atspi_accessible_get_editable_text_iface(element.get()));
  });
  if (!editable) {
    return std::nullopt;
  }
  return FocusedElement{atspi::relayRoleName(*role, hints),
                        static_cast<bool>(*editable) || contains(*states, ATSPI_STATE_EDITABLE)};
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
  // Why the last look for the focused element found none, and how many applications the last
  // look for the active window passed over because they do not answer.
  std::string whyNoFocus;
  int unansweringPassedOver = 0;
  // When the front application is looked for again after connecting.
  std::vector<std::chrono::milliseconds> lateLooks;
  // This app is on the bus too, but answers on the loop that would be waiting for the answer:
  // it is never asked.
  const ProcessId ownProcess = static_cast<ProcessId>(getpid());
  atspi::Gate gate;
  // The processes of the applications met, by their unique names on the bus, which the bus never
  // gives to another connection.
  std::map<std::string, ProcessId> processes;
  // The context of the notices posted to the loop: they go with this state.
  QObject context;

  State() {
    // An application that answers again may hold the focus: the observer looks again. Without
    // one (the front application could not be told when watching began), the front application
    // is looked for again and reported as a switch to it.
    gate.onAnsweringAgain = [this] {
      if (onFocusChange) {
        const auto notify = onFocusChange;
        notify();
      } else if (onActivate) {
        const auto notify = onActivate;
        notify(findActiveWindow() ? activeWindowProcess : std::nullopt);
      }
    };
  }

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
    for (const auto delay : lateLooks) {
      QTimer::singleShot(delay, &context, [this] { lookAgain(); });
    }
    return true;
  }

  // The front application is looked for again and reported as a switch to it: the observer
  // checks the focus there afresh.
  void lookAgain() {
    if (!onActivate) {
      return;
    }
    const auto notify = onActivate;
    notify(findActiveWindow() ? activeWindowProcess : std::nullopt);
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

  // Whether the element may be asked: it belongs to another process than this app's, and its
  // application has not been set aside.
  bool askable(const Element& element, std::optional<ProcessId> process) const {
    return process && *process != ownProcess && gate.askable(element);
  }

  // libatspi hands events over after any query that read them meanwhile: what changes is noted
  // at once, and the observers are told on a later turn of the loop, never inside a query. So is
  // the process of an application met for the first time looked up, which is a query too.
  void handle(const AtspiEvent& event) {
    const std::string_view type = event.type != nullptr ? event.type : "";
    Element source = Element::share(event.source);
    if (!source) {
      return;
    }
    gate.heardFrom(source);
    const auto known = knownProcessOf(source);
    if (type == focusEvent) {
      const bool gained = event.detail1 != 0;
      if (gained) {
        focus = source;
        focusProcess = known;
      }
      post([this, source, gained] {
        const auto process = processOf(source);
        if (gained && focus == source) {
          focusProcess = process;
        }
        // An application whose window became active before its accessible objects existed (gedit
        // started after this app) never says so: the focus it takes is the first sign that it is
        // in front.
        if (gained && process && process != observedProcess && onActivate) {
          activated(process);
        } else {
          focusChangedIn(process);
        }
      });
    } else if (type == activateEvent) {
      activeWindow = source;
      activeWindowProcess = known;
      post([this, source] {
        const auto process = processOf(source);
        if (activeWindow == source) {
          activeWindowProcess = process;
        }
        activated(process);
        focusChangedIn(process);
      });
    } else if (type == deactivateEvent) {
      if (activeWindow == source) {
        activeWindow = {};
        activeWindowProcess.reset();
      }
      post([this, source] { focusChangedIn(processOf(source)); });
    }
  }

  // The process of the element's application when it has been looked up before.
  std::optional<ProcessId> knownProcessOf(const Element& element) const {
    const auto found = processes.find(atspi::applicationOf(element.get()));
    return found != processes.end() ? std::optional(found->second) : std::nullopt;
  }

  // The process of the element's application, which the bus's daemon tells, not the
  // application. The lookup goes through the gate, its wait counted as the application's: absent
  // when the application is gone or set aside, or the daemon did not tell in time (which sets
  // the application aside too).
  std::optional<ProcessId> processOf(const Element& element) {
    if (const auto known = knownProcessOf(element)) {
      return known;
    }
    const std::string application = atspi::applicationOf(element.get());
    if (application.empty()) {
      return std::nullopt;
    }
    const auto told = gate.ask(element, [&] {
      return atspi::processOnBus(atspi_get_a11y_bus(), application, gate.allowance());
    });
    if (!told || !*told) {
      return std::nullopt;
    }
    const auto process = static_cast<ProcessId>(**told);
    if (processes.size() >= processesKept) {
      processes.clear();
    }
    processes.emplace(application, process);
    return process;
  }

  template <class Notice> void post(Notice notice) {
    QTimer::singleShot(0, &context, std::move(notice));
  }

  void activated(std::optional<ProcessId> process) const {
    if (onActivate) {
      const auto notify = onActivate;
      notify(process);
    }
  }

  void focusChangedIn(std::optional<ProcessId> process) {
    if (process && observedProcess == process && onFocusChange) {
      const auto notify = onFocusChange;
      notify();
    }
  }

  // Whether the element is alive and in the state, read afresh; false when its application did
  // not answer.
  bool isLiveWith(const Element& element, AtspiStateType state) {
    return gate
        .ask(element,
             [&] {
               const auto states =
                   Ref<AtspiStateSet>::adopt(atspi_accessible_get_state_set(element.get()));
               return contains(states, state) && !contains(states, ATSPI_STATE_DEFUNCT);
             })
        .value_or(false);
  }

  // The window that is active now: the tracked one when it still is, else the active top-level
  // window of any application on the desktop that can be asked.
  Element findActiveWindow() {
    if (activeWindow && !activeWindowProcess) {
      activeWindowProcess = processOf(activeWindow);
    }
    if (activeWindow && askable(activeWindow, activeWindowProcess) &&
        isLiveWith(activeWindow, ATSPI_STATE_ACTIVE)) {
      return activeWindow;
    }
    activeWindow = {};
    activeWindowProcess.reset();
    unansweringPassedOver = 0;
    const Element desktop = Element::adopt(atspi_get_desktop(0));
    if (!desktop) {
      return {};
    }
    // The registry answers for the desktop, and libatspi asks it afresh each time (it caches
    // nothing unless told to).
    const int applications = childCount(desktop);
    for (int app = 0; app < applications; ++app) {
      const Element application = childAt(desktop, app);
      const auto process = processOf(application);
      if (!askable(application, process)) {
        unansweringPassedOver += application && !gate.askable(application) ? 1 : 0;
        continue;
      }
      const int windows =
          gate.ask(application, [&] { return childCount(application); }).value_or(0);
      for (int index = 0; index < windows; ++index) {
        const Element window =
            gate.ask(application, [&] { return childAt(application, index); }).value_or(Element());
        if (window && isLiveWith(window, ATSPI_STATE_ACTIVE)) {
          activeWindow = window;
          activeWindowProcess = process;
          return activeWindow;
        }
      }
    }
    return {};
  }

  // The focused element under the window, breadth first within the walk's bounds. Containers
  // that manage their descendants (tables, long lists) are not entered: they can hold thousands
  // of children.
  Element findFocusedIn(const Element& window) {
    std::deque<std::pair<Element, int>> pending{{window, 0}};
    int visited = 0;
    while (!pending.empty() && visited < walkElementLimit && gate.askable(window)) {
      // Named, not bound: clang cannot capture structured bindings in the calls' lambdas.
      const auto next = std::move(pending.front());
      pending.pop_front();
      const Element& element = next.first;
      const int depth = next.second;
      ++visited;
      const auto states = gate.ask(element, [&] {
        return Ref<AtspiStateSet>::adopt(atspi_accessible_get_state_set(element.get()));
      });
      if (!states || contains(*states, ATSPI_STATE_DEFUNCT)) {
        continue;
      }
      if (contains(*states, ATSPI_STATE_FOCUSED)) {
        return element;
      }
      if (depth >= walkDepthLimit || contains(*states, ATSPI_STATE_MANAGES_DESCENDANTS)) {
        continue;
      }
      const int children = gate.ask(element, [&] { return childCount(element); }).value_or(0);
      for (int index = 0; index < children; ++index) {
        if (Element child =
                gate.ask(element, [&] { return childAt(element, index); }).value_or(Element())) {
          pending.emplace_back(std::move(child), depth + 1);
        }
      }
    }
    return {};
  }

  Element validatedFocus() {
    if (!connect()) {
      whyNoFocus = "the accessibility bus does not answer";
      return {};
    }
    if (focus && !focusProcess) {
      focusProcess = processOf(focus);
    }
    if (focus && askable(focus, focusProcess) && isLiveWith(focus, ATSPI_STATE_FOCUSED)) {
      return focus;
    }
    focus = {};
    focusProcess.reset();
    const Element window = findActiveWindow();
    if (!window) {
      whyNoFocus = "no window on the accessibility bus is active";
      if (unansweringPassedOver > 0) {
        whyNoFocus += " (" + std::to_string(unansweringPassedOver) +
                      " application(s) passed over: not answering)";
      }
      return {};
    }
    focus = findFocusedIn(window);
    if (focus) {
      focusProcess = activeWindowProcess;
    } else {
      whyNoFocus = gate.askable(window)
                       ? "the active window shows no focused element on the accessibility bus"
                       : "the active window's application stopped answering";
    }
    return focus;
  }
};

AtspiAccessibility::AtspiAccessibility(std::span<const std::chrono::milliseconds> lateLooks)
    : state_(std::make_unique<State>()) {
  state_->lateLooks.assign(lateLooks.begin(), lateLooks.end());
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
  auto described = describe(state_->gate, element);
  if (!described) {
    state_->whyNoFocus = "the focused element's application does not answer";
  }
  return described;
}

std::string AtspiAccessibility::whyNoFocusedElement() const {
  return state_->whyNoFocus;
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

atspi::Ref<::_AtspiAccessible> AtspiAccessibility::knownFocus() const {
  return state_->focus;
}

atspi::Gate& AtspiAccessibility::gate() {
  return state_->gate;
}

} // namespace quillon
