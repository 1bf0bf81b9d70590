#include "Quillon/RelayModel/RelayModel.h"

#include <QPointer>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <utility>

#include "Quillon/RelayModel/RelayLog.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/relay/KeyNames.h"
#include "TesselCore/relay/MacRelay.h"

namespace quillon {

using tessel::MacRelay::Message;

namespace {

// What the log says of a text: its id and its length in characters, never the characters.
void logText(std::int64_t id, std::size_t characters, const char* outcome) {
  qCInfo(relayLog, "text %lld (%zu characters) %s", static_cast<long long>(id), characters,
         outcome);
}

// A key's name as the log shows it: one of the six, or "unknown" for whatever else a phone sent.
const char* loggedKeyName(const std::string& name) {
  return tessel::MacRelay::isKeyName(name) ? name.c_str() : "unknown";
}

const char* onOff(bool on) {
  return on ? "on" : "off";
}

} // namespace

RelayModel::RelayModel(RelayServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
  trusted_ = services_.trust->isTrusted();
  qCInfo(relayLog, "accessibility is %s", onOff(trusted_));
  if (auto key = services_.loadKey ? services_.loadKey() : std::nullopt) {
    key_ = std::move(*key);
  }

  // Call-backs of the services hold the model weakly and do nothing once it is gone.
  const QPointer<RelayModel> self(this);
  services_.watcher->onChange = [self](bool verdict) {
    if (self) {
      self->setReady(verdict);
    }
  };
  services_.watcher->start();
  trusted_ = services_.trust->isTrusted();

  startListener();
  services_.pathMonitor->start([self](const std::string& signature) {
    if (self) {
      self->pathChanged(signature);
    }
  });
  services_.wakeSource->start([self] {
    if (self) {
      self->scheduleRestart(wakeRestartDelay);
    }
  });
}

RelayModel::~RelayModel() {
  // Peers and the listener go before the rest of the model, with their hooks cut, so that no
  // call-back reaches a half-destroyed model.
  for (const auto& [key, peer] : peers_) {
    peer->onMessages = nullptr;
    peer->onClose = nullptr;
  }
  peers_.clear();
  if (listener_) {
    listener_->cancel();
    listener_.reset();
  }
  if (restartTask_) {
    services_.scheduler->cancel(*restartTask_);
  }
  if (drainTask_) {
    services_.scheduler->cancel(*drainTask_);
  }
  if (stopTask_) {
    services_.scheduler->cancel(*stopTask_);
  }
  services_.watcher->onChange = nullptr;
}

void RelayModel::setTrusted(bool trusted) {
  if (trusted != trusted_) {
    trusted_ = trusted;
    qCInfo(relayLog, "accessibility switched %s", onOff(trusted_));
    emit trustedChanged(trusted_);
  }
}

void RelayModel::refreshTrust() {
  const bool trusted = services_.trust->isTrusted();
  if (trusted != trusted_) {
    setTrusted(trusted);
    services_.watcher->check();
  }
}

void RelayModel::setReady(bool verdict) {
  refreshTrust();
  if (verdict == ready_) {
    return;
  }
  ready_ = verdict;
  emit readyChanged(ready_);
  const Message state{Message::State{ready_}};
  // Sending never changes the registry, but a copy keeps the loop safe if it ever does.
  const auto peers = peers_;
  for (const auto& [key, peer] : peers) {
    peer->send(state);
  }
}

void RelayModel::startListener() {
  if (key_.empty()) {
    return;
  }
  auto listener = services_.listeners->make(key_, tessel::MacRelay::identity);
  const std::uint64_t generation = ++listenerGeneration_;
  const QPointer<RelayModel> self(this);
  const bool started =
      listener && listener->start(
                      [self](std::unique_ptr<RelayConnection> connection) {
                        if (self) {
                          self->accept(std::move(connection));
                        }
                      },
                      [self, generation] {
                        if (self && self->listenerGeneration_ == generation && self->listener_) {
                          self->scheduleRestart(failureRestartDelay);
                        }
                      });
  if (!started) {
    // No listener until the next restart; an advertisement of an earlier port would mislead.
    qCWarning(relayLog, "relay not listening: the listener could not start; it is tried again "
                        "when the network changes or the computer wakes");
    services_.advertiser->withdraw();
    return;
  }
  listener_ = std::move(listener);
  // The port is no secret, and without DNS-SD it is how a person or a test finds the relay.
  qCInfo(relayLog, "relay listening on port %u", static_cast<unsigned>(listener_->port()));
  services_.advertiser->advertise(services_.peerName, tessel::MacRelay::service, listener_->port());
}

void RelayModel::restartListener() {
  restartTask_.reset();
  if (listener_) {
    listener_->cancel();
    listener_.reset();
  }
  startListener();
}

void RelayModel::scheduleRestart(double delaySeconds) {
  if (restartTask_) {
    services_.scheduler->cancel(*restartTask_);
  }
  const QPointer<RelayModel> self(this);
  restartTask_ = services_.scheduler->schedule(delaySeconds, [self] {
    if (self) {
      self->restartListener();
    }
  });
}

void RelayModel::pathChanged(const std::string& signature) {
  if (signature == lastPath_) {
    return;
  }
  const bool first = lastPath_.empty();
  lastPath_ = signature;
  if (!first) {
    scheduleRestart(pathChangeRestartDelay);
  }
}

void RelayModel::accept(std::unique_ptr<RelayConnection> connection) {
  auto peer = std::make_shared<Peer>(std::move(connection));
  const QPointer<RelayModel> self(this);
  const std::weak_ptr<Peer> weakPeer = peer;
  peer->onMessages = [self, weakPeer] {
    if (const auto peer = weakPeer.lock(); self && peer) {
      self->queueTurns(peer);
    }
  };
  peer->onClose = [self, weakPeer] {
    if (const auto peer = weakPeer.lock(); self && peer) {
      self->dropPeer(*peer);
    }
  };
  peers_.emplace(peer.get(), peer);
  qCInfo(relayLog, "phone connected from %s", peer->address().c_str());
  setConnected();
  peer->start();
}

void RelayModel::handle(const Message& message, Peer& peer) {
  std::visit(
      [&](const auto& payload) {
        using Payload = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<Payload, Message::Hello>) {
          peer.send(Message{Message::State{ready_}});
        } else if constexpr (std::is_same_v<Payload, Message::Text> ||
                             std::is_same_v<Payload, Message::Typed>) {
          insert(payload.id, payload.text, peer);
        } else if constexpr (std::is_same_v<Payload, Message::Key>) {
          press(payload.id, payload.name, peer);
        }
        // state, ack and refuse are the desktop's own messages: a phone sending them is ignored.
      },
      message.value);
}

