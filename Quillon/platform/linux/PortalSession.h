#pragma once
// The desktop portal's remote desktop session for the keyboard alone
// (org.freedesktop.portal.RemoteDesktop on the session bus): asking for it, following its end and
// closing it. What goes through the session is PortalKeyboard's.
//
// The session is asked for in three calls (CreateSession, SelectDevices, Start), each answered
// by the Response signal of a Request object; the user allows it in a dialog of the desktop. It
// asks to be remembered until revoked, and offers the restore token of the last start, so that the
// next start needs no dialog; the portal hands out a new token with each start, which is stored.
// The session ends when the user refuses it, when the desktop closes it, or when the portal leaves
// the bus, and then it is asked for again once the portal returns.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace quillon {

class PortalSession {
public:
  enum class Status { notAsked, asking, started, ended };

  // The restore token kept between runs (in the app's preferences); empty when there is none.
  using LoadRestoreToken = std::function<std::string()>;
  using StoreRestoreToken = std::function<void(const std::string& token)>;

  // Looks for the portal on the bus (running, or started by the bus on the first call); asks for
  // nothing yet. Empty functions keep no token. `onChange` is called whenever the session starts
  // or ends (a request refused included).
  PortalSession(QDBusConnection bus, LoadRestoreToken loadRestoreToken,
                StoreRestoreToken storeRestoreToken, std::function<void()> onChange);
  // Closes the session, or the request for one under way.
  ~PortalSession();
  PortalSession(const PortalSession&) = delete;
  PortalSession& operator=(const PortalSession&) = delete;

  // Asks the portal for a session, offering the stored restore token, and stores the new token
  // once it started. Does nothing while a session is started or being asked for, or without a
  // portal. After a refusal or a closed session, asks anew.
  void request();
  Status status() const;
  // True while the portal is on the bus (or can be started by it).
  bool portalOnBus() const;

  // A call of the remote desktop interface in the started session: the session's handle is its
  // first argument, the caller appends the rest.
  QDBusMessage call(const QString& method) const;
  QDBusConnection bus() const;

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
