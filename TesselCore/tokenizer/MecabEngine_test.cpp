#include "TesselCore/tokenizer/MecabEngineInternal.h"

#include "TesselCore/tokenizer/JapaneseTokenizerInternal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Boundaries below are those of MeCab 0.996 with IPADIC 2.7.0 (Debian's libmecab-dev and
// mecab-ipadic-utf8). The user dictionary is built with MeCab's own indexer (mecab-utils) from
// IPADIC's sources (mecab-ipadic).

namespace tessel::JapaneseTokenizer {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view indexers[] = {"/usr/lib/x86_64-linux-gnu/mecab/mecab-dict-index",
                                         "/usr/lib/mecab/mecab-dict-index"};
constexpr std::string_view ipadicSources = "/usr/share/mecab/dic/ipadic";
constexpr std::string_view systemDictionary = "/var/lib/mecab/dic/debian";

// A word of 41 ア, 123 bytes: longer than any word of IPADIC (78 bytes).
std::string longWord() {
  std::string word;
  for (int i = 0; i < 41; ++i) {
    word += "ア";
  }
  return word;
}

// 東京の, a run of 300 ア that holds the word, です: one parse takes the word where it is cheapest.
std::string textWithTheLongWord() {
  std::string text = "東京の";
  for (int i = 0; i < 300; ++i) {
    text += "ア";
  }
  return text + "です";
}

bool holdsTheLongWord(const std::vector<Token>& tokens) {
  const std::string word = longWord();
  return std::any_of(tokens.begin(), tokens.end(),
                     [&](const Token& token) { return token.surface == word; });
}

void writeFile(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A folder of the test's own, with a user dictionary of the long word (user.dic), a mecabrc that
// adds it to the system dictionary (user-mecabrc), and a home whose .mecabrc does the same.
class UserDictionary : public ::testing::Test {
protected:
  void SetUp() override {
    const auto indexer = std::find_if(std::begin(indexers), std::end(indexers),
                                      [](std::string_view path) { return fs::exists(path); });
    if (indexer == std::end(indexers) || !fs::exists(fs::path(ipadicSources) / "matrix.def")) {
      GTEST_SKIP() << "MeCab's indexer or IPADIC's sources are not installed (mecab-utils, "
                      "mecab-ipadic: scripts/install-deps)";
    }
    folder_ = fs::path(::testing::TempDir()) /
              ("tessel-mecab-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));
    indexer_ = *indexer;
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "home");
    const std::string rc = configurationWith("user", longWord());
    writeFile(folder_ / "home" / ".mecabrc", rc);
  }

  // Builds `name`.dic of one cheap noun, `word`, and `name`-mecabrc that adds it to the system
  // dictionary; returns the configuration's text.
  std::string configurationWith(const std::string& name, const std::string& word) {
    const fs::path csv = folder_ / (name + ".csv");
    const fs::path dictionary = folder_ / (name + ".dic");
    writeFile(csv,
              word + ",1285,1285,-5000,名詞,一般,*,*,*,*," + word + "," + word + "," + word + "\n");
    const std::string command = indexer_ + " -d " + std::string(ipadicSources) + " -u '" +
                                dictionary.string() + "' -f utf-8 -t utf-8 '" + csv.string() +
                                "' > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string rc =
        "dicdir = " + std::string(systemDictionary) + "\nuserdic = " + dictionary.string() + "\n";
    writeFile(folder_ / (name + "-mecabrc"), rc);
    return rc;
  }

  void TearDown() override {
    if (!folder_.empty()) {
      fs::remove_all(folder_);
    }
  }

  fs::path folder_;
  std::string indexer_;
};

TEST(MecabEngineTest, StartsFromItsConfigurationAloneAndChecksItsDictionaries) {
  const std::unique_ptr<MecabEngine> system = startMecab(systemConfiguration);
  ASSERT_NE(system, nullptr);
  EXPECT_TRUE(system->wordByWordHolds());
  const MeCab::DictionaryInfo* info = system->model->dictionary_info();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->next, nullptr);
  EXPECT_EQ(longestWordBytes(info->filename), std::optional<std::size_t>(78));

  // mecab-ipadic, which mecab-ipadic-utf8 depends on, is the same dictionary in EUC-JP.
  const fs::path folder =
      fs::path(::testing::TempDir()) / ("tessel-mecab-start-" + std::to_string(getpid()));
  fs::create_directories(folder);
  writeFile(folder / "mecabrc", "dicdir = /var/lib/mecab/dic/ipadic\n");
  EXPECT_EQ(startMecab(folder / "mecabrc"), nullptr);
  EXPECT_EQ(startMecab(folder / "missing"), nullptr);

  // What is not a dictionary of MeCab 0.996 has no longest word.
  writeFile(folder / "short.dic", "not a dictionary");
  writeFile(folder / "zeros.dic", std::string(4096, '\0'));
  EXPECT_EQ(longestWordBytes(folder / "short.dic"), std::nullopt);
  EXPECT_EQ(longestWordBytes(folder / "zeros.dic"), std::nullopt);
  EXPECT_EQ(longestWordBytes(folder / "missing.dic"), std::nullopt);
  fs::remove_all(folder);
}

TEST_F(UserDictionary, LookUpsInALongRunReachAWordLongerThanAnyOfIpadic) {
  EXPECT_EQ(longestWordBytes(folder_ / "user.dic"), std::optional<std::size_t>(longWord().size()));

  // Named in the configuration the model starts from, the dictionary changes the tokens.
  const std::unique_ptr<MecabEngine> withWord = startMecab(folder_ / "user-mecabrc");
  ASSERT_NE(withWord, nullptr);
  ASSERT_TRUE(withWord->wordByWordHolds());
  const std::string text = textWithTheLongWord();
  const auto whole = tokenizeWith(*withWord, text, true);
  ASSERT_TRUE(whole.has_value());
  EXPECT_TRUE(holdsTheLongWord(*whole));
  // The run is parsed word by word; each look-up in it reads as far as the long word reaches.
  EXPECT_EQ(tokenizeWith(*withWord, text, false), whole);
}

TEST_F(UserDictionary, ALookUpReachesAsFarAsTheLongestWordThatBeginsWithItsFirstByte) {
  // 60 bytes: longer than IPADIC's words of ASCII letters and than a look-up reads along a group.
  const std::string word(60, 'q');
  configurationWith("letters", word);
  const std::unique_ptr<MecabEngine> withWord = startMecab(folder_ / "letters-mecabrc");
  ASSERT_NE(withWord, nullptr);
  ASSERT_TRUE(withWord->wordByWordHolds());
  ASSERT_TRUE(withWord->longestWords().has_value());
  EXPECT_EQ((*withWord->longestWords())['q'], word.size());
  EXPECT_LT((*withWord->longestWords())['r'], word.size());

  // One parse takes the word five times.
  const std::string text(word.size() * 5, 'q');
  const auto whole = tokenizeWith(*withWord, text, true);
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(std::count_if(whole->begin(), whole->end(),
                          [&](const Token& token) { return token.surface == word; }),
            5);
  EXPECT_EQ(tokenizeWith(*withWord, text, false), whole);
}

// A word of 12 sentences, 324 bytes: longer than the margin a window keeps after its cut.
std::string phraseWord() {
  std::string word;
  for (int i = 0; i < 12; ++i) {
    word += "富士山の雪は白い。";
  }
  return word;
}

TEST_F(UserDictionary, AWordLongerThanTheWindowsMarginMakesLongTextsParseWhole) {
  const std::string word = phraseWord();
  configurationWith("phrase", word);
  const std::unique_ptr<MecabEngine> withWord = startMecab(folder_ / "phrase-mecabrc");
  ASSERT_NE(withWord, nullptr);
  EXPECT_EQ(withWord->longestWord(), std::optional<std::size_t>(word.size()));

  // The word begins at 3,780 bytes, before the first window's margin, and ends past the window
  // (4 KiB): in windows, the first is cut inside it.
  std::string text;
  for (int i = 0; i < 180; ++i) {
    text += "私は学生です。";
  }
  text += word;
  for (int i = 0; i < 20; ++i) {
    text += "私は学生です。";
  }
  const auto whole = tokenizeWith(*withWord, text, true);
  ASSERT_TRUE(whole.has_value());
  EXPECT_TRUE(std::any_of(whole->begin(), whole->end(),
                          [&](const Token& token) { return token.surface == word; }));
  EXPECT_EQ(tokenizeWith(*withWord, text, false), whole);
}

// The process's model is built once per process, on first use: the case runs in a child of its
// own, where MECABRC and HOME name configurations that add the dictionary before any use. The
// child removes its own copy of the fixture's folder, as it ends without tearing down.
void expectTheProcessModelIgnores(const fs::path& folder, const std::vector<Token>& expected) {
  setenv("MECABRC", (folder / "user-mecabrc").c_str(), 1);
  setenv("HOME", (folder / "home").c_str(), 1);
  // Without a configuration named, MeCab reads them: the user dictionary is loaded.
  const std::unique_ptr<MeCab::Model> plain(MeCab::createModel(""));
  const bool plainReadsThem =
      plain && plain->dictionary_info() != nullptr && plain->dictionary_info()->next != nullptr;
  const auto tokens = tokenize(textWithTheLongWord());
  fs::remove_all(folder);
  std::exit(plainReadsThem && tokens == expected ? 0 : 1);
}

TEST_F(UserDictionary, NeitherMecabrcNorTheHomeConfigurationReachesTheTokens) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::unique_ptr<MecabEngine> system = startMecab(systemConfiguration);
  ASSERT_NE(system, nullptr);
  const auto expected = tokenizeWith(*system, textWithTheLongWord(), true);
  ASSERT_TRUE(expected.has_value());
  ASSERT_FALSE(holdsTheLongWord(*expected));
  EXPECT_EXIT(expectTheProcessModelIgnores(folder_, *expected), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace tessel::JapaneseTokenizer
