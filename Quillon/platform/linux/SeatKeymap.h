#pragma once
// The keyboard layout that a Wayland compositor types with, as a client sees it: the keymap of
// the seat's keyboard (XKB text, sent again whenever the layouts change). It serves the typing
// routes that hand keysyms to the compositor, which types only the keysyms of its current layout
// (GNOME drops any other key without telling the sender).
//
// A client learns which of the keymap's layouts is active only while one of its own surfaces
// has the keyboard focus (the keyboard's modifiers event); typing goes into the windows of other
// clients, so mostly it cannot know. A keysym that every layout holds is then held, one that no
// layout holds is not, and one that only some layouts hold is not known.
//
// The connection is a WaylandConnection of its own, read on the main loop.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quillon {

// For each layout of a keymap, every keysym that some key produces at some level of it.
using LayoutKeysyms = std::vector<std::unordered_set<unsigned long>>;

// The keysyms by layout of a keymap in XKB's text format, as compositors send it; absent when
// the text does not compile. A keymap without keys has no layouts.
std::optional<LayoutKeysyms> keysymsByLayout(std::string_view keymapText);

// Whether the active layout holds the keysym (an index beyond the layouts wraps, as XKB wraps a
// group); with no active layout known, true when every layout holds it and false when none does
// (as with no layouts at all). Absent when only some hold it while the active one is unknown.
std::optional<bool> layoutsHold(const LayoutKeysyms& layouts, unsigned long keysym,
                                std::optional<std::uint32_t> activeLayout);

class SeatKeymap {
public:
  // Connects to the compositor by socket name or absolute path (empty: $WAYLAND_DISPLAY, and no
  // connection at all when that is unset) and follows the keymap of its first seat's keyboard.
  explicit SeatKeymap(const std::string& displayName = {});
  ~SeatKeymap();
  SeatKeymap(const SeatKeymap&) = delete;
  SeatKeymap& operator=(const SeatKeymap&) = delete;

  // True while the connection to the compositor holds.
  bool isConnected() const;
  // Whether the compositor's current layout types the keysym (layoutsHold of the latest keymap);
  // absent when it is not known: no compositor, no seat with a keyboard, no keymap yet, or a
  // keysym that only some layouts hold.
  std::optional<bool> holds(unsigned long keysym) const;

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
