#pragma once
// Words reported as wanted for readings (everyday phrases, place and brand names, symbols,
// names in Latin letters), placed right after the conversion engine's first candidate.
//
// The table holds the readings whose words are known here: 50 rows of the 451 reported
// readings. The words of the other readings have not been supplied, so those readings are left
// out rather than given invented words.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/input/ConversionCandidate.h"

namespace tessel::ReportedWords {

using Table = std::map<std::string, std::vector<std::string>, std::less<>>;

// Reading to its one or two words, in the order they are placed. Keys in NFC, matched whole:
// no folding of kana, width or case ("iP" and "ip" are different rows).
const Table& table();

// Readings whose words come before the main table's: かかん → 日間.
const Table& leadingTable();

// The leading table's words for the reading, then the main table's that are not among them;
// empty for a reading without rows.
std::vector<std::string> words(std::string_view reading);

// The candidates with the reported words of the reading right after the first candidate: the
// engine's first candidate stays first (and stays alone when it is itself a reported word);
// the other reported words follow as new candidates covering the whole reading, and the
// engine's copies of them further down are dropped; the rest keeps its order. Unchanged for a
// reading without reported words.
std::vector<ConversionCandidate> place(std::vector<ConversionCandidate> candidates,
                                       std::string_view reading);

} // namespace tessel::ReportedWords
