/*
 * Reads a colour text in one pass: trim, drop one "#", check the length, then gather the digits
 * into a 32-bit number. Any failure gives an absent result, not a partial colour.
 */
#include "TesselCore/look/ThemeColor.h"

#include <cstdint>
#include <vector>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/Scalars.h"

namespace tessel {
namespace {

constexpr std::size_t rgbDigits = 6;
constexpr std::size_t rgbaDigits = 8;
constexpr double alphaByteMax = 255;

std::optional<std::uint32_t> hexDigit(char32_t scalar) {
  if (isAsciiDigit(scalar)) {
    return scalar - U'0';
  }
  if (scalar >= U'a' && scalar <= U'f') {
    return scalar - U'a' + 10;
  }
  if (scalar >= U'A' && scalar <= U'F') {
    return scalar - U'A' + 10;
  }
  return std::nullopt;
}

} // namespace

std::optional<ThemeColor> ThemeColor::fromHex(std::string_view text) {
  // Works on code points, so the length below counts characters, not bytes.
  const std::vector<char32_t> units = scalars(text);
  std::size_t begin = 0;
  std::size_t end = units.size();
  while (begin < end && isWhitespace(units[begin])) {
    ++begin;
  }
  while (end > begin && isWhitespace(units[end - 1])) {
    --end;
  }
  if (begin < end && units[begin] == U'#') {
    ++begin;
  }
  // Checked before the loop: eight digits exactly fill 32 bits, so `value` cannot overflow.
  const std::size_t digits = end - begin;
  if (digits != rgbDigits && digits != rgbaDigits) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  for (std::size_t index = begin; index < end; ++index) {
    const auto digit = hexDigit(units[index]);
    if (!digit) {
      return std::nullopt;
    }
    value = value * 16 + *digit;
  }
  if (digits == rgbDigits) {
    return ThemeColor{LookRGB::fromHex(value), 1};
  }
  // The opacity is the lowest byte: "FF000080" gives red 0xFF0000 and 128 / 255, about 0.502.
  return ThemeColor{LookRGB::fromHex(value >> 8), static_cast<double>(value & 0xFF) / alphaByteMax};
}

} // namespace tessel
