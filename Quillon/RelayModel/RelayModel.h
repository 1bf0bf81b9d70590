#pragma once
// The relay service and the app's central state: it listens for paired phones over TLS with
// the pre-shared relay key, advertises itself over DNS-SD, carries out what the phones send
// while a text field is ready, and tells every phone when readiness changes.
//
// Each phone's messages wait in its queue and are carried out in order of arrival, a few at a
// time from each phone in turn, with the event loop getting its turn between slices: a phone
// that sends thousands of texts never holds up the others or the user interface. A text is put
// in while the loop runs on (an application may take its time to answer an edit, and typing is
// paced); meanwhile that phone's later texts and keys, and every other phone's, wait for it, in
// order. A hello waits for nothing: it asks only for the readiness, which the app tells at any
// time, so every phone's hello is answered at once, the typing phone's too.

#include <QByteArray>
#include <QObject>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Quillon/RelayModel/Peer.h"
#include "Quillon/RelayModel/Watcher.h"
#include "Quillon/platform/AccessibilityTrust.h"
#include "Quillon/platform/Advertiser.h"
#include "Quillon/platform/Inserter.h"
#include "Quillon/platform/PathMonitor.h"
#include "Quillon/platform/RelayListener.h"
#include "Quillon/platform/Scheduler.h"
#include "Quillon/platform/WakeSource.h"
#include "TesselCore/base/Bytes.h"
#include "TesselCore/base/Moment.h"
#include "TesselCore/relay/Message.h"

namespace quillon {

// Everything the model reaches outside itself; the model owns it all. The scheduler and the
// trust check come first so that they outlive the services that use them.
struct RelayServices {
  std::unique_ptr<Scheduler> scheduler;
  std::unique_ptr<AccessibilityTrust> trust;
  std::unique_ptr<RelayListenerFactory> listeners;
  std::unique_ptr<Advertiser> advertiser;
  std::unique_ptr<PathMonitor> pathMonitor;
  std::unique_ptr<WakeSource> wakeSource;
  std::unique_ptr<Watcher> watcher;
  std::unique_ptr<Inserter> inserter;
  // Loads or creates the relay key; absent when none can be had safely.
  std::function<std::optional<tessel::Bytes>()> loadKey;
  // The computer's name, advertised and shown in the pairing URL.
  std::string peerName;
};

class RelayModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
  Q_PROPERTY(bool trusted READ trusted WRITE setTrusted NOTIFY trustedChanged)
  Q_PROPERTY(int connected READ connected NOTIFY connectedChanged)

public:
  // Delays, in seconds, before the listener restarts after these events.
  static constexpr double pathChangeRestartDelay = 1.0;
  static constexpr double failureRestartDelay = 2.0;
  static constexpr double wakeRestartDelay = 2.0;
  // Most messages carried out before the event loop gets its turn.
  static constexpr std::size_t messagesPerSlice = 16;

  // Builds and starts everything: trust, key, watcher, listener, path monitor, wake source.
  explicit RelayModel(RelayServices services, QObject* parent = nullptr);
  ~RelayModel() override;

  // The 32-byte relay key; empty when none could be loaded (then nothing listens).
  const tessel::Bytes& key() const { return key_; }
  bool ready() const { return ready_; }
  bool trusted() const { return trusted_; }
  void setTrusted(bool trusted);
  // The number of connected phones.
  int connected() const { return static_cast<int>(peers_.size()); }
  // When text was last inserted or return last pressed.
  std::optional<tessel::Moment> lastInsert() const { return lastInsert_; }
  const std::string& peerName() const { return services_.peerName; }
  Watcher& watcher() const { return *services_.watcher; }
  // The services that the app's windows share with the model.
  AccessibilityTrust& accessibilityTrust() const { return *services_.trust; }
  Scheduler& scheduler() const { return *services_.scheduler; }

  // Re-reads the accessibility trust; on a change stores it and checks readiness again.
  void refreshTrust();
  // The watcher's verdict: on a change, stored and sent to every phone.
  void setReady(bool verdict);

