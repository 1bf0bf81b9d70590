#pragma once
// A call to an element's application on the accessibility bus that nothing waits for: the
// reply comes to a call-back on the main loop. libatspi has only blocking queries; edits and
// the checks of an application that stopped answering go this way, so that a busy application
// holds up nothing.
//
// An application carries out the calls it gets from this app in the order they were sent, and
// answers each only once it has carried it out: the reply to a call also says that every call
// sent before it, blocking or not, has been carried out.

#include <QObject>
#include <atspi/atspi.h>
#include <chrono>
#include <cstdint>
#include <dbus/dbus.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillon::atspi {

// The interfaces of an element that the adapters call by name.
inline constexpr const char* accessibleInterface = "org.a11y.atspi.Accessible";
inline constexpr const char* textInterface = "org.a11y.atspi.Text";
inline constexpr const char* editableTextInterface = "org.a11y.atspi.EditableText";

// An owned D-Bus message; null when it could not be made.
using Message = std::unique_ptr<DBusMessage, decltype(&dbus_message_unref)>;

// The unique name of the element's application on the bus; empty when the element has no
// application (it is gone).
std::string applicationOf(AtspiAccessible* element);

// A method call to the element's own object in its application, or to its application's root
// object; null when the element has no application.
Message methodCall(AtspiAccessible* element, const char* interface, const char* method);
Message applicationCall(AtspiAccessible* element, const char* interface, const char* method);

// Makes libatspi's blocking queries of the element's application end by their bound. On a direct
// connection to an application (GTK's) libatspi waits by reading message after message, each
// read allowed the whole bound, so that one arriving near its end (an event, the reply to a call
// that nothing waits for) starts the wait again: up to twice the bound. On a connection that
// tells this app's unique name it waits with libdbus's blocking call, which ends by the bound;
// the direct connection is given the name this app has on the accessibility bus, for which it
// stands in.
void boundBlockingQueries(AtspiAccessible* element);

// The single boolean or string a reply carries, or the string or integer in its single variant
// (a property's value); absent for an error reply or another signature.
std::optional<bool> booleanIn(DBusMessage* reply);
std::optional<std::string> stringIn(DBusMessage* reply);
std::optional<std::string> variantStringIn(DBusMessage* reply);
std::optional<std::int32_t> variantIntIn(DBusMessage* reply);

class PendingCall {
public:
  // The reply, or null when none came within the time-out (or the application left the bus
  // without one). An error reply is a reply: the application has answered. The call-back comes
  // by the time-out, whatever becomes of the connection.
  using OnReply = std::function<void(DBusMessage* reply)>;

  // Sends `call` to the element's application on libatspi's connection to it. `onReply` runs on
  // the main loop, never inside the call that sent it nor inside another call to the bus (a
  // blocking libatspi query reads the replies that come meanwhile), and never after this object
  // is destroyed. A call that cannot be sent is answered with null.
  PendingCall(AtspiAccessible* element, Message call, std::chrono::milliseconds timeout,
              OnReply onReply);
  ~PendingCall();
  PendingCall(const PendingCall&) = delete;
  PendingCall& operator=(const PendingCall&) = delete;

  // Whether the call went out; one that did not is answered with null.
  bool sent() const { return pending_ != nullptr; }

private:
  static void replied(DBusPendingCall* pending, void* self);
  void deliver(DBusMessage* reply);

  DBusPendingCall* pending_ = nullptr;
  OnReply onReply_;
  // Whether the outcome is decided: the reply, or its absence once the time-out passed.
  bool settled_ = false;
  // The context of the call-back posted to the main loop: it goes with this object.
  QObject context_;
};

} // namespace quillon::atspi
