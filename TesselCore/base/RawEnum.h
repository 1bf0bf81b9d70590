#pragma once
// The names every enumeration with raw values shares. Each enumeration's own header
// specialises them beside its declaration:
//   template <> constexpr auto allCases<Side>() { return std::array{Side::left, Side::right}; }
//   std::string_view toRaw(Side side);
//   template <> std::optional<Side> fromRaw<Side>(std::string_view raw);

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessel {

// Every case, in declaration order.
template <class E> constexpr auto allCases();
// The case with that raw text; absent for any other text.
template <class E> std::optional<E> fromRaw(std::string_view raw);
// The case with that raw number, for enumerations stored as numbers; absent for any other.
template <class E> std::optional<E> fromRaw(std::int64_t raw);

} // namespace tessel
