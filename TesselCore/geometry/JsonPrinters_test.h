#pragma once
// Readable test failure output: records with a JSON form print as their JSON text.

#include <ostream>

#include "TesselCore/base/Json.h"

namespace tessel {

template <JsonRecord T> void PrintTo(const T& value, std::ostream* out) {
  *out << Json(value.toJson()).dump();
}

} // namespace tessel
