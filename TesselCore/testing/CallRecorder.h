#pragma once
// Where a fake records the calls it gets, one text per call: its own list, a list that other
// fakes share (so that their calls interleave in order), or nowhere (for benchmarks and fuzz
// targets).

#include <string>
#include <utility>
#include <vector>

namespace tessel::test {

class CallRecorder {
public:
  // Records into `log`, which outlives the recorder, or nowhere when it is null.
  explicit CallRecorder(std::vector<std::string>* log) : log_(log) {}

  // Records the parts joined, building nothing when there is no log.
  template <typename... Parts> void operator()(const Parts&... parts) const {
    if (log_ != nullptr) {
      std::string entry;
      ((entry += parts), ...);
      log_->push_back(std::move(entry));
    }
  }

private:
  std::vector<std::string>* log_;
};

} // namespace tessel::test
