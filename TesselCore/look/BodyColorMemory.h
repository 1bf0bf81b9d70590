#pragma once
// The body colour the user last picked for each phone model, remembered in one preference key
// so that the builder and the previews draw the phone in it.

#include <memory>
#include <string_view>

#include "TesselCore/base/PreferenceSuite.h"
#include "TesselCore/geometry/ModelKind.h"
#include "TesselCore/geometry/ModelSpec.h"

namespace tessel {

class BodyColorMemory {
public:
  // The preference key: a dictionary from a model's raw name to the id of its chosen colour.
  static constexpr std::string_view key = "tessel.builder.bodyColor";

  // Reads and writes `defaults`; without a store nothing is remembered.
  explicit BodyColorMemory(std::shared_ptr<PreferenceSuite> defaults);

  // The model's remembered colour, or its first colour when none is remembered, the stored
  // value is not a dictionary of texts, or the remembered id names no colour of the model.
  const ModelSpec::BodyColor& color(ModelKind model) const;
  // Remembers the colour for the model, rewriting the whole dictionary (a stored value that is
  // not a dictionary of texts is replaced); an id that names no colour of the model is dropped
  // without writing anything.
  void remember(std::string_view colorID, ModelKind model) const;

  const std::shared_ptr<PreferenceSuite>& defaults() const { return defaults_; }

private:
  std::shared_ptr<PreferenceSuite> defaults_;
};

} // namespace tessel
