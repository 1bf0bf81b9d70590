#pragma once
// A connection of its own to the Wayland compositor, read on the Qt main loop: a socket
// notifier reads and dispatches the events as they arrive (prepare-read, read, dispatch, so
// that nothing queued is left unseen), and requests the socket cannot take at once are sent
// when it can. The globals are listed once at connection; bind() takes the first of a kind.
// The protocol objects are owned as WaylandObject, each with its ending request; they keep the
// display open, so they may outlive the connection object. A connection that fails is reported
// on the platform log, once, with what it served.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Quillon/platform/linux/WaylandObject.h"

struct wl_display;
struct wl_interface;

namespace quillon {

class WaylandConnection {
public:
  // Connects to the compositor by socket name or absolute path; an empty name means
  // $WAYLAND_DISPLAY, and no connection at all when that is unset (an X11 session). `purpose`
  // names what it serves, for the log ("the virtual keyboard").
  WaylandConnection(const std::string& displayName, std::string_view purpose);
  ~WaylandConnection();
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  // False when the compositor could not be reached, or the connection has failed since.
  bool isConnected() const;
  // The display, for making requests; null when the connection never opened.
  wl_display* display() const;

  // Binds the first global of the interface at its version or the given one, whichever is
  // lower, to be ended with `end`; empty when the compositor offers none.
  template <typename Proxy>
  WaylandObject<Proxy> bind(const wl_interface* interface, std::uint32_t version,
                            void (*end)(Proxy*)) {
    return own(static_cast<Proxy*>(bindGlobal(interface, version)), end);
  }
  // Owns a proxy made from one of this connection's objects, to be ended with `end`.
  template <typename Proxy> WaylandObject<Proxy> own(Proxy* proxy, void (*end)(Proxy*)) const {
    return WaylandObject<Proxy>(proxy, end, sharedDisplay());
  }

  // Called on the main loop after events were dispatched, outside of any listener: where the
  // owner acts on what its listeners noted (and may destroy itself).
  void setOnDispatched(std::function<void()> onDispatched);

  // Reads and dispatches the events that have arrived, without waiting for more (the
  // dispatched hook is not called: the caller is in the middle of something).
  void dispatchAvailable();
  // Sends the queued requests; what the socket cannot take now follows when it can. False
  // when the connection has failed.
  bool flush();
  // True while requests wait for room on the socket.
  bool isBackedUp() const;

private:
  void* bindGlobal(const wl_interface* interface, std::uint32_t version);
  std::shared_ptr<wl_display> sharedDisplay() const;

  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
