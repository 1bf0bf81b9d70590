#pragma once
// The name under which this computer is advertised and shown in the pairing URL.

#include <string>

namespace quillon {

// The machine's host name, or "Mac" when the system gives none.
std::string computerName();

} // namespace quillon
