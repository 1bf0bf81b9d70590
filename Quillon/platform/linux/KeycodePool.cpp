#include "Quillon/platform/linux/KeycodePool.h"

#include <algorithm>
#include <set>

namespace quillon {

using Clock = KeycodePool::Clock;

KeycodePool::KeycodePool(const std::vector<int>& spare, Clock::duration settle,
                         Clock::duration reuse, SharedKeycodes shared,
                         Clock::duration firstConfirmation)
    : settle_(settle), reuse_(reuse), firstConfirmation_(firstConfirmation),
      needsWholeKeycode_(std::move(shared.needsWholeKeycode)) {
  for (const int keycode : spare) {
    slots_.push_back({keycode, std::nullopt});
  }
  for (const auto& [first, second] : shared.levels) {
    partners_[first] = second;
    partners_[second] = first;
  }
}

const KeycodePool::Slot* KeycodePool::partnerOf(const Slot& slot) const {
  const auto partner = partners_.find(slot.keycode);
  if (partner == partners_.end()) {
    return nullptr;
  }
  const auto found = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& other) {
    return other.keycode == partner->second;
  });
  return found == slots_.end() ? nullptr : &*found;
}

bool KeycodePool::needsWholeKeycode(KeySym keysym) const {
  return needsWholeKeycode_ && needsWholeKeycode_(keysym);
}

bool KeycodePool::carries(const Slot& slot) const {
  if (!slot.keysym || !needsWholeKeycode(*slot.keysym)) {
    return slot.keysym.has_value();
  }
  const Slot* partner = partnerOf(slot);
  return partner == nullptr || partner->keysym == slot.keysym;
}

const KeycodePool::Slot* KeycodePool::slotOf(KeySym keysym) const {
  const auto found = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& slot) {
    return slot.keysym == keysym && carries(slot);
  });
  return found == slots_.end() ? nullptr : &*found;
}

void KeycodePool::expectConfirmations(bool confirming) {
  for (Slot& slot : slots_) {
    if (slot.pressedAt && !lastPressConfirmed(slot)) {
      slot.heldUntil = std::max(slot.heldUntil, freeAt(slot));
    }
  }
  confirming_ = confirming;
  periodStart_ = pressCount_;
  confirmedEnd_ = pressCount_;
}

bool KeycodePool::lastPressConfirmed(const Slot& slot) const {
  // The client handles the presses in order: once one is confirmed, so are those before it.
  return slot.lastPress && *slot.lastPress >= periodStart_ && *slot.lastPress < confirmedEnd_;
}

bool KeycodePool::settled(const Slot& slot) const {
  return confirming_ && confirmedEnd_ > std::max(slot.pressesBeforeBinding, periodStart_);
}

Clock::time_point KeycodePool::settledAt(const Slot& slot) const {
  // Keys pressed since the binding, not confirmed yet: the first of them will tell, unless the
  // field stops confirming.
  if (confirming_ && pressCount_ > slot.pressesBeforeBinding) {
    return std::max(std::max(slot.boundAt, progressAt_) + reuse_, firstConfirmationDue());
  }
  return slot.boundAt + settle_;
}

Clock::time_point KeycodePool::freeAt(const Slot& slot) const {
  if (!slot.pressedAt) {
    return Clock::time_point::min();
  }
  if (lastPressConfirmed(slot)) {
    return slot.heldUntil;
  }
  // A field that goes on confirming earlier keys is still working through those ahead of this
  // one, however far behind it is: only once it has confirmed nothing for `reuse` does the
  // press count as handled.
  const bool confirmable = confirming_ && slot.lastPress && *slot.lastPress >= periodStart_;
  const Clock::time_point since =
      confirmable ? std::max(*slot.pressedAt, progressAt_) : *slot.pressedAt;
  return std::max({slot.heldUntil, since + reuse_,
                   confirmable ? firstConfirmationDue() : Clock::time_point::min()});
}

