#pragma once
// Readable test failure output: records with a field table print as their JSON text.

#include <ostream>

#include "TesselCore/base/JsonFields.h"

namespace tessel {

template <JsonFieldRecord T> void PrintTo(const T& value, std::ostream* out) {
  *out << JsonValue<T>::write(value).dump();
}

} // namespace tessel
