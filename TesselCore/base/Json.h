#pragma once
// JSON for stored records and wire messages, over nlohmann-json.
//
// Reading is strict, one rule for every record: a required member that is missing or of the
// wrong type fails the record; an optional member that is null counts as absent (of the wrong
// type, it fails the record); unknown members are ignored. Writing leaves absent optionals
// out and refuses non-finite numbers. No exception leaves these functions.
//
// A record joins in through one table of its fields (JsonFields.h) and can then be read and
// written as a member, in lists and in string-keyed maps.

#include <concepts>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "TesselCore/base/Bytes.h"
#include "TesselCore/base/Moment.h"

namespace tessel {

using Json = nlohmann::json;
// For records whose member order is fixed.
using OrderedJson = nlohmann::ordered_json;

// Parses one JSON text (UTF-8 is checked); absent when it is not valid JSON.
std::optional<Json> parseJson(std::string_view text);

// How serializeJson lays out its text: compact (one line, no spaces), or indented by two spaces
// a level and ending in a line feed, for files a person may open.
enum class JsonLayout { compact, indented };

// The UTF-8 text of the value; absent when some number in it is not finite. The one writer of
// JSON text: ill-formed UTF-8 in a text is written as U+FFFD, so a caller that must store texts
// exactly refuses them before writing.
std::optional<std::string> serializeJson(const Json& value,
                                         JsonLayout layout = JsonLayout::compact);
std::optional<std::string> serializeJson(const OrderedJson& value,
                                         JsonLayout layout = JsonLayout::compact);

// How a value of type T is read from and written to JSON.
template <class T> struct JsonValue;

template <> struct JsonValue<bool> {
  static std::optional<bool> read(const Json& json);
  static Json write(bool value) { return value; }
};
// Integers accept JSON integers in range, and whole-valued floats in range whose magnitude is
// below 2^53 (beyond it a float no longer stands for one integer); anything else fails.
template <> struct JsonValue<std::int64_t> {
  static std::optional<std::int64_t> read(const Json& json);
  static Json write(std::int64_t value) { return value; }
};
template <> struct JsonValue<int> {
  static std::optional<int> read(const Json& json);
  static Json write(int value) { return value; }
};
// Unsigned 32-bit integers (hash values) follow the same rule over 0 to 2^32 - 1.
template <> struct JsonValue<std::uint32_t> {
  static std::optional<std::uint32_t> read(const Json& json);
  static Json write(std::uint32_t value) { return value; }
};
template <> struct JsonValue<double> {
  static std::optional<double> read(const Json& json);
  static Json write(double value) { return value; }
};
// 32-bit floats accept a finite number that rounds to a finite float (a larger one would become
// infinite) and are written in the shortest form that reads back as the same float, so 0.1f is
// written 0.1 rather than as the double it widens to.
template <> struct JsonValue<float> {
  static std::optional<float> read(const Json& json);
  static Json write(float value);
};
template <> struct JsonValue<std::string> {
  static std::optional<std::string> read(const Json& json);
  static Json write(const std::string& value) { return value; }
};
// A moment is a number of seconds since 2001-01-01 00:00:00 UTC.
template <> struct JsonValue<Moment> {
  static std::optional<Moment> read(const Json& json);
  static Json write(Moment value) { return value.seconds; }
};
// Bytes are a standard base64 string.
template <> struct JsonValue<Bytes> {
  static std::optional<Bytes> read(const Json& json);
  static Json write(const Bytes& value);
};

// A sequence (list or deque) is a JSON array; it fails when any element fails.
template <class Sequence> struct JsonArrayValue {
  using T = typename Sequence::value_type;
  static std::optional<Sequence> read(const Json& json) {
    if (!json.is_array()) {
      return std::nullopt;
    }
    Sequence values;
    if constexpr (requires { values.reserve(json.size()); }) {
      values.reserve(json.size());
    }
    for (const auto& element : json) {
      auto value = JsonValue<T>::read(element);
      if (!value) {
        return std::nullopt;
      }
      values.push_back(std::move(*value));
    }
    return values;
  }
  static Json write(const Sequence& values) {
    Json json = Json::array();
    json.get_ref<Json::array_t&>().reserve(values.size());
    for (const auto& value : values) {
      json.push_back(JsonValue<T>::write(value));
    }
    return json;
  }
};
template <class T> struct JsonValue<std::vector<T>> : JsonArrayValue<std::vector<T>> {};
template <class T> struct JsonValue<std::deque<T>> : JsonArrayValue<std::deque<T>> {};

// A string-keyed map is a JSON object; it fails when any value fails.
template <class T, class Compare> struct JsonValue<std::map<std::string, T, Compare>> {
  static std::optional<std::map<std::string, T, Compare>> read(const Json& json) {
    if (!json.is_object()) {
      return std::nullopt;
    }
    std::map<std::string, T, Compare> values;
    for (const auto& [name, element] : json.items()) {
      auto value = JsonValue<T>::read(element);
      if (!value) {
        return std::nullopt;
      }
      values.emplace(name, std::move(*value));
    }
    return values;
  }
  static Json write(const std::map<std::string, T, Compare>& values) {
    Json json = Json::object();
    for (const auto& [name, value] : values) {
      json[name] = JsonValue<T>::write(value);
    }
    return json;
  }
};

// Reads the members of one JSON object, remembering the first failure.
//   JsonReader reader(json);
//   auto id = reader.required<std::int64_t>("id");
//   auto sec = reader.optional<double>("sec");
//   if (!reader.ok()) return std::nullopt;
class JsonReader {
public:
  // A value that is not an object fails the reader at once.
  explicit JsonReader(const Json& object) : object_(object), ok_(object.is_object()) {}

