#pragma once
// How test failures print the guards' verdicts: the kind, then the text in parentheses.

#include <array>
#include <cstddef>
#include <ostream>

#include "TesselCore/voice/cleanup/EditGuard.h"
#include "TesselCore/voice/cleanup/TidyGuard.h"

namespace tessel {

namespace TidyGuard {
inline void PrintTo(const Verdict& verdict, std::ostream* out) {
  static constexpr std::array<const char*, 3> kinds{"accept", "reject", "same"};
  *out << kinds.at(static_cast<std::size_t>(verdict.kind)) << "(" << verdict.text << ")";
}
} // namespace TidyGuard

namespace EditGuard {
inline void PrintTo(const Verdict& verdict, std::ostream* out) {
  static constexpr std::array<const char*, 4> kinds{"accept", "reject", "same", "notInstruction"};
  *out << kinds.at(static_cast<std::size_t>(verdict.kind)) << "(" << verdict.text << ")";
}
} // namespace EditGuard

} // namespace tessel
