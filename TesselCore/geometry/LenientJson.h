#pragma once
// Forgiving reading for the records that must survive a bad member: the posture layouts,
// gallery layouts, key looks and key themes. A member that is missing, null or unreadable reads
// as absent and takes its default, while the other members are still read; the record as a
// whole only needs to be an object (and some of them not even that).

#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"

namespace tessel {

// The member's value; absent when the value is not an object, or the member is missing, null or
// does not read as a T.
template <class T> std::optional<T> lenientMember(const Json& object, std::string_view name) {
  if (!object.is_object()) {
    return std::nullopt;
  }
  const auto found = object.find(name);
  if (found == object.end() || found->is_null()) {
    return std::nullopt;
  }
  return JsonValue<T>::read(*found);
}

} // namespace tessel
