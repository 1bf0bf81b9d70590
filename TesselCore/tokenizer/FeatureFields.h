#pragma once
// The fields of a MeCab feature string: comma-separated values, where a field in double quotes
// may hold commas and a doubled quote stands for one quote. IPADIC writes part of speech
// (four fields), conjugation type and form, base form, reading and pronunciation; unknown
// words carry only the first seven.

#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// The fields in order; an empty string gives one empty field. An unclosed quote runs to the end.
std::vector<std::string> featureFields(std::string_view feature);

} // namespace tessel
