#pragma once
// Whether the focused field wants digits or a one-time code rather than words, from the
// properties the host reports for it.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tessel::CodeField {

// The platform's one-time-code content type.
inline constexpr std::string_view codeContentType = "one-time-code";
// The platform keyboard types number pad, phone pad, decimal pad and ASCII-capable number pad.
inline constexpr std::array<std::int64_t, 4> codeKeyboardTypes = {4, 5, 8, 11};

// True for the one-time-code content type (compared exactly), else for a code keyboard type.
bool isCode(std::optional<std::int64_t> keyboardType, std::optional<std::string_view> contentType);

// Whether alphanumeric input may be composed into a conversion: only when the setting is on,
// kana input is not off and the field is no code field.
bool composesAlnum(bool setting, bool noKana, std::optional<std::int64_t> keyboardType,
                   std::optional<std::string_view> contentType);

} // namespace tessel::CodeField
