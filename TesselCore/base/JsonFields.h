#pragma once
// Records whose JSON form is one table of fields, declared once beside the record:
//
//   struct BarItem { Kind kind = Kind::mic; double column = 0; std::optional<double> width; };
//   template <>
//   inline constexpr auto jsonFields<BarItem> = std::tuple{
//       field("kind", &BarItem::kind), field("column", &BarItem::column),
//       field("width", &BarItem::width)};
//
// From the table come JsonValue<BarItem> (so the record reads and writes as a member, in lists
// and in maps), decodeJson and encodeJson. The rules are Json.h's: a member of type
// std::optional<T> is optional (absent when missing or null, left out when absent); any other
// member is required (missing, null or of the wrong type fails the record), unless declared
// with defaultedField, which keeps the member's default when missing or null and is always
// written. Unknown members are ignored.
//
// A record that must survive bad members reads leniently (readFieldsLeniently): every member
// that is missing, null or unreadable keeps its default, and the other members are still read.
// It says so with fieldReading<Record>; a record with a rule beyond its table specialises
// JsonValue itself and calls readFields or readFieldsLeniently, then applies the rule.

#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "TesselCore/base/Json.h"

namespace tessel {

// Whether a field must be present in the JSON form.
enum class FieldPresence { required, optional, defaulted };

// One member of a record and its JSON name.
template <class Record, class T> struct JsonField {
  std::string_view name;
  T Record::*member;
  FieldPresence presence = FieldPresence::required;
};

template <class T> inline constexpr bool isOptional = false;
template <class T> inline constexpr bool isOptional<std::optional<T>> = true;

// A field: optional when the member is a std::optional, required otherwise.
template <class Record, class T>
constexpr JsonField<Record, T> field(std::string_view name, T Record::*member) {
  return {name, member, isOptional<T> ? FieldPresence::optional : FieldPresence::required};
}

// A field that keeps the member's default when missing or null; always written.
template <class Record, class T>
constexpr JsonField<Record, T> defaultedField(std::string_view name, T Record::*member) {
  return {name, member, FieldPresence::defaulted};
}

// The field table of a record. Specialised per record; the unspecialised form marks a type that
// has none.
template <class Record> inline constexpr std::nullptr_t jsonFields = nullptr;

template <class Record>
concept JsonFieldRecord = std::is_class_v<Record> &&
    !std::same_as<std::remove_cv_t<decltype(jsonFields<Record>)>, std::nullptr_t>;

// How JsonValue reads a record: strictly (readFields); leniently, where only a value that is not
// an object fails; or leniently, where any value that is not an object reads as the default
// record.
enum class FieldReading { strict, lenient, lenientAnyValue };
template <class Record> inline constexpr FieldReading fieldReading = FieldReading::strict;

// The JSON name of a member in its record's table; empty when the table has no such field.
template <JsonFieldRecord Record, class T> constexpr std::string_view fieldName(T Record::*member) {
  std::string_view name;
  std::apply(
      [&](const auto&... fields) {
        const auto match = [&](const auto& field) {
          if constexpr (std::same_as<decltype(field.member), T Record::*>) {
            if (field.member == member) {
              name = field.name;
            }
          }
        };
        (match(fields), ...);
      },
      jsonFields<Record>);
  return name;
}

// The member's value read leniently; absent when the value is not an object, or the member is
// missing, null or does not read as a T.
template <class T> std::optional<T> readMemberLeniently(const Json& object, std::string_view name) {
  if (!object.is_object()) {
    return std::nullopt;
  }
  const auto found = object.find(name);
  if (found == object.end() || found->is_null()) {
    return std::nullopt;
  }
  return JsonValue<T>::read(*found);
}

namespace detail {

template <class Record, class T>
void readField(JsonReader& reader, Record& record, const JsonField<Record, T>& field) {
  if constexpr (isOptional<T>) {
    record.*field.member = reader.optional<typename T::value_type>(field.name);
  } else if (field.presence == FieldPresence::defaulted) {
    if (auto value = reader.optional<T>(field.name)) {
      record.*field.member = std::move(*value);
    }
  } else {
    record.*field.member = reader.required<T>(field.name);
  }
}

template <class Record, class T>
void readFieldLeniently(const Json& object, Record& record, const JsonField<Record, T>& field) {
  const auto found = object.find(field.name);
  if (found == object.end() || found->is_null()) {
    return;
  }
  if constexpr (isOptional<T>) {
    record.*field.member = JsonValue<typename T::value_type>::read(*found);
  } else if (auto value = JsonValue<T>::read(*found)) {
    record.*field.member = std::move(*value);
  }
}

template <class Object, class Record, class T>
void writeField(Object& object, const Record& record, const JsonField<Record, T>& field) {
  // Each name occurs once in a table, so the member is new: emplace builds it in place, its
  // name straight from the view.
  if constexpr (isOptional<T>) {
    if (const auto& value = record.*field.member) {
      object.emplace(field.name, JsonValue<typename T::value_type>::write(*value));
    }
  } else {
    object.emplace(field.name, JsonValue<T>::write(record.*field.member));
  }
}

} // namespace detail

// Reads the record strictly; absent when the value is not an object or a field fails.
template <JsonFieldRecord Record> std::optional<Record> readFields(const Json& json) {
  JsonReader reader(json);
  Record record{};
  std::apply([&](const auto&... fields) { (detail::readField(reader, record, fields), ...); },
             jsonFields<Record>);
  return reader.ok() ? std::optional(std::move(record)) : std::nullopt;
}

// Reads the record leniently: starts from `record` (the defaults) and overwrites every member
// that reads; a value that is not an object leaves the record as given.
template <JsonFieldRecord Record>
Record readFieldsLeniently(const Json& json, Record record = Record{}) {
  if (json.is_object()) {
    std::apply(
        [&](const auto&... fields) { (detail::readFieldLeniently(json, record, fields), ...); },
        jsonFields<Record>);
  }
  return record;
}

// Writes every present field.
template <JsonFieldRecord Record> Json writeFields(const Record& record) {
  Json object = Json::object();
  std::apply([&](const auto&... fields) { (detail::writeField(object, record, fields), ...); },
             jsonFields<Record>);
  return object;
}

// Writes every present field in the table's order, for records whose member order is fixed.
template <JsonFieldRecord Record> OrderedJson writeFieldsInOrder(const Record& record) {
  OrderedJson object = OrderedJson::object();
  std::apply([&](const auto&... fields) { (detail::writeField(object, record, fields), ...); },
             jsonFields<Record>);
  return object;
}

// Reads as fieldReading<Record> says. A record with an extra rule specialises JsonValue itself
// and calls readFieldsLeniently / readFields and writeFields.
template <JsonFieldRecord Record> struct JsonValue<Record> {
  static std::optional<Record> read(const Json& json) {
    if constexpr (fieldReading<Record> == FieldReading::strict) {
      return readFields<Record>(json);
    } else {
      if (fieldReading<Record> == FieldReading::lenient && !json.is_object()) {
        return std::nullopt;
      }
      return readFieldsLeniently<Record>(json);
    }
  }
  static Json write(const Record& record) { return writeFields(record); }
};

} // namespace tessel
