#include "Quillon/platform/linux/AtspiPendingCall.h"

#include <QTimer>

namespace quillon::atspi {
namespace {

// Where every application keeps its root object.
constexpr const char* rootPath = "/org/a11y/atspi/accessible/root";

// The first argument of the reply when it is of the D-Bus type; null otherwise.
template <int type> bool firstArgument(DBusMessage* reply, void* value) {
  if (reply == nullptr || dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN) {
    return false;
  }
  DBusMessageIter arguments;
  if (!dbus_message_iter_init(reply, &arguments) ||
      dbus_message_iter_get_arg_type(&arguments) != type) {
    return false;
  }
  dbus_message_iter_get_basic(&arguments, value);
  return true;
}

// The value in the reply's single variant (a property's value) when it is of the D-Bus type.
template <int type> bool variantArgument(DBusMessage* reply, void* value) {
  DBusMessageIter arguments;
  if (reply == nullptr || dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN ||
      !dbus_message_iter_init(reply, &arguments) ||
      dbus_message_iter_get_arg_type(&arguments) != DBUS_TYPE_VARIANT) {
    return false;
  }
  DBusMessageIter variant;
  dbus_message_iter_recurse(&arguments, &variant);
  if (dbus_message_iter_get_arg_type(&variant) != type) {
    return false;
  }
  dbus_message_iter_get_basic(&variant, value);
  return true;
}

} // namespace

std::string applicationOf(AtspiAccessible* element) {
  const AtspiObject* object = element != nullptr ? ATSPI_OBJECT(element) : nullptr;
  if (object == nullptr || object->app == nullptr || object->app->bus_name == nullptr) {
    return {};
  }
  return object->app->bus_name;
}

void boundBlockingQueries(AtspiAccessible* element) {
  const AtspiObject* object = element != nullptr ? ATSPI_OBJECT(element) : nullptr;
  DBusConnection* bus = atspi_get_a11y_bus();
  if (object == nullptr || object->app == nullptr || object->app->bus == nullptr ||
      object->app->bus == bus || bus == nullptr ||
      dbus_bus_get_unique_name(object->app->bus) != nullptr) {
    return;
  }
  if (const char* ownName = dbus_bus_get_unique_name(bus); ownName != nullptr) {
    dbus_bus_set_unique_name(object->app->bus, ownName);
  }
}

Message methodCall(AtspiAccessible* element, const char* interface, const char* method) {
  const AtspiObject* object = element != nullptr ? ATSPI_OBJECT(element) : nullptr;
  if (object == nullptr || object->path == nullptr || applicationOf(element).empty()) {
    return {nullptr, &dbus_message_unref};
  }
  return {dbus_message_new_method_call(object->app->bus_name, object->path, interface, method),
          &dbus_message_unref};
}

Message applicationCall(AtspiAccessible* element, const char* interface, const char* method) {
  const std::string application = applicationOf(element);
  if (application.empty()) {
    return {nullptr, &dbus_message_unref};
  }
  return {dbus_message_new_method_call(application.c_str(), rootPath, interface, method),
          &dbus_message_unref};
}

std::optional<bool> booleanIn(DBusMessage* reply) {
  dbus_bool_t value = FALSE;
  if (!firstArgument<DBUS_TYPE_BOOLEAN>(reply, &value)) {
    return std::nullopt;
  }
  return value != FALSE;
}

std::optional<std::string> variantStringIn(DBusMessage* reply) {
  const char* value = nullptr;
  if (!variantArgument<DBUS_TYPE_STRING>(reply, static_cast<void*>(&value)) || value == nullptr) {
    return std::nullopt;
  }
  return std::string(value);
}

std::optional<std::int32_t> variantIntIn(DBusMessage* reply) {
  dbus_int32_t value = 0;
  if (!variantArgument<DBUS_TYPE_INT32>(reply, &value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> stringIn(DBusMessage* reply) {
  const char* value = nullptr;
  if (!firstArgument<DBUS_TYPE_STRING>(reply, static_cast<void*>(&value)) || value == nullptr) {
    return std::nullopt;
  }
  return std::string(value);
}

PendingCall::PendingCall(AtspiAccessible* element, Message call, std::chrono::milliseconds timeout,
                         OnReply onReply)
    : onReply_(std::move(onReply)) {
  const AtspiObject* object = element != nullptr ? ATSPI_OBJECT(element) : nullptr;
  DBusConnection* connection =
      object != nullptr && object->app != nullptr ? object->app->bus : nullptr;
  if (connection == nullptr || !call ||
      !dbus_connection_send_with_reply(connection, call.get(), &pending_,
                                       static_cast<int>(timeout.count())) ||
      pending_ == nullptr) {
    pending_ = nullptr;
    deliver(nullptr);
    return;
  }
  dbus_pending_call_set_notify(pending_, &PendingCall::replied, this, nullptr);
  // libdbus ends a call at its time-out only while the connection is open and read. libatspi
  // closes its direct connection to an application that left the bus (GTK's, not one through
  // the bus's daemon), and a call on it then never ends: this one ends on the loop all the same.
  QTimer::singleShot(timeout, Qt::PreciseTimer, &context_, [this] {
    if (!settled_) {
      dbus_pending_call_cancel(pending_);
      deliver(nullptr);
    }
  });
}

PendingCall::~PendingCall() {
  if (pending_ != nullptr) {
    dbus_pending_call_cancel(pending_);
    dbus_pending_call_unref(pending_);
  }
}

void PendingCall::replied(DBusPendingCall* pending, void* self) {
  DBusMessage* reply = dbus_pending_call_steal_reply(pending);
  // libdbus answers a call that ran out of time, or whose callee left the bus, with the first
  // error, and one on a direct connection that closed with the second: neither is an answer.
  if (reply != nullptr && (dbus_message_is_error(reply, DBUS_ERROR_NO_REPLY) ||
                           dbus_message_is_error(reply, DBUS_ERROR_DISCONNECTED))) {
    dbus_message_unref(reply);
    reply = nullptr;
  }
  static_cast<PendingCall*>(self)->deliver(reply);
}

void PendingCall::deliver(DBusMessage* reply) {
  if (settled_) {
    if (reply != nullptr) {
      dbus_message_unref(reply);
    }
    return;
  }
  settled_ = true;
  // libdbus calls back from whatever reads the connection, a blocking query of libatspi
  // included: the reply waits for the main loop's next turn.
  const std::shared_ptr<DBusMessage> held(reply, [](DBusMessage* message) {
    if (message != nullptr) {
      dbus_message_unref(message);
    }
  });
  QTimer::singleShot(0, &context_, [this, held] {
    const OnReply onReply = std::move(onReply_);
    onReply_ = nullptr;
    if (onReply) {
      onReply(held.get());
    }
  });
}

} // namespace quillon::atspi
