#include "Quillon/platform/linux/KeycodePool.h"

#include <algorithm>

namespace quillon {

using Clock = KeycodePool::Clock;

KeycodePool::KeycodePool(const std::vector<int>& spare, Clock::duration settle,
                         Clock::duration reuse)
    : settle_(settle), reuse_(reuse) {
  for (const int keycode : spare) {
    slots_.push_back({keycode, std::nullopt});
  }
}

const KeycodePool::Slot* KeycodePool::slotOf(KeySym keysym) const {
  const auto found = std::find_if(slots_.begin(), slots_.end(),
                                  [keysym](const Slot& slot) { return slot.keysym == keysym; });
  return found == slots_.end() ? nullptr : &*found;
}

std::optional<int> KeycodePool::keycodeFor(KeySym keysym, Clock::time_point now) const {
  const Slot* slot = slotOf(keysym);
  if (slot == nullptr || now < slot->boundAt + settle_) {
    return std::nullopt;
  }
  return slot->keycode;
}

std::optional<Clock::time_point> KeycodePool::settledAt(KeySym keysym) const {
  const Slot* slot = slotOf(keysym);
  return slot == nullptr ? std::nullopt : std::optional(slot->boundAt + settle_);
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
  std::vector<const Slot*> candidates;
  for (const Slot& slot : slots_) {
    if (!slot.keysym || std::find(wanted.begin(), wanted.end(), *slot.keysym) == wanted.end()) {
      candidates.push_back(&slot);
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Slot* a, const Slot* b) {
    return a->pressedAt.has_value() < b->pressedAt.has_value() ||
           (a->pressedAt && b->pressedAt && *a->pressedAt < *b->pressedAt);
  });
  auto keysym = missing.begin();
  for (const Slot* slot : candidates) {
    if (keysym == missing.end()) {
      break;
    }
    const Clock::time_point freeAt =
        slot->pressedAt ? *slot->pressedAt + reuse_ : Clock::time_point::min();
    if (freeAt > now) {
      // The candidates are in the order they come free: this one is the next.
      if (plan.bind.empty()) {
        plan.retryAt = freeAt;
      }
      break;
    }
    plan.bind.emplace(slot->keycode, *keysym++);
  }
  return plan;
}

void KeycodePool::bound(const std::map<int, KeySym>& bindings, Clock::time_point now) {
  for (Slot& slot : slots_) {
    if (const auto binding = bindings.find(slot.keycode); binding != bindings.end()) {
      slot.keysym = binding->second;
      slot.boundAt = now;
    }
  }
}

void KeycodePool::pressed(int keycode, Clock::time_point now) {
  for (Slot& slot : slots_) {
    if (slot.keycode == keycode) {
      slot.pressedAt = now;
    }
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
    if (slot.keysym && slot.pressedAt) {
      at = std::max(at, *slot.pressedAt + reuse_);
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
