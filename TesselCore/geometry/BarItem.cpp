#include "TesselCore/geometry/BarItem.h"

namespace tessel {
namespace {

constexpr std::string_view kindMember = "kind";
constexpr std::string_view columnMember = "column";

} // namespace

std::string_view toRaw(BarItem::Kind kind) {
  switch (kind) {
  case BarItem::Kind::mic:
    return "mic";
  case BarItem::Kind::paste:
    return "paste";
  }
  return "mic";
}

template <> std::optional<BarItem::Kind> fromRaw<BarItem::Kind>(std::string_view raw) {
  for (const auto kind : allCases<BarItem::Kind>()) {
    if (toRaw(kind) == raw) {
      return kind;
    }
  }
  return std::nullopt;
}

std::optional<BarItem::Kind> JsonValue<BarItem::Kind>::read(const Json& json) {
  return json.is_string() ? fromRaw<BarItem::Kind>(json.get_ref<const std::string&>())
                          : std::nullopt;
}

std::optional<BarItem> BarItem::fromJson(const Json& json) {
  JsonReader reader(json);
  BarItem item{
      .kind = reader.required<Kind>(kindMember),
      .column = reader.required<double>(columnMember),
  };
  return reader.ok() ? std::optional(item) : std::nullopt;
}

Json BarItem::toJson() const {
  Json json = Json::object();
  writeMember(json, kindMember, kind);
  writeMember(json, columnMember, column);
  return json;
}

} // namespace tessel
