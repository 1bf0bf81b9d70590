#pragma once
// The test every rule set that searches by match sites runs over its rules (`SiteCheck.h`).

#include <string>
#include <vector>

#include "TesselCore/voice/cleanup/SiteCheck.h"

namespace tessel {

// Expects that no rule of the set searched by its sites misses a match: each rule alone over
// texts made of its pattern's pieces, and the rules in order over the examples and a varied list
// of texts shared by every rule set.
void expectSitesMissNothing(const SitedRules& rules, const std::vector<std::string>& examples);

} // namespace tessel
