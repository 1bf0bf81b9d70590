#include "TesselCore/voice/cleanup/SiteTable.h"

#include <algorithm>
#include <string>

#include <unicode/uchar.h>
#include <unicode/umutablecptrie.h>
#include <unicode/utf16.h>
#include <unicode/utypes.h>

#include "TesselCore/base/Log.h"

namespace tessel {

namespace {

constexpr std::size_t mostSets = 64;
constexpr std::size_t mostClasses = 255;

// Stops the process: the table of the rule set does not build.
[[noreturn]] void stop(std::string_view ruleSet, const std::string& why) {
  logFatal("voice.cleanup", "Site table of " + std::string(ruleSet) + " does not build: " + why);
}

// The distinct sets of the members, each numbered by its bit in the order first seen.
class SetNumbers {
public:
  explicit SetNumbers(std::string_view ruleSet) : ruleSet_(ruleSet) {}

  // The bit of the set, numbering it when no equal set has one yet.
  std::uint64_t bitOf(const icu::UnicodeSet& set) {
    auto same = std::find_if(sets_.begin(), sets_.end(),
                             [&](const icu::UnicodeSet* each) { return *each == set; });
    if (same == sets_.end()) {
      if (sets_.size() == mostSets) {
        stop(ruleSet_, "more than 64 distinct sets");
      }
      sets_.push_back(&set);
      same = sets_.end() - 1;
    }
    return std::uint64_t{1} << static_cast<unsigned>(same - sets_.begin());
  }

  // The bits of the sets that hold the character.
  std::uint64_t bitsOf(UChar32 character) const {
    std::uint64_t bits = 0;
    for (std::size_t index = 0; index < sets_.size(); ++index) {
      if (sets_[index]->contains(character)) {
        bits |= std::uint64_t{1} << index;
      }
    }
    return bits;
  }

