/*
 * Finds the phone model in two steps: an identifier is taken from the simulator's variable or from
 * the system, then looked up in the model table. current() joins the steps for the running
 * process, while the other two take their input as arguments and so can be tested without changing
 * the environment.
 */
#include "TesselCore/geometry/ModelDetector.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "TesselCore/base/Scalars.h"
#include "TesselCore/geometry/ModelTable.h"

namespace tessel::ModelDetector {
namespace {

// The longest machine field read.
constexpr std::size_t machineFieldLimit = 256;

std::string machineIdentifier() {
  struct utsname system {};
  if (uname(&system) != 0) {
    return {};
  }
  const std::size_t limit = std::min(sizeof(system.machine), machineFieldLimit);
  // Bounded by the field's size, so a machine name that fills it without a closing zero is not
  // read past its end.
  const std::string_view raw(system.machine, strnlen(system.machine, limit));
  return fromScalars(scalars(raw));
}

} // namespace

std::string currentIdentifier(const Environment& environment) {
  const auto simulated = environment.find(simulatorModelVariable);
  if (simulated != environment.end() && !simulated->second.empty()) {
    return simulated->second;
  }
  return machineIdentifier();
}

ModelKind kind(std::string_view identifier) {
  for (const auto& [modelKind, row] : ModelTable::all()) {
    if (std::find(row.identifiers.begin(), row.identifiers.end(), identifier) !=
        row.identifiers.end()) {
      return modelKind;
    }
  }
  return fallback;
}

ModelKind current() {
  Environment environment;
  // getenv needs a zero-terminated name, which a string_view does not promise.
  const std::string name(simulatorModelVariable);
  if (const char* value = std::getenv(name.c_str())) {
    // One entry is enough, as currentIdentifier looks up no other variable.
    environment.emplace(name, value);
  }
  return kind(currentIdentifier(environment));
}

} // namespace tessel::ModelDetector
