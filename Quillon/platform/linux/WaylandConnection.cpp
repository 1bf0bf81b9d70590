/*
 * Connects to a Wayland compositor, collects its globals in one blocking roundtrip, and from then
 * on serves the socket through two Qt notifiers. Incoming data runs `State::dispatchAvailable` and
 * then the owner's `onDispatched`. Requests leave through `flush`, which keeps the write notifier
 * on only while the socket takes no more. The first error marks the connection failed for good and
 * removes both notifiers.
 */
#include "Quillon/platform/linux/WaylandConnection.h"

#include <QObject>
#include <QSocketNotifier>

#include <wayland-client.h>

#include "Quillon/platform/linux/PlatformLog.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace quillon {

// The registry listener and the notifiers' handlers keep this object's address, so it must not
// move. Members are destroyed in reverse order: the notifiers and the registry go before this hold
// on the display, so no notifier watches a descriptor that is already closed.
struct WaylandConnection::State {
  struct Global {
    std::uint32_t name;
    std::string interface;
    std::uint32_t version;
  };

  std::string purpose;
  // Shared with the objects made on it: closed when the last of them goes.
  std::shared_ptr<wl_display> sharedDisplay;
  // Stays set after a failure, so ask `usable` rather than testing this pointer; null when
  // connecting failed or was not tried.
  wl_display* display = nullptr;
  WaylandObject<wl_registry> registry;
  std::vector<Global> globals;
  bool failed = false;
  std::unique_ptr<QSocketNotifier> readNotifier;
  std::unique_ptr<QSocketNotifier> writeNotifier;
  std::function<void()> onDispatched;

  static void global(void* data, wl_registry*, std::uint32_t name, const char* interface,
                     std::uint32_t version) {
    static_cast<State*>(data)->globals.push_back({name, interface, version});
  }
  static void globalRemoved(void* data, wl_registry*, std::uint32_t name) {
    auto& globals = static_cast<State*>(data)->globals;
    // Keeps `bindGlobal` from binding a name that the compositor has withdrawn.
    std::erase_if(globals, [name](const Global& global) { return global.name == name; });
  }

  bool usable() const { return display != nullptr && !failed; }

  void fail() {
    if (failed) {
      return;
    }
    failed = true;
    // A lost socket stays readable, so a notifier left in place would fire again and again.
    readNotifier.reset();
    writeNotifier.reset();
    const int error = wl_display_get_error(display);
    qCWarning(platformLog, "The connection to the Wayland compositor for %s was lost: %s",
              purpose.c_str(), std::strerror(error != 0 ? error : errno));
  }

  bool flush() {
    if (!usable()) {
      return false;
    }
    if (wl_display_flush(display) >= 0) {
      writeNotifier->setEnabled(false);
      return true;
    }
    // The socket is full, which is no failure: libwayland keeps the unsent requests, and the write
    // notifier calls `flush` again once there is room.
    if (errno == EAGAIN) {
      writeNotifier->setEnabled(true);
      return true;
    }
    fail();
    return false;
  }

  void dispatchAvailable() {
    if (!usable()) {
      return;
    }
    // Events another call left queued are dispatched before reading, or prepare_read refuses.
    while (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) {
        fail();
        return;
      }
    }
    if (!flush()) {
      // A successful `wl_display_prepare_read` must be followed by a read or a cancel, or other
      // threads that read this display would wait for it.
      wl_display_cancel_read(display);
      return;
    }
    // Reading only queues the events; the listeners run in `wl_display_dispatch_pending`.
    if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) {
      fail();
    }
  }
};

WaylandConnection::WaylandConnection(const std::string& displayName, std::string_view purpose)
    : state_(std::make_unique<State>()) {
  state_->purpose = purpose;
  const char* fromEnvironment = std::getenv("WAYLAND_DISPLAY");
  // A name given by the caller wins over the environment; with neither, no connection is tried.
  const std::string name =
      !displayName.empty() ? displayName : (fromEnvironment != nullptr ? fromEnvironment : "");
  if (name.empty()) {
    return;
  }
  State& state = *state_;
  state.display = wl_display_connect(name.c_str());
  if (state.display == nullptr) {
    qCInfo(platformLog, "No Wayland compositor at %s for %s", name.c_str(), state.purpose.c_str());
    return;
  }
  state.sharedDisplay = std::shared_ptr<wl_display>(state.display, [](wl_display* display) {
    // The objects' ending requests go out before the connection closes.
    wl_display_flush(display);
    wl_display_disconnect(display);
  });
  static const wl_registry_listener registryListener = {&State::global, &State::globalRemoved};
  state.registry = WaylandObject<wl_registry>(wl_display_get_registry(state.display),
                                              &wl_registry_destroy, state.sharedDisplay);
  // Must be in place before the roundtrip, during which `State::global` fills the list.
  wl_registry_add_listener(state.registry.get(), &registryListener, &state);
  // The only wait on the compositor: the list of globals, once.
  if (wl_display_roundtrip(state.display) < 0) {
    state.fail();
    return;
  }
  const int descriptor = wl_display_get_fd(state.display);
  state.readNotifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
  QObject::connect(state.readNotifier.get(), &QSocketNotifier::activated, [&state] {
    // `onDispatched` follows a failed dispatch too, so the owner can learn of the loss through
    // `isConnected`.
    state.dispatchAvailable();
    if (state.onDispatched) {
      // Last: the owner may destroy this connection.
      state.onDispatched();
    }
  });
  state.writeNotifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Write);
  // A socket is writable nearly all the time, so this notifier would keep the event loop busy if
  // left on.
  state.writeNotifier->setEnabled(false);
  QObject::connect(state.writeNotifier.get(), &QSocketNotifier::activated,
                   [&state] { state.flush(); });
}

WaylandConnection::~WaylandConnection() = default;

bool WaylandConnection::isConnected() const {
  // Asks libwayland as well, since an error may be recorded on the display before `State::fail`
  // has run.
  return state_->usable() && wl_display_get_error(state_->display) == 0;
}

wl_display* WaylandConnection::display() const {
  return state_->display;
}

std::shared_ptr<wl_display> WaylandConnection::sharedDisplay() const {
  return state_->sharedDisplay;
}

void* WaylandConnection::bindGlobal(const wl_interface* interface, std::uint32_t version) {
  if (!isConnected()) {
    return nullptr;
  }
  const auto& globals = state_->globals;
  const auto found = std::find_if(globals.begin(), globals.end(), [interface](const auto& global) {
    return global.interface == std::string_view(interface->name);
  });
  if (found == globals.end()) {
    return nullptr;
  }
  // Binding a higher version than the compositor offers is a protocol error, which ends the
  // connection: asked for 4 with 2 on offer, this binds 2. The request is only buffered here and
  // goes out with a later flush.
  return wl_registry_bind(state_->registry.get(), found->name, interface,
                          std::min(version, found->version));
}

void WaylandConnection::setOnDispatched(std::function<void()> onDispatched) {
  state_->onDispatched = std::move(onDispatched);
}

void WaylandConnection::dispatchAvailable() {
  // `onDispatched` is not called on this path, only from the read notifier's handler.
  state_->dispatchAvailable();
}

bool WaylandConnection::flush() {
  return state_->flush();
}

bool WaylandConnection::isBackedUp() const {
  // The write notifier is on only after a flush that found the socket full. Without a notifier, as
  // after a failure, this is false.
  return state_->writeNotifier != nullptr && state_->writeNotifier->isEnabled();
}

} // namespace quillon
