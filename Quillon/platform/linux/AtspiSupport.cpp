/*
 * Finds and probes the accessibility bus over plain libdbus, and sets up libatspi once that bus is
 * known to be there. The probe takes the bus's address from the environment or asks the launcher
 * for it, then opens a short-lived private connection to it. The process lookup instead uses a
 * connection its caller already holds. The one state shared between calls is whether libatspi is
 * ready.
 */
#include "Quillon/platform/linux/AtspiSupport.h"

#include <cstdlib>
#include <dbus/dbus.h>
#include <optional>

namespace quillon::atspi {
namespace {

// Asks the bus launcher on the session bus where the accessibility bus is.
std::optional<std::string> askLauncherForAddress(const std::string& sessionAddress, int timeoutMs) {
  // Closed again on every return below, since the connection is needed for this one question only.
  PrivateConnection session(sessionAddress);
  if (session.get() == nullptr) {
    return std::nullopt;
  }
  DBusMessage* call =
      dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
  if (call == nullptr) {
    return std::nullopt;
  }
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* reply =
      dbus_connection_send_with_reply_and_block(session.get(), call, timeoutMs, &error);
  dbus_message_unref(call);
  std::optional<std::string> address;
  const char* text = nullptr;
  // A reply means the call left `error` unset, as dbus_message_get_args needs it. `text` points
  // into the reply, so it is copied before the reply is released.
  if (reply != nullptr &&
      dbus_message_get_args(reply, &error, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID) &&
      text != nullptr && text[0] != '\0') {
    address = text;
  }
  if (reply != nullptr) {
    dbus_message_unref(reply);
  }
  dbus_error_free(&error);
  return address;
}

} // namespace

PrivateConnection::PrivateConnection(const std::string& address) {
  DBusError error;
  dbus_error_init(&error);
  connection_ = dbus_connection_open_private(address.c_str(), &error);
  if (connection_ != nullptr) {
    dbus_connection_set_exit_on_disconnect(connection_, FALSE);
    // The bus's daemon routes no calls for a connection that has not registered. One that fails to
    // is closed here, which leaves get() null, as for an address that cannot be opened.
    if (!dbus_bus_register(connection_, &error)) {
      close();
    }
  }
  dbus_error_free(&error);
}

PrivateConnection::~PrivateConnection() {
  close();
}

// libdbus wants a private connection closed before its last reference goes. Setting it to null
// makes the destructor's call do nothing after a failed registration.
void PrivateConnection::close() {
  if (connection_ != nullptr) {
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
    connection_ = nullptr;
  }
}

std::string takeString(gchar* text) {
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

bool accessibilityBusAnswers(int timeoutMs) {
  std::string address;
  // A configured address is used without asking the session bus, even if it turns out to be dead.
  // An empty variable counts as unset.
  if (const char* configured = std::getenv("AT_SPI_BUS_ADDRESS");
      configured != nullptr && configured[0] != '\0') {
    address = configured;
  } else {
    const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (session == nullptr || session[0] == '\0') {
      return false;
    }
    const auto launched = askLauncherForAddress(session, timeoutMs);
    if (!launched) {
      return false;
    }
    address = *launched;
  }
  // Opening and registering is the whole test; the connection closes on return and libatspi makes
  // its own.
  const PrivateConnection accessibilityBus(address);
  return accessibilityBus.get() != nullptr;
}

std::optional<std::uint32_t> processOnBus(DBusConnection* bus, const std::string& uniqueName,
                                          std::chrono::milliseconds timeout) {
  // libdbus reads a time-out of -1 as its long default, so only positive ones get through.
  if (bus == nullptr || uniqueName.empty() || timeout.count() <= 0) {
    return std::nullopt;
  }
  DBusMessage* call = dbus_message_new_method_call(
      DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "GetConnectionUnixProcessID");
  const char* name = uniqueName.c_str();
  // libdbus takes the address of the string pointer, hence the variable `name`, and copies the
  // text into the message.
  if (call == nullptr ||
      !dbus_message_append_args(call, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID)) {
    if (call != nullptr) {
      dbus_message_unref(call);
    }
    return std::nullopt;
  }
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(
      bus, call, static_cast<int>(timeout.count()), &error);
  dbus_message_unref(call);
  dbus_uint32_t process = 0;
  // An error reply, such as for an unknown name, comes back from the blocking call as null with
  // `error` set, just as a time-out does. Both end as absent.
  const bool told = reply != nullptr && dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32,
                                                              &process, DBUS_TYPE_INVALID);
  if (reply != nullptr) {
    dbus_message_unref(reply);
  }
  dbus_error_free(&error);
  if (!told || process == 0) {
    return std::nullopt;
  }
  return process;
}

bool ensureLibatspi() {
  // Set only after success. From then on neither atspi_init nor the time-out below is run again.
  static bool ready = false;
  if (ready) {
    return true;
  }
  const int result = atspi_init();
  // 0: connected now; 1: someone else initialised it, which counts only with a live bus.
  if (result == 0 || (result == 1 && atspi_get_a11y_bus() != nullptr)) {
    // No grace time for applications that have just started: one that does not answer would
    // hold up the main loop for up to 15 s.
    atspi_set_timeout(static_cast<int>(callTimeout.count()), 0);
    ready = true;
    return true;
  }
  // libatspi marks itself initialised even when it found no bus; undo that so that a later
  // attempt connects afresh.
  atspi_exit();
  return false;
}

} // namespace quillon::atspi
