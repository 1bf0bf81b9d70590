#pragma once
// Glue between libatspi's GObject world and the adapters: owned references, GError holders,
// and the guarded connection to the accessibility bus. Only the AT-SPI adapters include this.

#include <atspi/atspi.h>
#include <chrono>
#include <cstdint>
#include <dbus/dbus.h>
#include <glib-object.h>
#include <optional>
#include <string>

namespace quillon::atspi {

// The longest the calls to one application on the accessibility bus may block: one call, or its
// calls together within Gate::queryWindow, each beyond Gate::quickAnswer. libatspi's own bound is
// 0.8 s, and up to 15 s for an application it has only just met; an application that has not
// answered by this bound counts as one that cannot be asked (Gate). libatspi caches nothing unless
// told to, so every query asks the application; one query may make two calls (see Gate::ask).
inline constexpr std::chrono::milliseconds callTimeout{300};

// An owned GObject reference (AtspiAccessible, AtspiText, AtspiStateSet, …); copies add a
// reference, destruction drops one.
template <typename T> class Ref {
public:
  Ref() = default;
  // Takes over a reference the caller owns (a "transfer full" result); null stays empty.
  static Ref adopt(T* object) {
    Ref ref;
    ref.object_ = object;
    return ref;
  }
  // Adds a reference to an object the caller only borrows.
  static Ref share(T* object) {
    return adopt(object ? static_cast<T*>(g_object_ref(object)) : nullptr);
  }

  Ref(const Ref& other)
      : object_(other.object_ ? static_cast<T*>(g_object_ref(other.object_)) : nullptr) {}
  Ref(Ref&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ref() {
    if (object_ != nullptr) {
      g_object_unref(object_);
    }
  }

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const Ref& other) const { return object_ == other.object_; }

private:
  T* object_ = nullptr;
};

using Element = Ref<AtspiAccessible>;

// Receives the GError of one libatspi call and frees it.
class Error {
public:
  Error() = default;
  Error(const Error&) = delete;
  Error& operator=(const Error&) = delete;
  ~Error() { clear(); }

  // The slot for the next call; an earlier error is freed first.
  GError** out() {
    clear();
    return &error_;
  }
  explicit operator bool() const { return error_ != nullptr; }

private:
  void clear() {
    if (error_ != nullptr) {
      g_error_free(error_);
      error_ = nullptr;
    }
  }
  GError* error_ = nullptr;
};

// A private libdbus connection to the bus at an address, registered on it, closed when done;
// never one of libdbus's shared ones, which would exit the process when their bus goes away.
// get() is null when the bus could not be reached.
class PrivateConnection {
public:
  explicit PrivateConnection(const std::string& address);
  PrivateConnection(const PrivateConnection&) = delete;
  PrivateConnection& operator=(const PrivateConnection&) = delete;
  ~PrivateConnection();

  DBusConnection* get() const { return connection_; }

private:
  void close();
  DBusConnection* connection_ = nullptr;
};

// A g_malloc'ed string as std::string (empty for null), freed here.
std::string takeString(gchar* text);

// Whether the accessibility bus of this session answers: its address from AT_SPI_BUS_ADDRESS,
// or else from org.a11y.Bus GetAddress on the session bus (DBUS_SESSION_BUS_ADDRESS), and a
// connection to that address. Blocks for at most `timeoutMs` per call.
bool accessibilityBusAnswers(int timeoutMs);

// The process of the connection with this unique name on the bus, as the bus's daemon tells it;
// absent when the daemon does not know the name or has not answered within `timeout`. Blocks
// for `timeout` at most, where libatspi's own lookup (atspi_accessible_get_process_id) waits
// libdbus's default time-out of 25 s.
std::optional<std::uint32_t> processOnBus(DBusConnection* bus, const std::string& uniqueName,
                                          std::chrono::milliseconds timeout);

// Initialises libatspi once per process, after accessibilityBusAnswers(), with every call
// bounded by callTimeout. False when it could not reach the bus; a later call tries again. libatspi
// aborts the process on any query made without a bus, so nothing may call it unless this returned
// true.
bool ensureLibatspi();

} // namespace quillon::atspi
