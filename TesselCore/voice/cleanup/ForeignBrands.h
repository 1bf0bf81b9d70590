#pragma once
// Brand and product names that the recogniser wrote as the katakana the speaker pronounced
// (「アップルウォッチ」, 「ユーチューブ」) turned back into their Latin names ("Apple Watch",
// "YouTube").

#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/voice/cleanup/PatternCompiler.h"
#include "TesselCore/voice/cleanup/SiteCheck.h"

namespace tessel::ForeignBrands {

// A Latin name and the katakana forms that stand for it.
struct Brand {
  std::string_view name;
  std::vector<std::string_view> forms;
};

// The 84 brands in table order (98 forms, none twice).
const std::vector<Brand>& table();

// Every form, longest first (in characters); forms of equal length keep their table order.
const std::vector<std::string>& formList();

// The text with 「メタ」 as a company, 「ズーム」 and 「サファリ」 in a sentence about meetings or
// browsing, the recogniser's mixed NVIDIA spellings and every whole katakana word of the table
// written as its Latin name.
std::string fix(std::string_view text);

// The same on ICU's text, in place.
void apply(icu::UnicodeString& text);

// The rules that search by match sites (「メタ」, NVIDIA, the brand forms), in the order they
// run, with their site table: for the check that the sites drop no match (`SiteCheck.h`).
const SitedRules& sitedRules();

} // namespace tessel::ForeignBrands
