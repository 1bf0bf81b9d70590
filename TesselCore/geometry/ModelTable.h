#pragma once
// The built-in measurements of the phone models, one row per ModelKind; built once.

#include <map>

#include "TesselCore/geometry/ModelKind.h"
#include "TesselCore/geometry/ModelSpec.h"

namespace tessel::ModelTable {

// Every model's row.
const std::map<ModelKind, ModelSpec>& all();

// The model's row (every kind has one).
const ModelSpec& spec(ModelKind kind);

} // namespace tessel::ModelTable
