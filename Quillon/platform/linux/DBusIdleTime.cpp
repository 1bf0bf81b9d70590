/*
 * Sends a blocking query over a connected bus and unpacks its reply, with failures folded into an
 * absent value.
 */
#include "Quillon/platform/linux/DBusIdleTime.h"

#include <QVariant>

namespace quillon {

QDBusMessage idleTimeCall(const DBusIdleQuery& query) {
  return QDBusMessage::createMethodCall(query.service, query.path, query.interface, query.method);
}

std::optional<double> idleMilliseconds(const QDBusMessage& reply) {
  // A call that failed or timed out comes back as an error message and stops here.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
    return std::nullopt;
  }
  const QVariant value = reply.arguments().front();
  // Unsigned 64-bit and 32-bit answers both count; a signed one gives no value.
  switch (value.typeId()) {
  case QMetaType::ULongLong:
    return static_cast<double>(value.toULongLong());
  case QMetaType::UInt:
    return static_cast<double>(value.toUInt());
  default:
    return std::nullopt;
  }
}

std::optional<double> readIdleMilliseconds(const QDBusConnection& bus, const DBusIdleQuery& query,
                                           int timeoutMs) {
  if (!bus.isConnected()) {
    return std::nullopt;
  }
  return idleMilliseconds(bus.call(idleTimeCall(query), QDBus::Block, timeoutMs));
}

} // namespace quillon
