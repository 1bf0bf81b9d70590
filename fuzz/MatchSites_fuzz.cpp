// Every rule that searches only where its match sites allow (the filler strip, the spoken model
// names, the brand names), on a text from the bytes: each rule alone on the text, and the rules
// of each set in order, must find what a search of every place finds, and the classes a
// replacement keeps must be those of a new sort. A difference stops the run, naming the rule.
//
// An even first byte takes the rest as the text; an odd one makes short texts of pieces of the
// rules' patterns, each chosen by two bytes, since bytes alone seldom spell the words of a rule
// at the place its sites might skip.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/voice/cleanup/FillerStrip.h"
#include "TesselCore/voice/cleanup/ForeignBrands.h"
#include "TesselCore/voice/cleanup/SiteCheck.h"
#include "TesselCore/voice/cleanup/SpokenProductNames.h"

namespace {

using tessel::SitedRules;

const std::vector<const SitedRules*>& ruleSets() {
  static const std::vector<const SitedRules*> sets{&tessel::FillerStrip::sitedRules(),
                                                   &tessel::SpokenProductNames::sitedRules(),
                                                   &tessel::ForeignBrands::sitedRules()};
  return sets;
}

const std::vector<icu::UnicodeString>& allPieces() {
  static const std::vector<icu::UnicodeString> pieces = [] {
    std::vector<icu::UnicodeString> all;
    for (const auto* rules : ruleSets()) {
      for (const auto& rule : rules->rules) {
        for (auto& piece : tessel::SiteCheck::patternPieces(rule)) {
          if (std::find(all.begin(), all.end(), piece) == all.end()) {
            all.push_back(std::move(piece));
          }
        }
      }
    }
    return all;
  }();
  return pieces;
}

// Texts of up to eight pieces each, every piece chosen by two bytes.
std::vector<std::string> textsOfPieces(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t piecesPerText = 8;
  const auto& pieces = allPieces();
  std::vector<std::string> texts;
  icu::UnicodeString text;
  for (std::size_t at = 0; at + 1 < size; at += 2) {
    text.append(pieces[(std::size_t{data[at]} << 8 | data[at + 1]) % pieces.size()]);
    if (at / 2 % piecesPerText == piecesPerText - 1 || at + 3 >= size) {
      texts.push_back(tessel::toUtf8(text));
      text.remove();
    }
  }
  return texts;
}

void stopOn(const std::optional<tessel::SiteCheck::Miss>& miss, std::string_view ruleSet) {
  if (miss) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(ruleSet.size()), ruleSet.data(),
                 tessel::SiteCheck::describe(*miss).c_str());
    std::abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The sites are facts about a few characters around each place: a longer text adds only time.
  constexpr std::size_t mostBytes = 1024;
  if (size == 0 || size > mostBytes) {
    return 0;
  }
  const std::vector<std::string> texts =
      (data[0] & 1) == 0
          ? std::vector<std::string>{std::string(reinterpret_cast<const char*>(data + 1), size - 1)}
          : textsOfPieces(data + 1, size - 1);
  for (const auto& text : texts) {
    for (const SitedRules* rules : ruleSets()) {
      for (const auto& rule : rules->rules) {
        stopOn(tessel::SiteCheck::firstMiss(*rules, rule, text), rules->ruleSet);
      }
      stopOn(tessel::SiteCheck::firstMiss(*rules, text), rules->ruleSet);
    }
  }
  return 0;
}