void RelayModel::insert(std::int64_t id, const std::string& text, Peer& peer) {
  services_.watcher->check();
  if (!ready_) {
    logText(id, tessel::graphemeCount(text), "not typed: no field is ready");
    return;
  }
  if (text.empty()) {
    logText(id, 0, "has nothing to type");
    finishInsert(id, peer.shared_from_this(), true);
    return;
  }
  // Until the text is in, typed or given up, that phone's later messages and every text and key
  // wait for it.
  inserting_ = true;
  insertingFor_ = peer.weak_from_this();
  const QPointer<RelayModel> self(this);
  // The outcome comes by the route's deadline; should it not, the text counts as unanswered and
  // the phones go on. Whichever comes first decides. The text is kept once, for typing it where
  // accessibility does not take it: the outcome's copies and the deadline's share it.
  struct Waiting {
    bool decided = false;
    std::optional<Scheduler::TaskId> deadline;
    std::string text;
  };
  const auto waiting = std::make_shared<Waiting>();
  waiting->text = text;
  const auto decide = [self, id, characters = tessel::graphemeCount(text),
                       weakPeer = peer.weak_from_this(),
                       waiting](Inserter::AccessibilityOutcome outcome) {
    if (!self || waiting->decided) {
      return;
    }
    waiting->decided = true;
    const std::string text = std::move(waiting->text);
    if (waiting->deadline) {
      self->services_.scheduler->cancel(*waiting->deadline);
    }
    switch (outcome) {
    case Inserter::AccessibilityOutcome::inserted:
      logText(id, characters, "typed through accessibility");
      self->finishInsert(id, weakPeer.lock(), true);
      self->insertionOver();
      break;
    case Inserter::AccessibilityOutcome::unanswered:
    case Inserter::AccessibilityOutcome::partlyInserted:
      // The text may still arrive, or part of it did: typing it too could double it.
      logText(id, characters,
              outcome == Inserter::AccessibilityOutcome::unanswered
                  ? "not typed: the application did not answer in time"
                  : "not typed again: the field took only part of it, or changed otherwise");
      self->finishInsert(id, weakPeer.lock(), false);
      self->insertionOver();
      break;
    case Inserter::AccessibilityOutcome::notInserted:
      self->typeText(id, text, weakPeer);
      break;
    }
  };
  services_.inserter->insertViaAccessibility(text, decide);
  if (!waiting->decided) {
    waiting->deadline = services_.scheduler->schedule(
        std::chrono::duration<double>(Inserter::accessibilityDeadline).count(),
        [decide] { decide(Inserter::AccessibilityOutcome::unanswered); });
  }
}

