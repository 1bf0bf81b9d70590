#pragma once
// Phone and tablet model names as spoken (「アイフォーンサーティーンプロマックス」,
// 「アイフォン15プロ」) rewritten into their written form (「iPhone 13 Pro Max」, 「iPhone 15
// Pro」).

#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/voice/cleanup/PatternCompiler.h"
#include "TesselCore/voice/cleanup/SiteCheck.h"

namespace tessel::SpokenProductNames {

// The 31 rules in the order they apply, built on first use.
const std::vector<PatternRule>& rules();

// The text after every rule, in order, has replaced each of its matches.
std::string fix(std::string_view text);

// The same on ICU's text, in place: for rule sets that chain it.
void apply(icu::UnicodeString& text);

// The rules, all of which search by match sites, with their site table: for the check that the
// sites drop no match (`SiteCheck.h`).
const SitedRules& sitedRules();

} // namespace tessel::SpokenProductNames
