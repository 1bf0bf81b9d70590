#pragma once
// The match sites of a rule set's rules sorted into one table of character classes.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <unicode/ucptrie.h>
#include <unicode/umachine.h>

#include "TesselCore/voice/cleanup/MatchSites.h"

namespace tessel {

// The sets of the sites of a rule set's rules in one table: ICU's code point trie gives each
// character its class, the characters that the same sets hold (equal sets share a bit, at most
// 64 sets and 255 classes), so that one pass over a text sorts its characters for every rule,
// and a search reads the class of a character where it would test the character against the
// sets. Built once per rule set.
class SiteTable {
public:
  // What a class is to one member: held by its starts, lead, anchor or behind set.
  enum ClassFlag : std::uint8_t { inStarts = 1, inLead = 2, inAnchor = 4, inBehind = 8 };
  // The bits of one member's sets; `lead` and `anchor` are 0 when its lead is empty, `behind`
  // when its behind is; and the member's flags of each class.
  struct Bits {
    std::uint64_t starts = 0;
    std::uint64_t lead = 0;
    std::uint64_t anchor = 0;
    std::uint64_t behind = 0;
    bool orTextStart = false;
    std::uint64_t needs = 0; // one bit for each `needs` set
    std::vector<std::uint8_t> classFlags;
  };
  // The bits of all the characters of a sorted text together, and whether it has a surrogate.
  struct Sorted {
    std::uint64_t present = 0;
    bool surrogates = false;
  };

  // A table of the members that are not null. A table that does not build (over 64 sets or
  // 255 classes, or an ICU error) stops the process, naming the rule set, as builtInPattern
  // does.
  SiteTable(std::vector<std::shared_ptr<const MatchSites>> members, std::string_view ruleSet);

  // The bits of the member's sets; null for sites that are not a member.
  const Bits* bitsOf(const MatchSites& sites) const;
  // The bits of the sets that hold the characters of a class.
  std::uint64_t classBits(std::uint8_t characterClass) const { return classBits_[characterClass]; }
  // The class of the character.
  std::uint8_t classOf(UChar32 character) const;
  // Writes the class of each unit's character to `classes` (both units of a surrogate pair get
  // the class of their character).
  Sorted sort(const char16_t* units, std::int32_t length, std::uint8_t* classes) const;

private:
  std::vector<std::shared_ptr<const MatchSites>> members_;
  std::vector<Bits> memberBits_;
  icu::LocalUCPTriePointer classes_;     // character to its class
  std::vector<std::uint64_t> classBits_; // class to the bits of its sets
};

} // namespace tessel