void RelayModel::typeText(std::int64_t id, const std::string& text,
                          const std::weak_ptr<Peer>& peer) {
  // Keys go wherever the keyboard focus is: the field must still be there, and its application
  // answering.
  services_.watcher->check();
  const std::size_t characters = tessel::graphemeCount(text);
  if (!ready_) {
    logText(id, characters, "not typed: no field is ready");
    insertionOver();
    return;
  }
  const QPointer<RelayModel> self(this);
  typing_ = true;
  services_.inserter->typeText(text, [self, id, characters, peer](bool typed) {
    if (!self) {
      return;
    }
    self->typing_ = false;
    logText(id, characters,
            typed ? "typed as synthetic keys"
                  : "not typed: the synthetic keys were refused or did not arrive as sent");
    self->finishInsert(id, peer.lock(), typed);
    self->insertionOver();
  });
  // A stop that came while accessibility was tried waits for the typing now.
  if (typing_ && whenFinished_ && !stopTask_) {
    awaitTyping(std::nullopt);
  }
}

void RelayModel::insertionOver() {
  inserting_ = false;
  insertingFor_.reset();
  if (whenFinished_) {
    finished();
    return;
  }
  drain();
}

void RelayModel::finishThen(std::function<void()> then) {
  if (whenFinished_) {
    return;
  }
  whenFinished_ = std::move(then);
  if (!inserting_) {
    finished();
    return;
  }
  // Offered to accessibility, the text is over by the deadline insert() set; typed, by its
  // route's moments.
  if (typing_) {
    awaitTyping(std::nullopt);
  }
}

void RelayModel::awaitTyping(std::optional<std::chrono::steady_clock::time_point> previous) {
  const std::optional<std::chrono::steady_clock::time_point> due =
      services_.inserter->typingDueBy();
  if (!due || (previous && *due <= *previous)) {
    qCWarning(relayLog, "the text under way stopped moving on; the app ends all the same");
    finished();
    return;
  }
  const double untilDue =
      std::chrono::duration<double>(*due - std::chrono::steady_clock::now()).count();
  const QPointer<RelayModel> self(this);
  stopTask_ = services_.scheduler->schedule(std::max(0.0, untilDue) + typingLateAllowance,
                                            [self, due = *due] {
                                              if (self) {
                                                self->stopTask_.reset();
                                                self->awaitTyping(due);
                                              }
                                            });
}

void RelayModel::finished() {
  if (stopTask_) {
    services_.scheduler->cancel(*stopTask_);
    stopTask_.reset();
  }
  if (auto then = std::exchange(whenFinished_, [] {})) {
    then();
  }
}

void RelayModel::finishInsert(std::int64_t id, const std::shared_ptr<Peer>& peer, bool inserted) {
  const tessel::Moment now = services_.scheduler->now();
  services_.watcher->setLastInsert(now);
  services_.watcher->check();
  lastInsert_ = now;
  emit lastInsertChanged();
  // A phone that has gone cannot be answered; a text that did not arrive as sent is not
  // acknowledged, so that the phone does not count it as typed.
  if (inserted && peer && peers_.contains(peer.get())) {
    peer->send(Message{Message::Ack{id}});
  }
}

