#include "Quillon/platform/linux/PortalKeyboard.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "Quillon/platform/linux/Keysyms.h"
#include "Quillon/platform/linux/PlatformLog.h"
#include "Quillon/platform/linux/PortalSession.h"
#include "Quillon/platform/linux/TypingQueue.h"

namespace quillon {
namespace {

using Clock = TypingQueue::Clock;

// Key states of the portal's interface.
constexpr uint keyPressed = 1;
constexpr uint keyReleased = 0;

} // namespace

struct PortalKeyboard::State final : TypingQueue::Route {
  // The press and release of one key, sent together; its text goes on once both are answered.
  struct KeyInFlight {
    int awaited = 0;
    // The name of the first error, alone: the message is the desktop's own words, which may
    // quote the key, and so the character it types.
    QString error;
  };

  KeysymCheck holdsKeysym;
  std::optional<KeyInFlight> keyInFlight;
  // Parent of the watchers of the key calls under way, so that none outlives this state.
  QObject calls;
  TypingQueue queue{*this};
  PortalSession session;

  State(LoadRestoreToken loadRestoreToken, StoreRestoreToken storeRestoreToken, KeysymCheck check)
      : holdsKeysym(std::move(check)),
        session(QDBusConnection::sessionBus(), std::move(loadRestoreToken),
                std::move(storeRestoreToken), [this] { queue.wake(); }) {}

  bool started() const { return session.status() == PortalSession::Status::started; }

  // The places (from 0) of the keysyms that the check says the compositor's layout lacks: it
  // would drop those keys, and the portal would still answer them with success.
  std::vector<std::size_t> keysLacking(std::span<const unsigned long> keysyms) const {
    std::vector<std::size_t> lacking;
    if (!holdsKeysym) {
      return lacking;
    }
    for (std::size_t place = 0; place < keysyms.size(); ++place) {
      if (const std::optional<bool> held = holdsKeysym(keysyms[place]); held && !*held) {
        lacking.push_back(place);
      }
    }
    return lacking;
  }

  // A text waits for a session still being asked for, briefly.
  TypingQueue::Next admit(const TypingQueue::Text& text, Clock::time_point now) override {
    if (started()) {
      return TypingQueue::Next::goOn();
    }
    if (session.status() == PortalSession::Status::asking && now < text.queuedAt + startWait) {
      return TypingQueue::Next::waitUntil(text.queuedAt + startWait);
    }
    return TypingQueue::Next::failText();
  }

  // Checked against the layout of the moment its first key is due: a text that could not arrive
  // whole sends nothing.
  TypingQueue::Next begin(const TypingQueue::Text& text) override {
    const std::vector<std::size_t> lacking = keysLacking(text.keysyms);
    if (lacking.empty()) {
      return TypingQueue::Next::goOn();
    }
    // How many and where, never which: a keysym is the character it types.
    qCWarning(platformLog,
              "A text of %zu keys not typed through the desktop portal: the keyboard layout has "
              "no key for %zu of them, the first being key %zu",
              text.keysyms.size(), lacking.size(), lacking.front() + 1);
    return TypingQueue::Next::failText();
  }

  TypingQueue::Next send(std::span<const unsigned long> ahead, Clock::time_point) override {
    keyInFlight = KeyInFlight{2, {}};
    // Unicode keysyms reach 0x0110FFFF: they fit the interface's signed 32 bits.
    const int keysym = static_cast<int>(ahead.front());
    QDBusConnection bus = session.bus();
    for (const uint keyState : {keyPressed, keyReleased}) {
      QDBusMessage call = session.call(QStringLiteral("NotifyKeyboardKeysym"));
      call << QVariantMap() << keysym << keyState;
      call.setAutoStartService(false);
      auto* watcher = new QDBusPendingCallWatcher(
          bus.asyncCall(call, static_cast<int>(keyReplyTimeout.count())), &calls);
      QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [this, watcher] {
        watcher->deleteLater();
        onKeyReply(*watcher);
      });
    }
    return TypingQueue::Next::sentAwaitingAnswer();
  }

  bool stepEnds(std::size_t) override { return true; }

  void onKeyReply(const QDBusPendingCall& reply) {
    if (!keyInFlight) {
      return;
    }
    if (reply.isError() && keyInFlight->error.isEmpty()) {
      keyInFlight->error = reply.error().name();
    }
    if (--keyInFlight->awaited > 0) {
      return;
    }
    const KeyInFlight key = *std::exchange(keyInFlight, std::nullopt);
    if (!key.error.isEmpty()) {
      qCWarning(platformLog, "The desktop portal refused a key: %s", qUtf8Printable(key.error));
    }
    queue.answered(key.error.isEmpty());
  }
};

PortalKeyboard::PortalKeyboard(LoadRestoreToken loadRestoreToken,
                               StoreRestoreToken storeRestoreToken, KeysymCheck holdsKeysym)
    : state_(std::make_unique<State>(std::move(loadRestoreToken), std::move(storeRestoreToken),
                                     std::move(holdsKeysym))) {}

PortalKeyboard::~PortalKeyboard() {
  state_->queue.drop();
}

void PortalKeyboard::requestSession() {
  state_->session.request();
}

bool PortalKeyboard::isStarted() const {
  return state_->started();
}

bool PortalKeyboard::isConnected() const {
  return state_->session.portalOnBus() && state_->session.status() != PortalSession::Status::ended;
}

void PortalKeyboard::typeText(std::string_view utf8, TypingDone done) {
  state_->queue.add(Keysyms::keysymsFor(utf8), std::move(done));
}

bool PortalKeyboard::pressKey(std::string_view name) {
  State& state = *state_;
  const std::optional<unsigned long> keysym = Keysyms::keysymForKeyName(name);
  if (!keysym || !state.started()) {
    return false;
  }
  if (!state.keysLacking(std::span(&*keysym, 1)).empty()) {
    qCWarning(platformLog,
              "The %.*s key not pressed through the desktop portal: the keyboard layout has no "
              "key for it",
              static_cast<int>(name.size()), name.data());
    return false;
  }
  state.queue.add({*keysym}, {});
  return true;
}

std::optional<std::chrono::steady_clock::time_point> PortalKeyboard::progressDueBy() const {
  return state_->queue.progressDueBy(longestKeyWait);
}

} // namespace quillon
