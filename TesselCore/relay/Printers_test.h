/*
 * GoogleTest finds these PrintTo overloads through the namespace of their argument, so they must
 * stay in the namespace of the relay types.
 */
#pragma once
// Readable test failure output for relay values.

#include <ostream>

#include "TesselCore/relay/Message.h"
#include "TesselCore/relay/TypingOp.h"

namespace tessel::MacRelay {

inline void PrintTo(const TypingOp& op, std::ostream* out) {
  if (const auto* text = std::get_if<TypingOp::Text>(&op.value)) {
    *out << "text(\"" << text->text << "\")";
  } else {
    *out << "key(" << std::get<TypingOp::Key>(op.value).name << ")";
  }
}

inline void PrintTo(const Message& message, std::ostream* out) {
  std::string line = message.encoded();
  // Drops the line feed that ends every encoded message.
  line.pop_back();
  *out << line;
}

} // namespace tessel::MacRelay