void RelayModel::press(std::int64_t id, const std::string& name, Peer& peer) {
  services_.watcher->check();
  const auto logKey = [&](const char* outcome) {
    qCInfo(relayLog, "key %lld (%s) %s", static_cast<long long>(id), loggedKeyName(name), outcome);
  };
  if (!ready_) {
    logKey("not pressed: no field is ready");
    return;
  }
  if (!services_.inserter->pressKey(name)) {
    logKey(tessel::MacRelay::isKeyName(name) ? "not pressed: the keyboard refused it"
                                             : "not pressed: no such key");
    return;
  }
  logKey("pressed");
  const tessel::Moment now = services_.scheduler->now();
  services_.watcher->setLastInsert(now);
  services_.watcher->check();
  if (name == tessel::MacRelay::returnKey) {
    lastInsert_ = now;
    emit lastInsertChanged();
  }
  peer.send(Message{Message::Ack{id}});
}

void RelayModel::dropPeer(Peer& peer) {
  // Its waiting messages go with it: no one could be answered.
  const std::string address = peer.address();
  if (peers_.erase(&peer) > 0) {
    qCInfo(relayLog, "phone at %s left", address.c_str());
    inTurns_.erase(&peer);
    setConnected();
  }
}

void RelayModel::queueTurns(const std::shared_ptr<Peer>& peer) {
  if (inTurns_.insert(peer.get()).second) {
    turns_.push_back(peer);
  }
  // The first slice at once, unless one is already due.
  if (!drainTask_) {
    drain();
  }
}

bool RelayModel::canCarryOut(const Peer& peer) const {
  const bool putsIn = std::holds_alternative<Message::Text>(peer.next().value) ||
                      std::holds_alternative<Message::Typed>(peer.next().value) ||
                      std::holds_alternative<Message::Key>(peer.next().value);
  // An app that is about to end begins nothing more.
  if (whenFinished_) {
    return !putsIn;
  }
  if (!inserting_) {
    return true;
  }
  if (insertingFor_.lock().get() == &peer) {
    return false;
  }
  // While a text is put in, another text or key would land in the middle of it.
  return !putsIn;
}

void RelayModel::drain() {
  // A call from inside a message being carried out (an insertion that finished at once) leaves
  // the work to the loop below.
  if (draining_) {
    return;
  }
  draining_ = true;
  if (drainTask_) {
    services_.scheduler->cancel(*drainTask_);
    drainTask_.reset();
  }
  std::size_t carriedOut = 0;
  std::size_t passedOver = 0; // peers in a row whose next message has to wait
  while (carriedOut < messagesPerSlice && passedOver < turns_.size()) {
    const std::shared_ptr<Peer> peer = turns_.front().lock();
    turns_.pop_front();
    if (!peer || !peers_.contains(peer.get()) || !peer->hasWaiting()) {
      inTurns_.erase(peer.get());
      continue;
    }
    if (!canCarryOut(*peer)) {
      // A hello asks only for the readiness, which a phone may be told at any time: it need not
      // wait behind a text, not even behind the one being typed for that phone.
      if (peer->takeHello()) {
        peer->send(Message{Message::State{ready_}});
        ++carriedOut;
        passedOver = 0;
      } else {
        ++passedOver;
      }
      if (peer->hasWaiting()) {
        turns_.push_back(peer);
      } else {
        inTurns_.erase(peer.get());
      }
      continue;
    }
    passedOver = 0;
    const Message message = peer->take();
    if (peer->hasWaiting()) {
      turns_.push_back(peer);
    } else {
      inTurns_.erase(peer.get());
    }
    handle(message, *peer);
    ++carriedOut;
  }
  draining_ = false;
  const bool more = std::any_of(turns_.begin(), turns_.end(), [this](const auto& weakPeer) {
    const auto peer = weakPeer.lock();
    return peer && peers_.contains(peer.get()) && peer->hasWaiting() &&
           (canCarryOut(*peer) || peer->hasWaitingHello());
  });
  if (more) {
    scheduleDrain();
  }
}

void RelayModel::scheduleDrain() {
  if (drainTask_) {
    return;
  }
  const QPointer<RelayModel> self(this);
  drainTask_ = services_.scheduler->schedule(0, [self] {
    if (self) {
      self->drainTask_.reset();
      self->drain();
    }
  });
}

void RelayModel::setConnected() {
  emit connectedChanged(connected());
}

} // namespace quillon
