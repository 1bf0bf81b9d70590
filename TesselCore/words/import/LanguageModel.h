#pragma once
// The on-device language model, as the host provides it. No model ships with the library; the
// host adapts whatever model its platform offers, and tests use a fake.

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace tessel {

class LanguageModel {
public:
  virtual ~LanguageModel() = default;

  // True when the platform's model can answer now.
  virtual bool isAvailable() const = 0;

  // The model's answer to the prompt under the instructions, in a session of its own; absent
  // on any error. Called on a worker thread; once `stop` is requested it should end soon,
  // and its answer is then discarded.
  virtual std::optional<std::string> respond(std::string_view instructions, std::string_view prompt,
                                             std::stop_token stop) = 0;
};

} // namespace tessel