  // The member's value; T{} and a failed reader when it is missing, null or of the wrong type.
  template <class T> T required(std::string_view name) {
    const Json* member = find(name);
    if (member == nullptr || member->is_null()) {
      ok_ = false;
      return T{};
    }
    return readOrFail<T>(*member).value_or(T{});
  }

  // The member's value; absent when missing or null; a failed reader when of the wrong type.
  template <class T> std::optional<T> optional(std::string_view name) {
    const Json* member = find(name);
    if (member == nullptr || member->is_null()) {
      return std::nullopt;
    }
    return readOrFail<T>(*member);
  }

  // True when the member exists and is not null.
  bool has(std::string_view name) const {
    const Json* member = find(name);
    return member != nullptr && !member->is_null();
  }

  // Marks the record as failed (a rule of the record beyond member types).
  void fail() { ok_ = false; }
  bool ok() const { return ok_; }

private:
  const Json* find(std::string_view name) const {
    if (!object_.is_object()) {
      return nullptr;
    }
    const auto found = object_.find(name);
    return found == object_.end() ? nullptr : &*found;
  }

  template <class T> std::optional<T> readOrFail(const Json& member) {
    auto value = JsonValue<T>::read(member);
    if (!value) {
      ok_ = false;
    }
    return value;
  }

  const Json& object_;
  bool ok_;
};

// Writes a member, or leaves it out when the value is absent.
template <class T, class Object>
void writeOptional(Object& object, std::string_view name, const std::optional<T>& value) {
  if (value) {
    object[std::string(name)] = JsonValue<T>::write(*value);
  }
}

// Writes a member.
template <class T, class Object>
void writeMember(Object& object, std::string_view name, const T& value) {
  object[std::string(name)] = JsonValue<T>::write(value);
}

// Reads a whole record from JSON text; absent when the text or the record does not decode.
template <class T> std::optional<T> decodeJson(std::string_view text) {
  const auto json = parseJson(text);
  return json ? JsonValue<T>::read(*json) : std::nullopt;
}

// The JSON text of a record; absent when some number in it is not finite.
template <class T> std::optional<std::string> encodeJson(const T& value) {
  return serializeJson(JsonValue<T>::write(value));
}

} // namespace tessel
