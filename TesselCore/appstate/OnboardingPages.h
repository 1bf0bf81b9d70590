#pragma once
// The numbering of the host app's keyboard set-up pages, which pages belong together, and how a
// page saved by an earlier version of the flow maps into the current numbering.

#include <algorithm>
#include <array>
#include <cstdint>

namespace tessel::OnboardingPages {

// Pages in flow order.
inline constexpr std::int64_t welcome = 0;
inline constexpr std::int64_t add = 1;
inline constexpr std::int64_t fullAccess = 2;
inline constexpr std::int64_t paste = 3;
inline constexpr std::int64_t look = 4;
inline constexpr std::int64_t size = 5;
inline constexpr std::int64_t side = 6;
inline constexpr std::int64_t practice = 7;
inline constexpr std::int64_t switchTry = 8;
// The number of pages.
inline constexpr std::int64_t count = 9;

// Pages first..last, both included.
struct PageRange {
  std::int64_t first = 0;
  std::int64_t last = 0;

  constexpr bool contains(std::int64_t page) const { return page >= first && page <= last; }
  bool operator==(const PageRange&) const = default;
};

// The pages of setting up the keyboard in the system.
inline constexpr std::array settingsPages = {add, fullAccess, paste};
// The pages of making one's own keyboard.
inline constexpr std::array makePages = {look, size, side, practice};
// Pages that share a row of page dots, in order; welcome and switchTry belong to none.
inline constexpr std::array dotGroups = {PageRange{add, paste}, PageRange{look, practice}};

constexpr bool isSettingsPage(std::int64_t page) {
  return std::ranges::find(settingsPages, page) != settingsPages.end();
}
constexpr bool isMakePage(std::int64_t page) {
  return std::ranges::find(makePages, page) != makePages.end();
}

// A page saved by the first flow (pages 0 to 4) in the current numbering; welcome otherwise.
std::int64_t migrate(std::int64_t oldPage);
// A page saved by the second flow (pages 0 to 5) in the current numbering; welcome otherwise.
std::int64_t migrateV2(std::int64_t page);

} // namespace tessel::OnboardingPages
