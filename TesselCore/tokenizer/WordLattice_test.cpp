#include "TesselCore/tokenizer/WordLatticeInternal.h"

#include "TesselCore/tokenizer/MecabEngineInternal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// The costs below are those of MeCab 0.996 with IPADIC 2.7.0 (Debian's mecab-ipadic-utf8): one
// parse of a run of `a` fails on MeCab's bound from 159,570 letters on.

namespace tessel::JapaneseTokenizer {
namespace {

struct PathWord {
  std::uint32_t start = 0;
  std::uint32_t length = 0;
  const char* feature = nullptr;

  bool operator==(const PathWord&) const = default;
};

// The best path of a parse, absent where it failed.
std::optional<std::vector<PathWord>> pathOf(bool parsed, const WordLattice& lattice) {
  if (!parsed) {
    return std::nullopt;
  }
  std::vector<PathWord> path;
  for (const LatticeWord& word : lattice.bestPath()) {
    path.push_back({word.start, word.length, word.feature});
  }
  return path;
}

TEST(WordLattice, TheBeginningOfAFailedTextParsesAsItWouldAfresh) {
  const MecabEngine* const mecab = processMecab();
  ASSERT_NE(mecab, nullptr);
  const LookUpTables* const tables = mecab->lookUpTables();
  ASSERT_NE(tables, nullptr);

  const std::string letters(180'000, 'a');
  const std::string spaced = std::string(90'000, 'a') + std::string(2'000, ' ') + letters;
  // Each text in turn is the beginning of the one before: those that fail leave their parse to
  // the next.
  const struct {
    const std::string* text;
    std::vector<std::size_t> beginnings;
  } cases[] = {
      // Past the failure by far (it fails without a look-up), just past it (the parse goes on
      // from shortly before it and fails again), well before it, and from a text that parsed.
      {&letters, {175'000, 159'700, 90'000, 60'000}},
      // Ending inside white space: the look-ups before the space read past it.
      {&spaced, {91'000, 50'000}},
  };
  WordLattice lattice(*mecab->model, *mecab->tagger);
  WordLattice fresh(*mecab->model, *mecab->tagger);
  for (const auto& c : cases) {
    ASSERT_FALSE(lattice.parse(*c.text, tables));
    for (const std::size_t bytes : c.beginnings) {
      SCOPED_TRACE(bytes);
      const std::string_view beginning = std::string_view(*c.text).substr(0, bytes);
      const auto again = pathOf(lattice.parseBeginningOfFailed(beginning, *tables), lattice);
      const auto afresh = pathOf(fresh.parse(beginning, tables), fresh);
      EXPECT_EQ(again.has_value(), afresh.has_value());
      EXPECT_TRUE(again == afresh);
    }
  }
  EXPECT_TRUE(pathOf(lattice.parse("", tables), lattice).has_value());
}

} // namespace
} // namespace tessel::JapaneseTokenizer
