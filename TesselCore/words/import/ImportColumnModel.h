#pragma once
// The column guess of the dictionary import: when its rules cannot tell the word and reading
// columns apart, the language model is shown the sample lines and names them.

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "TesselCore/words/import/LanguageModel.h"
#include "TesselCore/words/import/WordImport.h"

namespace tessel::ImportColumnModel {

// The model's instructions: three lines, the last fixing the answer form.
extern const std::string_view instructions;

// How long the model may take before its call is stopped.
inline constexpr std::chrono::milliseconds timeLimit{5000};

// Asks the model for the columns of the sample lines (joined with LF). Nothing when the model
// is unavailable (at once), fails, is stopped at the time limit or answers unreadably. Blocks
// until the model's call has ended; the call runs on a thread of its own.
std::optional<WordImport::Mapping> guess(std::span<const std::string> sample, LanguageModel& model,
                                         std::chrono::milliseconds limit = timeLimit);

// Reads "word=<n>" and "reading=<n>" anywhere in the answer; nothing without a readable word
// entry. A reading equal to the word is dropped.
std::optional<WordImport::Mapping> parse(std::string_view answer);

} // namespace tessel::ImportColumnModel