  const std::vector<const icu::UnicodeSet*>& sets() const { return sets_; }

private:
  std::string_view ruleSet_;
  std::vector<const icu::UnicodeSet*> sets_; // the members' own sets, which outlive this
};

// The bits of a member's sets (without its class flags), numbering the sets not seen before.
SiteTable::Bits memberBits(const MatchSites& member, SetNumbers& numbers) {
  SiteTable::Bits bits{.starts = numbers.bitOf(member.starts)};
  if (!member.lead.isEmpty()) {
    bits.lead = numbers.bitOf(member.lead);
    bits.anchor = numbers.bitOf(member.anchor);
  }
  if (!member.behind.isEmpty()) {
    bits.behind = numbers.bitOf(member.behind);
    bits.orTextStart = member.orTextStart;
  }
  for (const auto& need : member.needs) {
    bits.needs |= numbers.bitOf(need);
  }
  return bits;
}

// The bounds of the ranges of the sets, ascending from 0 to one past the last code point: each
// set holds all or none of the characters from one bound up to the next.
std::vector<UChar32> rangeBounds(const std::vector<const icu::UnicodeSet*>& sets) {
  std::vector<UChar32> bounds{0, UCHAR_MAX_VALUE + 1};
  for (const auto* set : sets) {
    for (std::int32_t range = 0; range < set->getRangeCount(); ++range) {
      bounds.push_back(set->getRangeStart(range));
      bounds.push_back(set->getRangeEnd(range) + 1);
    }
  }
  std::sort(bounds.begin(), bounds.end());
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  return bounds;
}

// The class of each character and the bits of each class; class 0 is the characters of no set.
struct Classes {
  icu::LocalUCPTriePointer trie;
  std::vector<std::uint64_t> bits;
};

std::uint8_t classIn(const UCPTrie* trie, UChar32 character) {
  return static_cast<std::uint8_t>(UCPTRIE_FAST_GET(trie, UCPTRIE_8, character));
}

// Gives each stretch between two bounds the class of the bits of the sets that hold its first
// character.
Classes sortIntoClasses(const SetNumbers& numbers, const std::vector<UChar32>& bounds,
                        std::string_view ruleSet) {
  Classes classes;
  UErrorCode status = U_ZERO_ERROR;
  icu::LocalUMutableCPTriePointer building(umutablecptrie_open(0, 0, &status));
  classes.bits.push_back(0);
  for (std::size_t index = 0; index + 1 < bounds.size() && U_SUCCESS(status); ++index) {
    const std::uint64_t bits = numbers.bitsOf(bounds[index]);
    if (bits == 0) {
      continue;
    }
    const auto known = std::find(classes.bits.begin(), classes.bits.end(), bits);
    const auto classIndex = static_cast<std::uint32_t>(known - classes.bits.begin());
    if (known == classes.bits.end()) {
      classes.bits.push_back(bits);
    }
    umutablecptrie_setRange(building.getAlias(), bounds[index], bounds[index + 1] - 1, classIndex,
                            &status);
  }
  if (classes.bits.size() > mostClasses) {
    stop(ruleSet, "more than 255 classes");
  }
  classes.trie.adoptInstead(umutablecptrie_buildImmutable(building.getAlias(), UCPTRIE_TYPE_FAST,
                                                          UCPTRIE_VALUE_BITS_8, &status));
  if (U_FAILURE(status)) {
    stop(ruleSet, u_errorName(status));
  }
  return classes;
}

// Stops unless each set holds a character exactly where the classes give it the set's bit, on
// both sides of every bound.
void checkClasses(const Classes& classes, const SetNumbers& numbers,
                  const std::vector<UChar32>& bounds, std::string_view ruleSet) {
  for (const UChar32 bound : bounds) {
    for (const UChar32 character : {bound - 1, bound}) {
      if (character >= 0 && character <= UCHAR_MAX_VALUE &&
          classes.bits[classIn(classes.trie.getAlias(), character)] != numbers.bitsOf(character)) {
        stop(ruleSet, "the table disagrees with the sets at U+" + std::to_string(character));
      }
    }
  }
}

// A member's flags of each class.
std::vector<std::uint8_t> classFlags(const SiteTable::Bits& bits,
                                     const std::vector<std::uint64_t>& classBits) {
  std::vector<std::uint8_t> flags;
  for (const std::uint64_t each : classBits) {
    const auto flag = [&](std::uint64_t set, SiteTable::ClassFlag flag) {
      return (each & set) != 0 ? flag : 0;
    };
    flags.push_back(static_cast<std::uint8_t>(
        flag(bits.starts, SiteTable::inStarts) | flag(bits.lead, SiteTable::inLead) |
        flag(bits.anchor, SiteTable::inAnchor) | flag(bits.behind, SiteTable::inBehind)));
  }
  return flags;
}

} // namespace

SiteTable::SiteTable(std::vector<std::shared_ptr<const MatchSites>> members,
                     std::string_view ruleSet)
    : members_(std::move(members)) {
  std::erase(members_, nullptr);
  SetNumbers numbers(ruleSet);
  for (const auto& member : members_) {
    memberBits_.push_back(memberBits(*member, numbers));
  }
  const std::vector<UChar32> bounds = rangeBounds(numbers.sets());
  Classes classes = sortIntoClasses(numbers, bounds, ruleSet);
  checkClasses(classes, numbers, bounds, ruleSet);
  for (auto& bits : memberBits_) {
    bits.classFlags = classFlags(bits, classes.bits);
  }
  classes_ = std::move(classes.trie);
  classBits_ = std::move(classes.bits);
}

const SiteTable::Bits* SiteTable::bitsOf(const MatchSites& sites) const {
  for (std::size_t index = 0; index < members_.size(); ++index) {
    if (members_[index].get() == &sites) {
      return &memberBits_[index];
    }
  }
  return nullptr;
}

std::uint8_t SiteTable::classOf(UChar32 character) const {
  return classIn(classes_.getAlias(), character);
}

SiteTable::Sorted SiteTable::sort(const char16_t* units, std::int32_t length,
                                  std::uint8_t* classes) const {
  // A copy of the trie's header and the class bits held here: the stores to `classes` would
  // otherwise make the compiler load them again for every unit.
  const UCPTrie trie = *classes_.getAlias();
  const std::uint64_t* classBits = classBits_.data();
  Sorted sorted;
  std::int32_t index = 0;
  while (index < length) {
    for (; index < length && !U16_IS_SURROGATE(units[index]); ++index) {
      const auto unitClass =
          static_cast<std::uint8_t>(UCPTRIE_FAST_BMP_GET(&trie, UCPTRIE_8, units[index]));
      classes[index] = unitClass;
      sorted.present |= classBits[unitClass];
    }
    if (index < length) {
      sorted.surrogates = true;
      const std::int32_t start = index;
      UChar32 character = 0;
      U16_NEXT(units, index, length, character);
      const std::uint8_t characterClass = classOf(character);
      std::fill(classes + start, classes + index, characterClass);
      sorted.present |= classBits[characterClass];
    }
  }
  return sorted;
}

} // namespace tessel
