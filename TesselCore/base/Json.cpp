#include "TesselCore/base/Json.h"

#include <charconv>
#include <cmath>

#include "TesselCore/base/Base64.h"

namespace tessel {
namespace {

template <class AnyJson> bool allNumbersFinite(const AnyJson& value) {
  if (value.is_number_float()) {
    return std::isfinite(value.template get<double>());
  }
  if (value.is_structured()) {
    for (const auto& element : value) {
      if (!allNumbersFinite(element)) {
        return false;
      }
    }
  }
  return true;
}

constexpr int indentation = 2;

template <class AnyJson>
std::optional<std::string> serialize(const AnyJson& value, JsonLayout layout) {
  if (!allNumbersFinite(value)) {
    return std::nullopt;
  }
  // Text arriving from outside may hold ill-formed UTF-8; it is written with U+FFFD in place
  // of the bad bytes rather than failing the whole record.
  constexpr auto replace = nlohmann::json::error_handler_t::replace;
  if (layout == JsonLayout::indented) {
    return value.dump(indentation, ' ', false, replace) + '\n';
  }
  return value.dump(-1, ' ', false, replace);
}

// Below 2^53 every integer has its own double, so a whole-valued float there is exactly the
// integer that was written. From 2^53 on neighbours share a double (9007199254740993.0 parses as
// 2^53), so such floats are refused rather than read as an integer nobody wrote.
constexpr double exactIntegerLimit = 9007199254740992.0; // 2^53

template <class Integer> std::optional<Integer> readInteger(const Json& json) {
  constexpr auto lowest = std::numeric_limits<Integer>::min();
  constexpr auto highest = std::numeric_limits<Integer>::max();
  // Integers that do not fit 64 bits reach here as floats (the parser's fallback), so only the
  // two integer types can hold the ends of the 64-bit range.
  if (json.is_number_unsigned()) {
    const auto value = json.get<std::uint64_t>();
    if (value <= static_cast<std::uint64_t>(highest)) {
      return static_cast<Integer>(value);
    }
    return std::nullopt;
  }
  if (json.is_number_integer()) {
    const auto value = json.get<std::int64_t>();
    if (value >= lowest && value <= highest) {
      return static_cast<Integer>(value);
    }
    return std::nullopt;
  }
  if (json.is_number_float()) {
    const double value = json.get<double>();
    if (std::fabs(value) < exactIntegerLimit && std::trunc(value) == value &&
        value >= static_cast<double>(lowest) && value <= static_cast<double>(highest)) {
      return static_cast<Integer>(value);
    }
  }
  return std::nullopt;
}

} // namespace

std::optional<Json> parseJson(std::string_view text) {
  Json json = Json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) {
    return std::nullopt;
  }
  return json;
}

std::optional<std::string> serializeJson(const Json& value, JsonLayout layout) {
  return serialize(value, layout);
}
std::optional<std::string> serializeJson(const OrderedJson& value, JsonLayout layout) {
  return serialize(value, layout);
}

std::optional<bool> JsonValue<bool>::read(const Json& json) {
  return json.is_boolean() ? std::optional(json.get<bool>()) : std::nullopt;
}

std::optional<std::int64_t> JsonValue<std::int64_t>::read(const Json& json) {
  return readInteger<std::int64_t>(json);
}

std::optional<int> JsonValue<int>::read(const Json& json) {
  return readInteger<int>(json);
}

std::optional<std::uint32_t> JsonValue<std::uint32_t>::read(const Json& json) {
  return readInteger<std::uint32_t>(json);
}

std::optional<double> JsonValue<double>::read(const Json& json) {
  return json.is_number() ? std::optional(json.get<double>()) : std::nullopt;
}

std::optional<float> JsonValue<float>::read(const Json& json) {
  const auto value = JsonValue<double>::read(json);
  // Halfway between the largest float and 2^128: from here on a double rounds to infinity.
  constexpr double floatOverflow = 0x1.ffffffp127;
  if (!value || !std::isfinite(*value) || std::fabs(*value) >= floatOverflow) {
    return std::nullopt;
  }
  return static_cast<float>(*value);
}

Json JsonValue<float>::write(float value) {
  // Halves below 2^23 (weights summed from 1 and 0.5, counts) are exact decimals of at most
  // eight digits, which is already the shortest form: whole ones are written as integers, as
  // the shortest float form writes them, and the others as the double, which prints alike.
  constexpr float exactHalvesBelow = 8388608.0f; // 2^23
  if (std::fabs(value) < exactHalvesBelow && std::trunc(value * 2) == value * 2) {
    if (std::trunc(value) == value) {
      return static_cast<std::int64_t>(value);
    }
    return static_cast<double>(value);
  }
  // Otherwise the shortest decimal that reads back as this float, then the double nearest that
  // decimal: the writer prints that double as the same short decimal.
  char digits[32];
  const auto printed = std::to_chars(digits, digits + sizeof digits, value);
  double shortest = value;
  std::from_chars(digits, printed.ptr, shortest);
  return shortest;
}

std::optional<std::string> JsonValue<std::string>::read(const Json& json) {
  return json.is_string() ? std::optional(json.get<std::string>()) : std::nullopt;
}

std::optional<Moment> JsonValue<Moment>::read(const Json& json) {
  const auto seconds = JsonValue<double>::read(json);
  return seconds ? std::optional(Moment{*seconds}) : std::nullopt;
}

std::optional<Bytes> JsonValue<Bytes>::read(const Json& json) {
  return json.is_string() ? base64Decode(json.get_ref<const std::string&>()) : std::nullopt;
}

Json JsonValue<Bytes>::write(const Bytes& value) {
  return base64Encode(value);
}

} // namespace tessel
