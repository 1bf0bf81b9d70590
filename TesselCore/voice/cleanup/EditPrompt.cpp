/*
 * Joins request and selection into one message, inside the tags that EditGuard::check strips from
 * answers.
 */
#include "TesselCore/voice/cleanup/EditPrompt.h"

namespace tessel::EditPrompt {

std::string prompt(std::string_view selection, std::string_view instruction) {
  std::string message = "<頼みごと>";
  message += instruction;
  message += "</頼みごと>\n<選んだ文>";
  message += selection;
  message += "</選んだ文>";
  return message;
}

} // namespace tessel::EditPrompt