Clock::time_point KeycodePool::firstConfirmationDue() const {
  if (!confirming_ || pressCount_ == periodStart_ || confirmedEnd_ > periodStart_) {
    return Clock::time_point::min();
  }
  return periodFirstPressAt_ + firstConfirmation_;
}

std::optional<int> KeycodePool::keycodeFor(KeySym keysym, Clock::time_point now) const {
  const Slot* slot = slotOf(keysym);
  if (slot == nullptr || !(settled(*slot) || now >= settledAt(*slot))) {
    return std::nullopt;
  }
  return slot->keycode;
}

std::optional<Clock::time_point> KeycodePool::settledAt(KeySym keysym) const {
  const Slot* slot = slotOf(keysym);
  return slot == nullptr ? std::nullopt : std::optional(settledAt(*slot));
}

KeycodePool::Plan KeycodePool::plan(std::span<const KeySym> ahead, Clock::time_point now) const {
  // The keysyms ahead that fit on the spare keycodes at once, and those of them without one.
  std::vector<KeySym> wanted;
  std::vector<KeySym> missing;
  for (const KeySym keysym : ahead) {
    if (wanted.size() == slots_.size()) {
      break;
    }
    if (std::find(wanted.begin(), wanted.end(), keysym) == wanted.end()) {
      wanted.push_back(keysym);
      if (slotOf(keysym) == nullptr) {
        missing.push_back(keysym);
      }
    }
  }
  Plan plan;
  if (missing.empty()) {
    return plan;
  }
  // Keycodes that carry nothing wanted, never pressed first, then the least recently pressed.
  const auto wantedOn = [&](const Slot& slot) {
    return carries(slot) && std::find(wanted.begin(), wanted.end(), *slot.keysym) != wanted.end();
  };
  std::vector<const Slot*> candidates;
  for (const Slot& slot : slots_) {
    if (!wantedOn(slot)) {
      candidates.push_back(&slot);
    }
  }
  // Those free now first, never pressed before pressed, then the least recently pressed.
  const auto free = [&](const Slot* slot) { return freeAt(*slot) <= now; };
  std::stable_sort(candidates.begin(), candidates.end(), [&](const Slot* a, const Slot* b) {
    if (free(a) != free(b)) {
      return free(a);
    }
    return a->pressedAt.has_value() < b->pressedAt.has_value() ||
           (a->pressedAt && b->pressedAt && *a->pressedAt < *b->pressedAt);
  });
  // The slots a keysym goes on, the candidate first: a keysym that needs a whole keycode takes
  // its other level too, which must carry nothing wanted either (anything, for the front key:
  // otherwise the keys after it could leave it none), and be free by then.
  std::set<int> taken;
  const auto slotsFor = [&](KeySym keysym, const Slot* slot) {
    std::vector<const Slot*> slots{slot};
    if (taken.contains(slot->keycode)) {
      return std::vector<const Slot*>{};
    }
    if (const Slot* partner = partnerOf(*slot); partner != nullptr && needsWholeKeycode(keysym)) {
      if (taken.contains(partner->keycode) || (wantedOn(*partner) && keysym != ahead.front())) {
        return std::vector<const Slot*>{};
      }
      slots.push_back(partner);
    }
    return slots;
  };
  const auto readyAt = [&](const std::vector<const Slot*>& slots) {
    Clock::time_point at = Clock::time_point::min();
    for (const Slot* slot : slots) {
      at = std::max(at, freeAt(*slot));
    }
    return at;
  };
  auto keysym = missing.begin();
  for (; keysym != missing.end(); ++keysym) {
    std::vector<const Slot*> chosen;
    std::optional<Clock::time_point> soonest;
    for (const Slot* slot : candidates) {
      const std::vector<const Slot*> slots = slotsFor(*keysym, slot);
      if (slots.empty()) {
        continue;
      }
      if (readyAt(slots) <= now) {
        chosen = slots;
        break;
      }
      soonest = std::min(soonest.value_or(Clock::time_point::max()), readyAt(slots));
    }
    if (chosen.empty()) {
      if (plan.bind.empty()) {
        plan.retryAt = soonest;
      }
      break;
    }
    for (const Slot* slot : chosen) {
      plan.bind.emplace(slot->keycode, *keysym);
      taken.insert(slot->keycode);
    }
  }
  plan.complete = keysym == missing.end();
  return plan;
}

