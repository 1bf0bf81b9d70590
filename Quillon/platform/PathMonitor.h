#pragma once
// Network path changes, reduced to a signature: the names of the available interfaces in
// order, joined by ",", then "|", then the status ("satisfied", "unsatisfied",
// "requiresConnection").

#include <functional>
#include <string>

namespace quillon {

class PathMonitor {
public:
  virtual ~PathMonitor() = default;
  // Starts delivering the signature on the main loop: once at start, then on every change
  // (repeats of the same signature are allowed).
  virtual void start(std::function<void(std::string signature)> onUpdate) = 0;
};

} // namespace quillon
