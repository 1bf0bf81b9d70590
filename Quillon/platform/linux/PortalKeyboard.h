#pragma once
// Typing through the desktop portal's remote desktop session (org.freedesktop.portal.RemoteDesktop
// on the session bus): the typing route under Wayland compositors that let no client create a
// virtual keyboard (GNOME, KDE Plasma).
//
// The user allows the session in a dialog of the desktop (PortalSession asks for it, keeps its
// restore token and follows its end). The dialog takes a while to answer, and a text typed before
// the session started would be lost: the session is asked for up front, with requestSession(),
// and a text that comes while it is still being asked for waits for it only briefly (startWait).
//
// Each key is a keysym pressed and released with NotifyKeyboardKeysym; the compositor types it
// through its own keymap. The keys go one after the portal answered the one before, at the typing
// routes' shared pace (TypingQueue), so that a long text does not flood the compositor, which
// forwards every key to the focused client. A key the portal answers with an error makes the text
// untyped. The portal forwards the keys to the desktop's backend without waiting for it, so a key
// that the compositor itself drops (GNOME types only keysyms its current layout holds) still gets a
// success reply. So a text's keysyms are first checked against the compositor's current layout
// (the check the caller gives: SeatKeymap::holds, from the keymap the compositor hands its
// clients): a text with one that the layout lacks ends untyped before any of its keys is sent,
// and a named key the layout lacks is not pressed. Where the check does not know (no check, no
// keymap, or a keysym that only some of the layouts hold while the active one is unknown), the keys
// go as before, and a key the compositor drops is still acknowledged.

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Quillon/platform/linux/SyntheticKeyboard.h"

namespace quillon {

class PortalKeyboard final : public SyntheticKeyboard {
public:
  // The restore token kept between runs (in the app's preferences); empty when there is none.
  using LoadRestoreToken = std::function<std::string()>;
  using StoreRestoreToken = std::function<void(const std::string& token)>;
  // Whether the compositor's current layout has a key for the keysym; absent when not known.
  using KeysymCheck = std::function<std::optional<bool>(unsigned long keysym)>;

  // How long a text waits for a session that is still being asked for before it ends untyped.
  // A restored session starts well within it; the phone gives up on a text after two seconds
  // and may send it again, so a text typed later than that could arrive twice.
  static constexpr std::chrono::milliseconds startWait{1000};
  // How long the portal may take to answer one key before the text counts as untyped.
  static constexpr std::chrono::milliseconds keyReplyTimeout{2000};
  // The longest a text waits without moving on: for the session, or for the portal's answer.
  static constexpr std::chrono::milliseconds longestKeyWait = std::max(startWait, keyReplyTimeout);

  // Looks for the portal on the session bus (running, or started by the bus on the first
  // call); asks for nothing yet. Empty functions keep no token; an empty check knows nothing.
  PortalKeyboard(LoadRestoreToken loadRestoreToken, StoreRestoreToken storeRestoreToken,
                 KeysymCheck holdsKeysym = {});
  // Drops what is still to be typed, without calling its `done`, and closes the session.
  ~PortalKeyboard() override;
  PortalKeyboard(const PortalKeyboard&) = delete;
  PortalKeyboard& operator=(const PortalKeyboard&) = delete;

  // Asks the portal for a session (CreateSession, SelectDevices, Start), offering the stored
  // restore token, and stores the new token once it started. Does nothing while a session is
  // started or being asked for, or without a portal. After a refusal or a closed session, asks
  // anew. A session lost because the portal left the bus is asked for again when it returns.
  void requestSession();
  // True once the user allowed the session and until it ends.
  bool isStarted() const;

  // True while the portal is on the bus (or can be started) and the session is started, being
  // asked for or not asked for yet; false once it was refused, closed or lost with the portal.
  bool isConnected() const override;

  // Types the UTF-8 text after the texts and keys given before it, one key after the portal
  // answered the one before, in runs, on the event loop. `done` gets false when the session is not
  // started (nor starts within startWait), the check says that the layout lacks one of its
  // keysyms when its turn comes (nothing sent), the session ends on the way, or the portal
  // refuses a key.
  void typeText(std::string_view utf8, TypingDone done) override;
  // Presses and releases one of the six key names, after the texts given before it (true once it
  // is queued: the portal's answer comes later); false, with nothing sent, for any other name,
  // while the session is not started, or when the check says that the layout lacks its keysym.
  bool pressKey(std::string_view name) override;
  std::optional<std::chrono::steady_clock::time_point> progressDueBy() const override;

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