KeycodePool::Step KeycodePool::step(std::span<const KeySym> ahead, Clock::time_point now) const {
  Plan plan = this->plan(ahead, now);
  // The first key ahead without a keycode, among those that fit on the keycodes at once.
  std::optional<std::size_t> firstUnbound;
  std::vector<KeySym> seen;
  for (std::size_t index = 0; index < ahead.size() && seen.size() <= slots_.size(); ++index) {
    if (slotOf(ahead[index]) == nullptr) {
      firstUnbound = index;
      break;
    }
    if (std::find(seen.begin(), seen.end(), ahead[index]) == seen.end()) {
      seen.push_back(ahead[index]);
    }
  }
  const bool awaitingConfirmation = confirming_ && confirmedEnd_ < pressCount_;
  const bool unboundNear = firstUnbound && *firstUnbound <= witnessKeys;
  const bool bindNow =
      !plan.bind.empty() && (firstUnbound == 0 || plan.complete ||
                             plan.bind.size() >= std::max<std::size_t>(1, size() / batchShare) ||
                             (unboundNear && !awaitingConfirmation));
  Step step;
  if (bindNow) {
    step.bind = std::move(plan.bind);
  } else if (unboundNear && firstUnbound != 0 && awaitingConfirmation) {
    step.holdUntil = plan.retryAt.value_or(now + reuse_);
  }
  step.retryAt = plan.retryAt;
  return step;
}

void KeycodePool::bound(const std::map<int, KeySym>& bindings, Clock::time_point now) {
  for (Slot& slot : slots_) {
    if (const auto binding = bindings.find(slot.keycode); binding != bindings.end()) {
      slot.keysym = binding->second;
      slot.boundAt = now;
      slot.pressesBeforeBinding = pressCount_;
    }
  }
}

KeycodePool::PressId KeycodePool::pressed(int keycode, Clock::time_point now) {
  const PressId press = pressCount_++;
  if (press == periodStart_) {
    periodFirstPressAt_ = now;
  }
  // A keysym on both levels of a keycode holds both until the press is handled.
  std::set<int> keycodes{keycode};
  for (const Slot& slot : slots_) {
    if (const Slot* partner = partnerOf(slot); slot.keycode == keycode && partner != nullptr &&
                                               slot.keysym && needsWholeKeycode(*slot.keysym)) {
      keycodes.insert(partner->keycode);
    }
  }
  for (Slot& slot : slots_) {
    if (keycodes.contains(slot.keycode)) {
      if (!confirming_) {
        slot.heldUntil = std::max(slot.heldUntil, now + reuse_);
      }
      slot.pressedAt = now;
      slot.lastPress = press;
    }
  }
  return press;
}

void KeycodePool::confirmed(PressId press, Clock::time_point now) {
  if (confirming_ && press >= periodStart_ && press < pressCount_ && press + 1 > confirmedEnd_) {
    confirmedEnd_ = press + 1;
    progressAt_ = now;
  }
}

std::vector<int> KeycodePool::boundKeycodes() const {
  std::vector<int> keycodes;
  for (const Slot& slot : slots_) {
    if (slot.keysym) {
      keycodes.push_back(slot.keycode);
    }
  }
  return keycodes;
}

Clock::time_point KeycodePool::restoreAt() const {
  Clock::time_point at = Clock::time_point::min();
  for (const Slot& slot : slots_) {
    if (slot.keysym) {
      at = std::max(at, freeAt(slot));
    }
  }
  return at;
}

void KeycodePool::clear() {
  for (Slot& slot : slots_) {
    slot.keysym.reset();
  }
}

} // namespace quillon
