#include "TesselCore/tokenizer/MecabEngineInternal.h"

#include "TesselCore/tokenizer/JapaneseTokenizerInternal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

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

TEST(MecabEngineTest, ThreadsThatFirstNeedTheSameCostsTogetherGiveTheTokensOfOneParse) {
  // A model of its own, whose connection costs are copied as parses first need them: four threads
  // parse runs word by word at once, each class's words weighed for the first time.
  const std::unique_ptr<MecabEngine> engine = startMecab(systemConfiguration);
  ASSERT_NE(engine, nullptr);
  std::vector<std::string> texts;
  for (const std::string_view character : {"a", "ア", "7", "あ"}) {
    std::string text = "昨日は";
    for (int i = 0; i < 300; ++i) {
      text += character;
    }
    texts.push_back(text + "と言った。");
  }
  std::vector<std::optional<std::vector<Token>>> expected;
  for (const std::string& text : texts) {
    expected.push_back(tokenizeWith(*engine, text, true));
    ASSERT_TRUE(expected.back().has_value());
  }
  std::vector<std::optional<std::vector<Token>>> got(texts.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    threads.emplace_back([&, i] { got[i] = tokenizeWith(*engine, texts[i], false); });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(got[i], expected[i]) << texts[i].substr(0, 12);
  }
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

// A system dictionary of IPADIC's definitions and a few of its words (symbols, particles and
// fillers), whose character table adds `charDefLines` (later lines override earlier ones), in a
// folder of the test's own; its configuration is `name`-mecabrc.
fs::path systemDictionaryWith(const fs::path& folder, const std::string& indexer,
                              const std::string& name, std::string_view charDefLines) {
  const fs::path sources = folder / (name + "-sources");
  const fs::path compiled = folder / name;
  fs::create_directories(sources);
  fs::create_directories(compiled);
  for (const char* file :
       {"char.def", "unk.def", "matrix.def", "dicrc", "left-id.def", "right-id.def", "pos-id.def",
        "rewrite.def", "feature.def", "Symbol.csv", "Postp.csv", "Filler.csv"}) {
    fs::copy_file(fs::path(ipadicSources) / file, sources / file);
  }
  std::ofstream(sources / "char.def", std::ios::binary | std::ios::app) << charDefLines;
  const std::string command = indexer + " -d '" + sources.string() + "' -o '" + compiled.string() +
                              "' -f euc-jp -t utf-8 > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  fs::copy_file(sources / "dicrc", compiled / "dicrc");
  fs::path configuration = folder / (name + "-mecabrc");
  writeFile(configuration, "dicdir = " + compiled.string() + "\n");
  return configuration;
}

// A text that the white space of another dictionary splits: a run of letters after CRs, LFs and
// spaces, each first short, then over a window.
std::string textWithCarriageReturns() {
  std::string text = std::string(65, 'a') + "\r" + std::string(30, 'a') + "。";
  for (int i = 0; i < 100; ++i) {
    text += "\r\n" + std::string(10 + i % 60, 'a') + std::string(i % 3 + 1, '\r') + "の" +
            std::string(i % 7, ' ') + "\r" + std::string(70 - i % 60, 'b');
  }
  return text;
}

TEST_F(UserDictionary, TheWhiteSpaceIsTheSystemDictionarysOwn) {
  // Debian's mecab-naist-jdic counts CR as white space, as this dictionary does: MeCab skips it
  // before a word, so the 30 letters after it are one group word for neither.
  const std::unique_ptr<MecabEngine> withCr =
      startMecab(systemDictionaryWith(folder_, indexer_, "cr", "0x000D SPACE\n"));
  ASSERT_NE(withCr, nullptr);
  ASSERT_TRUE(withCr->spaceBytes().has_value());
  EXPECT_TRUE(withCr->spaceBytes()->holds('\r'));
  EXPECT_TRUE(withCr->wordByWordHolds());
  const std::unique_ptr<MecabEngine> system = startMecab(systemConfiguration);
  ASSERT_NE(system, nullptr);
  ASSERT_TRUE(system->spaceBytes().has_value());
  for (const char byte : {' ', '\t', '\n', '\v', '\r', '\0', 'a'}) {
    EXPECT_EQ(system->spaceBytes()->holds(byte),
              byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v')
        << int{byte};
  }

  // White space no set of bytes says: an ideographic space, or CR of a second class as well,
  // after which MeCab skips letters too. Long texts and groups are then parsed whole.
  const std::unique_ptr<MecabEngine> wide =
      startMecab(systemDictionaryWith(folder_, indexer_, "wide", "0x3000 SPACE\n"));
  const std::unique_ptr<MecabEngine> chained =
      startMecab(systemDictionaryWith(folder_, indexer_, "chained", "0x000D SPACE ALPHA\n"));
  ASSERT_NE(wide, nullptr);
  ASSERT_NE(chained, nullptr);
  EXPECT_FALSE(wide->spaceBytes().has_value());
  EXPECT_FALSE(chained->spaceBytes().has_value());
  EXPECT_FALSE(chained->wordByWordHolds());

  const std::string longText = textWithCarriageReturns();
  ASSERT_GT(longText.size(), std::size_t{8} * 1024);
  const struct {
    std::string_view name;
    const MecabEngine& engine;
  } models[] = {{"CR", *withCr}, {"ideographic space", *wide}, {"CR and letters", *chained}};
  for (const auto& model : models) {
    for (const std::string& text :
         {std::string(65, 'a') + "\r" + std::string(30, 'a'),
          std::string(65, 'a') + "\r\r \r" + std::string(40, 'a'),
          "東京\u3000" + std::string(70, 'a') + "\u3000" + std::string(25, 'a'), longText}) {
      const auto whole = tokenizeWith(model.engine, text, true);
      ASSERT_TRUE(whole.has_value()) << model.name;
      EXPECT_EQ(tokenizeWith(model.engine, text, false), whole)
          << model.name << ", " << text.size() << " bytes";
    }
  }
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
