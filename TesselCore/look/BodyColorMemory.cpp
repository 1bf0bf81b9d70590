/*
 * Keeps one colour id per phone model in a single stored dictionary and resolves it against the
 * model table. Reading and writing both go through storedChoices, which accepts the dictionary
 * whole or not at all, and findColor, which checks the id against the model's own colours. Nothing
 * is cached, so each call sees the store as it is then.
 */
#include "TesselCore/look/BodyColorMemory.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "TesselCore/geometry/ModelTable.h"

namespace tessel {
namespace {

using Choices = std::map<std::string, std::string, std::less<>>;

// The stored dictionary, when there is one and every value in it is a text.
std::optional<Choices> storedChoices(const PreferenceSuite* defaults) {
  if (!defaults) {
    return std::nullopt;
  }
  const auto stored = defaults->dictionary(BodyColorMemory::key);
  if (!stored) {
    return std::nullopt;
  }
  Choices choices;
  for (const auto& [model, value] : *stored) {
    // One value of another type rejects the whole dictionary, valid entries included.
    const auto* id = value.get<std::string>();
    if (!id) {
      return std::nullopt;
    }
    choices.emplace(model, *id);
  }
  return choices;
}

// The pointer leads into `phone.colors`, so it must not outlive the spec; null means the id is
// unknown.
const ModelSpec::BodyColor* findColor(const ModelSpec& phone, std::string_view id) {
  const auto found =
      std::find_if(phone.colors.begin(), phone.colors.end(),
                   [&](const ModelSpec::BodyColor& color) { return color.id == id; });
  return found == phone.colors.end() ? nullptr : &*found;
}

} // namespace

BodyColorMemory::BodyColorMemory(std::shared_ptr<PreferenceSuite> defaults)
    : defaults_(std::move(defaults)) {}

// The reference points into the model's spec, not into this object. An id the model lacks is
// passed over but left in the store.
const ModelSpec::BodyColor& BodyColorMemory::color(ModelKind model) const {
  const ModelSpec& phone = ModelTable::spec(model);
  if (const auto choices = storedChoices(defaults_.get())) {
    const auto chosen = choices->find(toRaw(model));
    if (chosen != choices->end()) {
      if (const auto* color = findColor(phone, chosen->second)) {
        return *color;
      }
    }
  }
  // Relies on every model having at least one colour.
  return phone.colors.front();
}

void BodyColorMemory::remember(std::string_view colorID, ModelKind model) const {
  if (!defaults_ || !findColor(ModelTable::spec(model), colorID)) {
    return;
  }
  // Copying all entries first keeps the choices of other models, even names that match no known
  // model.
  const Choices choices = storedChoices(defaults_.get()).value_or(Choices{});
  PreferenceDictionary written;
  for (const auto& [name, id] : choices) {
    written.emplace(name, id);
  }
  // Must overwrite: emplace would keep the model's earlier choice.
  written.insert_or_assign(std::string(toRaw(model)), std::string(colorID));
  defaults_->set(key, std::move(written));
}

} // namespace tessel
