#include "TesselCore/appstate/BangEgg.h"

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"

namespace tessel::BangEgg {
namespace {

// Longest UTF-8 sequence of one scalar.
constexpr std::size_t maxScalarBytes = 4;

} // namespace

bool triggered(std::string_view before) {
  // Count the marks at the end by their bytes, one past what is needed. Two marks never join
  // into one character, and nothing after the last one can join it; only the first mark of the
  // run may join the character before it (a prepended mark does that), so a run of exactly
  // `count` marks needs a look at that one boundary. No walk over the whole text.
  std::size_t marks = 0;
  std::size_t runStart = before.size();
  while (marks <= count && runStart >= mark.size() &&
         before.substr(runStart - mark.size(), mark.size()) == mark) {
    runStart -= mark.size();
    ++marks;
  }
  if (marks != count) {
    return marks > count;
  }
  if (runStart == 0) {
    return true;
  }
  // Whether the run's first mark stands alone depends only on the scalar before it.
  std::size_t previous = runStart - 1;
  while (previous > 0 && runStart - previous < maxScalarBytes &&
         isUtf8Continuation(before[previous])) {
    --previous;
  }
  return isGraphemeBoundary(before.substr(previous), runStart - previous);
}

} // namespace tessel::BangEgg
