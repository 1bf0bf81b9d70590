#pragma once
// Enumerations with raw values, each declared by one table beside the enumeration:
//
//   enum class PanelSide { right, left };
//   template <> inline constexpr auto rawCases<PanelSide> =
//       rawTable<PanelSide>({{PanelSide::right, "right"}, {PanelSide::left, "left"}});
//
// and, for enumerations stored as numbers, rawTable<InputMode, std::int64_t>({...}). From the
// table alone come allCases, toRaw, fromRaw and the JSON reader and writer. A forgiving reader
// names its fallback case:
//
//   template <> inline constexpr RawFallback<LeftSide> rawFallback<LeftSide>{LeftSide::keys};

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "TesselCore/base/Json.h"

namespace tessel {

// One case and its raw value (a text, or a number for enumerations stored as numbers).
template <class E, class Raw> struct RawCase {
  E value;
  Raw raw;
};

// The table of an enumeration: every case once, in declaration order. Specialised per
// enumeration; the unspecialised form marks a type that has no table.
template <class E> inline constexpr std::nullptr_t rawCases = nullptr;

// Builds a table from a braced list of {case, raw} pairs.
template <class E, class Raw = std::string_view, std::size_t N>
constexpr std::array<RawCase<E, Raw>, N> rawTable(RawCase<E, Raw> (&&cases)[N]) {
  return std::to_array(cases);
}

// How JSON reading treats a value that names no case. Strict by default: the value fails. With
// a fallback, a raw value of the right JSON type that names no case (one written by a newer
// version) reads as the fallback; with alsoForWrongType, so does any other JSON value.
template <class E> struct RawFallback {
  std::optional<E> value;
  bool alsoForWrongType = false;
};
template <class E> inline constexpr RawFallback<E> rawFallback{};

template <class E>
concept RawEnumeration =
    std::is_enum_v<E> && !std::same_as<std::remove_cv_t<decltype(rawCases<E>)>, std::nullptr_t>;

// The type of an enumeration's raw values: std::string_view or std::int64_t.
template <RawEnumeration E> using RawType = decltype(rawCases<E>[0].raw);

// Every case, in declaration order.
template <RawEnumeration E> constexpr auto allCases() {
  std::array<E, rawCases<E>.size()> cases{};
  for (std::size_t index = 0; index < cases.size(); ++index) {
    cases[index] = rawCases<E>[index].value;
  }
  return cases;
}

// The raw value of the case.
template <RawEnumeration E> constexpr RawType<E> toRaw(E value) {
  for (const auto& entry : rawCases<E>) {
    if (entry.value == value) {
      return entry.raw;
    }
  }
  // Only a value cast from outside the enumeration's cases gets here.
  return rawCases<E>[0].raw;
}

// The case with that raw value (case-sensitive); absent for any other value.
template <RawEnumeration E>
constexpr std::optional<E> fromRaw(std::type_identity_t<RawType<E>> raw) {
  for (const auto& entry : rawCases<E>) {
    if (entry.raw == raw) {
      return entry.value;
    }
  }
  return std::nullopt;
}

// JSON: the raw value as a text or a number; see RawFallback for what else reads.
template <RawEnumeration E> struct JsonValue<E> {
  static std::optional<E> read(const Json& json) {
    constexpr auto fallback = rawFallback<E>;
    std::optional<RawType<E>> raw;
    if constexpr (std::same_as<RawType<E>, std::string_view>) {
      if (json.is_string()) {
        raw = std::string_view(json.get_ref<const std::string&>());
      }
    } else {
      raw = JsonValue<std::int64_t>::read(json);
    }
    if (!raw) {
      return fallback.alsoForWrongType ? fallback.value : std::nullopt;
    }
    const auto value = fromRaw<E>(*raw);
    return value ? value : fallback.value;
  }
  static Json write(E value) { return toRaw(value); }
};

} // namespace tessel
