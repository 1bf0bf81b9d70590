#pragma once
// The texts a typing route has still to type, and the pace of their keys: what every
// SyntheticKeyboard shares (XTestKeyboard, WaylandVirtualKeyboard, PortalKeyboard). Each route
// says only how a key is sent, as a TypingQueue::Route; the queue takes the texts in order,
// presses at most keysPerRun keys in each runInterval, so that a long text floods neither the
// display server nor the focused client, waits where the route asks it to, and calls each
// text's `done` once the step that finished it is over, outside of the route's code.
//
// The queue runs on the Qt event loop, one step at a time on a timer, and never blocks it.
// A `done` call-back may destroy the keyboard that owns the queue (SyntheticKeyboard says so):
// the call-backs after it are then dropped, like the texts still queued.

#include <QTimer>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Quillon/platform/linux/SyntheticKeyboard.h"

namespace quillon {

class TypingQueue {
public:
  using Clock = std::chrono::steady_clock;
  using Keysym = unsigned long;
  using TypingDone = SyntheticKeyboard::TypingDone;

  // Most keys sent in one run; the next run begins runInterval after the first key of this one.
  static constexpr std::size_t keysPerRun = 16;
  static constexpr std::chrono::milliseconds runInterval{20};

  // One text queued.
  struct Text {
    std::vector<Keysym> keysyms;
    // What the keys put into a field, one scalar a key; absent when they do something else too
    // (Return, Tab).
    std::optional<std::string> inserted;
    // The index of the next key to send.
    std::size_t next = 0;
    TypingDone done;
    Clock::time_point queuedAt;
    std::uint64_t serial = 0;
    // Whether the route heard of it (begin) before its first key.
    bool begun = false;
  };

  // What a route says about the text at the front of the queue, or its next key.
  struct Next {
    enum class Kind {
      // Go on: the text may be typed now (admit, begin).
      goOn,
      // The key went; the next may follow at the queue's pace (send).
      sent,
      // The key went; the queue waits until the route calls answered() (send).
      sentAwaitingAnswer,
      // Not now: the queue looks again at `at` (any).
      waitUntil,
      // The text ends untyped; the queue goes on with the next (any).
      failText,
      // Every text queued ends untyped (any).
      failAll,
    };
    Kind kind = Kind::goOn;
    Clock::time_point at{};

    static Next goOn() { return {}; }
    static Next sent() { return {Kind::sent}; }
    static Next sentAwaitingAnswer() { return {Kind::sentAwaitingAnswer}; }
    static Next waitUntil(Clock::time_point at) { return {Kind::waitUntil, at}; }
    static Next failText() { return {Kind::failText}; }
    static Next failAll() { return {Kind::failAll}; }
  };

  // How a route sends keys. The queue calls it from its steps only, never from typeText().
  class Route {
  public:
    virtual ~Route() = default;

    // Called when a step begins, before any other call of the step.
    virtual void stepBegins() {}
    // Whether the front text may go on now: checked before each of its keys and before it ends
    // (goOn, waitUntil, failText or failAll).
    virtual Next admit(const Text& text, Clock::time_point now) = 0;
    // Called before the first key of a text that has keys (goOn or failText).
    virtual Next begin(const Text& /*text*/) { return Next::goOn(); }
    // Sends the first of the keysyms ahead (the text's keys from the next one on); the rest say
    // what comes after it (sent, sentAwaitingAnswer, waitUntil, failText or failAll).
    virtual Next send(std::span<const Keysym> ahead, Clock::time_point now) = 0;
    // Called with the queue empty at the end of a step: when to call it again, absent for never.
    virtual std::optional<Clock::time_point> idle(Clock::time_point /*now*/) {
      return std::nullopt;
    }
    // Called when a step ends, with the number of keys it sent: sends what the route buffered.
    // False when the connection failed: every text queued ends untyped.
    virtual bool stepEnds(std::size_t keysSent) = 0;
  };

  explicit TypingQueue(Route& route);
  ~TypingQueue();
  TypingQueue(const TypingQueue&) = delete;
  TypingQueue& operator=(const TypingQueue&) = delete;

  // Queues the keysyms of one text; its `done` is called on the loop once its last key is sent
  // (true) or once it ends untyped (false), never before this returns.
  void add(std::vector<Keysym> keysyms, TypingDone done,
           std::optional<std::string> inserted = std::nullopt);
  // True while a text waits or is being typed.
  bool isTyping() const;
  // The latest moment by which the front text ends or moves on (a key sent, the route woken by
  // what it waits for, an answer), given that the route waits no longer than `longestWait` at a
  // time; absent while no text is queued.
  std::optional<Clock::time_point> progressDueBy(Clock::duration longestWait) const;
  // Steps again soon, from the loop: the route's state changed.
  void wake();
  // Answers the key that send() said awaits an answer: the text goes on with its next key when
  // it was accepted, else ends untyped. Nothing when its text ended meanwhile.
  void answered(bool accepted);
  // Drops every text without calling its `done`, and stops stepping.
  void drop();

private:
  void step();
  // Sends what may be sent now; when to step again, absent when something else wakes the queue.
  std::optional<Clock::time_point> runTexts(std::size_t& keysSent);
  void finishFront(bool typed);
  void failAll();
  void wakeAt(Clock::time_point at);
  void callFinished();

  Route& route_;
  std::deque<Text> texts_;
  std::uint64_t textsAdded_ = 0;
  // The text whose key awaits the route's answer.
  std::optional<std::uint64_t> awaitingAnswer_;
  // The keys sent in the current run, and when the next run may begin.
  std::size_t keysInRun_ = 0;
  Clock::time_point runEndsAt_{};
  // When the front text last moved on: queued, a key sent, the route woken or answered.
  Clock::time_point movedAt_{};
  // The call-backs of the texts a step finished, called once it is over.
  std::vector<std::pair<TypingDone, bool>> finished_;
  QTimer timer_;
  // Lives as long as the queue: a call-back that destroyed it stops the rest.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

} // namespace quillon
