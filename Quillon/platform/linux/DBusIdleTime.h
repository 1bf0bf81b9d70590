#pragma once
// The idle time that a desktop service tells over D-Bus: a method without arguments that
// answers with the milliseconds since the last input, as an unsigned integer (GNOME's
// GetIdletime, the freedesktop screensaver's GetSessionIdleTime).

#include <QDBusConnection>
#include <QDBusMessage>
#include <QLatin1StringView>
#include <optional>

namespace quillon {

// Where the idle time is asked for.
struct DBusIdleQuery {
  QLatin1StringView service;
  QLatin1StringView path;
  QLatin1StringView interface;
  QLatin1StringView method;
};

// The call that asks for the idle time.
QDBusMessage idleTimeCall(const DBusIdleQuery& query);
// The milliseconds of a reply to that call; absent for an error or an answer of another type.
std::optional<double> idleMilliseconds(const QDBusMessage& reply);
// Asks and waits for the answer, at most `timeoutMs`; absent when there is none.
std::optional<double> readIdleMilliseconds(const QDBusConnection& bus, const DBusIdleQuery& query,
                                           int timeoutMs);

} // namespace quillon
