#pragma once
// Quotation pairs for the reading いんよう and circled numbers for まる.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::QuoteWords {

inline constexpr std::string_view quoteReading = "いんよう";
inline constexpr std::string_view circleReading = "まる";

// What いんよう offers, in this order: “” ‘’ 「」 『』.
inline constexpr std::array<std::string_view, 4> quoteList = {"\u201C\u201D", "\u2018\u2019",
                                                              "\u300C\u300D", "\u300E\u300F"};

// The quotation pairs for いんよう, ① to ⑩ for まる, nothing for any other reading.
std::vector<std::string> candidates(std::string_view reading);

} // namespace tessel::QuoteWords