  // The app is about to end: no further text or key is begun, and `then` is called once the text
  // under way, if any, is in, typed or given up and its phone answered; at once when none is
  // under way. The wait is the route's own bound: through accessibility, its deadline
  // (Inserter::accessibilityDeadline); typed, for as long as the text moves on by the moments its
  // route gives (Inserter::typingDueBy), each with typingLateAllowance.
  void finishThen(std::function<void()> then);
  // How late the loop may run a typing route's timer: an application's answers hold it up for
  // at most 0.3 s within a second, and a loaded machine adds to that.
  static constexpr double typingLateAllowance = 0.5;

  // True while a listener is running (for tests and diagnostics).
  bool isListening() const { return listener_ != nullptr; }

signals:
  void readyChanged(bool ready);
  void trustedChanged(bool trusted);
  void connectedChanged(int connected);
  void lastInsertChanged();

private:
  void startListener();
  void restartListener();
  // Restarts the listener after the delay; a later request replaces a pending one.
  void scheduleRestart(double delaySeconds);
  // A network path signature; a change after the first restarts the listener.
  void pathChanged(const std::string& signature);
  // A new encrypted connection from a phone.
  void accept(std::unique_ptr<RelayConnection> connection);
  // Carries out one message from a phone, as it leaves the phone's queue.
  void handle(const tessel::MacRelay::Message& message, Peer& peer);
  void dropPeer(Peer& peer);

  void insert(std::int64_t id, const std::string& text, Peer& peer);
  // Types a text that accessibility did not put in, if a field is still ready.
  void typeText(std::int64_t id, const std::string& text, const std::weak_ptr<Peer>& peer);
  // The text under way is in, typed or given up: the waiting messages go on.
  void insertionOver();
  // While the app is to end and a text is being typed: waits for it until its route's due
  // moment, and again each time the text moved on (the moment went later than `previous`, the
  // one waited for last); ends the app once it has not.
  void awaitTyping(std::optional<std::chrono::steady_clock::time_point> previous);
  // The app may end: calls what finishThen was given, once.
  void finished();
  // The end of an insertion: activity for the watcher, the stamp, and the acknowledgement when
  // the phone is still there and the text went in.
  void finishInsert(std::int64_t id, const std::shared_ptr<Peer>& peer, bool inserted);
  void press(std::int64_t id, const std::string& name, Peer& peer);
  void setConnected();

  // The peer has queued messages: it takes its turns from now on.
  void queueTurns(const std::shared_ptr<Peer>& peer);
  // Carries out one slice of the waiting messages, and schedules the next slice while any can
  // be carried out.
  void drain();
  void scheduleDrain();
  // Whether the peer's next message can be carried out now.
  bool canCarryOut(const Peer& peer) const;

  RelayServices services_;
  tessel::Bytes key_;
  bool ready_ = false;
  bool trusted_ = false;
  std::optional<tessel::Moment> lastInsert_;
  std::unique_ptr<RelayListener> listener_;
  // Identifies the current listener, so a failure report from a replaced one is ignored.
  std::uint64_t listenerGeneration_ = 0;
  std::string lastPath_;
  std::optional<Scheduler::TaskId> restartTask_;
  std::map<const Peer*, std::shared_ptr<Peer>> peers_;

  // Peers with waiting messages, in the order of their next turns.
  std::deque<std::weak_ptr<Peer>> turns_;
  std::set<const Peer*> inTurns_;
  bool draining_ = false;
  std::optional<Scheduler::TaskId> drainTask_;
  // While a text is put in, that phone's queue, and every text and key, wait.
  bool inserting_ = false;
  std::weak_ptr<Peer> insertingFor_;
  // While the text under way is being typed (after accessibility did not take it).
  bool typing_ = false;
  // Set once the app is to end: called when the text under way is over.
  std::function<void()> whenFinished_;
  std::optional<Scheduler::TaskId> stopTask_;
};

// Calls `onValue` with the property's current value now and with every later value, in the
// context of `receiver` (the connection ends when the receiver is destroyed).
template <class Value, class OnValue>
QMetaObject::Connection subscribe(RelayModel* model, Value (RelayModel::*getter)() const,
                                  void (RelayModel::*changed)(Value), QObject* receiver,
                                  OnValue onValue) {
  onValue((model->*getter)());
  return QObject::connect(model, changed, receiver, onValue);
}

} // namespace quillon
