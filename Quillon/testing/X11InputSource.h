#pragma once
// An X client that produces input for tests: through XTest's own devices, as the relay does,
// and through the server's own "Xvfb keyboard" and "Xvfb mouse" devices, which stand in for
// the user's real keyboard and mouse: their events carry those devices, not an XTEST one, as
// their source.

#include <array>
#include <memory>
#include <string>

namespace quillon::harness {

class InputSource {
public:
  enum class Kind { keyPress, buttonPress, motion };

  explicit InputSource(const std::string& display);
  ~InputSource();
  InputSource(const InputSource&) = delete;
  InputSource& operator=(const InputSource&) = delete;

  bool hasUserDevices() const;
  // Input as the user makes it.
  void user(Kind kind);
  // Input as the relay makes it.
  void xtest(Kind kind);

  // The user presses or releases the key of the keyboard's keymap that carries the keysym
  // (Shift_L, Caps_Lock…); false when the keymap has none.
  bool userKey(unsigned long keysym, bool down);
  // The modifiers held down, and those locked, as the X server's keyboard state has them.
  struct Modifiers {
    unsigned held = 0;
    unsigned locked = 0;
    bool operator==(const Modifiers&) const = default;
  };
  Modifiers modifiers() const;

  // What the user does with the keyboard's modifiers while something is typed.
  struct KeyboardState {
    const char* what;
    bool shiftHeld;
    bool capsLockOn;
  };
  // Neither, Shift held, Caps Lock on, both.
  static const std::array<KeyboardState, 4> keyboardStates;
  // The user puts the keyboard in the state (false when the keymap lacks Shift or Caps Lock),
  // and then back.
  bool enter(const KeyboardState& state);
  void leave(const KeyboardState& state);

private:
  // Every movement goes somewhere new, so that none is dropped as no movement at all.
  int nextPosition() { return position_ += 7; }

  struct Devices;
  std::unique_ptr<Devices> devices_;
  int position_ = 10;
};

} // namespace quillon::harness
