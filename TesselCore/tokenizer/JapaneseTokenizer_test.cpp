#include "TesselCore/tokenizer/JapaneseTokenizer.h"

#include "TesselCore/base/Base64.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/Utf16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Boundaries and readings below are those of MeCab 0.996 with IPADIC 2.7.0 (Debian's
// libmecab-dev and mecab-ipadic-utf8).

namespace tessel::JapaneseTokenizer {
namespace {

class JapaneseTokenizerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(available()) << "MeCab did not start: install libmecab-dev and mecab-ipadic-utf8 "
                                "(scripts/install-deps) and check that /etc/mecabrc selects the "
                                "UTF-8 IPADIC dictionary";
  }

  static std::vector<Token> tokensOf(std::string_view text) {
    auto tokens = tokenize(text);
    EXPECT_TRUE(tokens.has_value()) << text;
    return tokens.value_or(std::vector<Token>{});
  }
};

struct SurfaceReading {
  std::string surface;
  std::string reading;

  bool operator==(const SurfaceReading&) const = default;
  friend void PrintTo(const SurfaceReading& s, std::ostream* out) {
    *out << s.surface << "/" << s.reading;
  }
};

std::vector<SurfaceReading> surfacesAndReadings(const std::vector<Token>& tokens) {
  std::vector<SurfaceReading> out;
  out.reserve(tokens.size());
  for (const Token& token : tokens) {
    out.push_back({token.surface, token.reading});
  }
  return out;
}

TEST_F(JapaneseTokenizerTest, ReadingsFollowTheKanaAndDictionaryRule) {
  struct Case {
    std::string_view text;
    std::vector<SurfaceReading> tokens;
  };
  const Case cases[] = {
      // The reading field (読み), never the pronunciation (発音: トーキョー, ワ); a kana surface
      // reads as itself.
      {"東京は", {{"東京", "とうきょう"}, {"は", "は"}}},
      // Katakana surfaces read as themselves in hiragana: not the dictionary's バイオリン,
      // and ー and ヷ..ヺ stay.
      {"ヴァイオリン", {{"ヴァイオリン", "ゔぁいおりん"}}},
      {"ラーメン", {{"ラーメン", "らーめん"}}},
      // Full-width letters and digits are above U+3400: the dictionary reads them.
      {"ＡＢＣ", {{"ＡＢＣ", "えいびーしー"}}},
      // Latin letters, ASCII digits, the ideographic space: no reading.
      {"iPhone 15", {{"iPhone", ""}, {"15", ""}}},
      {"　", {{"　", ""}}},
      // Words the dictionary does not know carry no reading: an emoji, a rare kanji.
      {"😀", {{"😀", ""}}},
      // Unknown hiragana words are split; each piece still reads as itself.
      {"ぺなーど", {{"ぺ", "ぺ"}, {"なー", "なー"}, {"ど", "ど"}}},
      {"やまなしけん", {{"やま", "やま"}, {"なし", "なし"}, {"けん", "けん"}}},
      // A known wrong reading of the dictionary, kept as it is.
      {"函館山", {{"函館山", "はこだてさん"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(surfacesAndReadings(tokensOf(c.text)), c.tokens) << c.text;
  }
}

TEST_F(JapaneseTokenizerTest, GivesPartOfSpeech) {
  const auto tokens = tokensOf("山田さんは東京へ");
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(tokens[0].surface, "山田");
  EXPECT_EQ(tokens[0].partOfSpeech, (PartOfSpeech{"名詞", "固有名詞", "人名", "姓"}));
  EXPECT_EQ(tokens[3].surface, "東京");
  EXPECT_EQ(tokens[3].partOfSpeech, (PartOfSpeech{"名詞", "固有名詞", "地域", "一般"}));
  EXPECT_EQ(tokens[4].partOfSpeech, (PartOfSpeech{"助詞", "格助詞", "一般", "*"}));
}

TEST_F(JapaneseTokenizerTest, RangesPointIntoTheTextAcrossSpacesEmojiAndCombiningMarks) {
  // MeCab skips the spaces and puts the combining mark of a decomposed が with the kana after
  // it: iPhone / 15 / で / 😀 / か / ゙き.
  const std::string text = "iPhone 15で 😀 か\u3099き";
  const auto tokens = tokensOf(text);
  struct Expected {
    std::string_view surface;
    TextRange bytes;
    TextRange utf16;
  };
  const Expected expected[] = {
      {"iPhone", {0, 6}, {0, 6}}, {"15", {7, 2}, {7, 2}},   {"で", {9, 3}, {9, 1}},
      {"😀", {13, 4}, {11, 2}},    {"か", {18, 3}, {14, 1}}, {"\u3099き", {21, 6}, {15, 2}},
  };
  ASSERT_EQ(tokens.size(), std::size(expected));
  const std::u16string units = toUtf16(text);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    EXPECT_EQ(tokens[i].surface, expected[i].surface) << i;
    EXPECT_EQ(tokens[i].bytes, expected[i].bytes) << i;
    EXPECT_EQ(tokens[i].utf16, expected[i].utf16) << i;
    EXPECT_EQ(text.substr(tokens[i].bytes.location, tokens[i].bytes.length), tokens[i].surface);
    EXPECT_EQ(fromUtf16(units.substr(tokens[i].utf16.location, tokens[i].utf16.length)),
              tokens[i].surface);
  }
  // The combining mark is not kana, and nothing in the token is U+3400 or above.
  EXPECT_EQ(tokens[5].reading, "");
}

TEST_F(JapaneseTokenizerTest, IllFormedBytesReadAsReplacementWithRangesInTheGivenText) {
  // 0xFF is one bad sequence; E3 81 is a truncated three-byte sequence (one U+FFFD, as toUtf16
  // reads it).
  const std::string text = "x\xffy\xe3\x81東京";
  const auto tokens = tokensOf(text);
  ASSERT_FALSE(tokens.empty());
  const Token& last = tokens.back();
  EXPECT_EQ(last.surface, "東京");
  EXPECT_EQ(last.reading, "とうきょう");
  EXPECT_EQ(last.bytes, (TextRange{5, 6}));
  EXPECT_EQ(last.utf16, (TextRange{4, 2}));
  EXPECT_EQ(toUtf16(text).substr(last.utf16.location, last.utf16.length), u"東京");
  std::size_t covered = 0;
  for (const Token& token : tokens) {
    EXPECT_LE(token.bytes.location + token.bytes.length, text.size());
    EXPECT_EQ(token.surface.find('\xff'), std::string::npos);
    covered += token.utf16.length;
  }
  EXPECT_EQ(covered, utf16Length(text)); // no spaces: every unit belongs to a token
}

TEST_F(JapaneseTokenizerTest, EmptyAndBlankTexts) {
  EXPECT_EQ(tokenize(""), std::vector<Token>{});
  EXPECT_EQ(tokenize(" \t\n"), std::vector<Token>{});
}

TEST_F(JapaneseTokenizerTest, NeverReadsPastTheEndOfTheText) {
  // MeCab looks one byte past a text that ends in white space; here that byte lies outside the
  // allocation, where AddressSanitizer sees it.
  struct Case {
    std::string_view text;
    std::size_t tokens;
  };
  for (const Case c : {Case{" ", 0}, Case{"東京 ", 1}, Case{"a\t", 1}}) {
    const auto exact = std::make_unique<char[]>(c.text.size());
    std::memcpy(exact.get(), c.text.data(), c.text.size());
    const auto tokens = tokenize(std::string_view(exact.get(), c.text.size()));
    ASSERT_TRUE(tokens.has_value()) << c.text;
    EXPECT_EQ(tokens->size(), c.tokens) << c.text;
  }
}

TEST_F(JapaneseTokenizerTest, LongTextsAndThreadsGiveTheSameTokens) {
  // Over 64 KiB takes a lattice of its own; the threads share the model and the tagger.
  std::string sentence = "昨日は函館山に登りました。";
  std::string longText;
  while (longText.size() <= std::size_t{70} * 1024) {
    longText += sentence;
  }
  const auto one = tokensOf(sentence);
  const auto many = tokensOf(longText);
  ASSERT_EQ(many.size() % one.size(), 0u);
  EXPECT_EQ(many.back().bytes.location + many.back().bytes.length, longText.size());
  EXPECT_EQ(many.back().surface, one.back().surface);

  std::vector<std::vector<Token>> results(4);
  std::vector<std::thread> threads;
  threads.reserve(results.size());
  for (auto& result : results) {
    threads.emplace_back([&result, &sentence] {
      for (int i = 0; i < 50; ++i) {
        result = tokenize(sentence).value_or(std::vector<Token>{});
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  for (const auto& result : results) {
    EXPECT_EQ(result, one);
  }
}

// The text made of the parts, repeated in turn until it holds at least `bytes` bytes.
std::string atLeast(std::size_t bytes, std::initializer_list<std::string_view> parts) {
  std::string text;
  while (text.size() < bytes) {
    for (const std::string_view part : parts) {
      text += part;
    }
  }
  return text;
}

// The index of the first token where the two lists differ, or the shorter length.
std::size_t firstDifference(const std::vector<Token>& a, const std::vector<Token>& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) {
    ++i;
  }
  return i;
}

TEST_F(JapaneseTokenizerTest, LongTextsInPiecesGiveTheTokensOfOneParse) {
  // Each text spans several 4 KiB windows; every cut must keep surfaces, readings, parts of
  // speech and ranges as one parse of the whole text gives them.
  constexpr std::size_t length = 10000;
  const std::string cases[] = {
      // Sentences without line breaks.
      atLeast(length, {"昨日は函館山に登って夜景を撮りました。", "山田さんは東京へ行きます。",
                       "彼女の話によると、会議は来週の火曜日に延期されたそうだ。"}),
      // Mixed scripts with spaces: Latin words, digits, full-width letters, emoji.
      atLeast(length, {"iPhone 15で写真を撮った。", "GNU 一般公衆利用許諾契約書を読む。",
                       "ＡＢＣ社の株価は 3,000 円です😀 ", "Debian のディスクではない。"}),
      // Line breaks and blank lines between sentences and list items.
      atLeast(length, {"設定を保存しました。\n", "エラー: ファイルが見つかりません\n\n",
                       "・りんご\n・みかん\n", "true か false を試してください。\n"}),
      // Long kana: hiragana prose and katakana loanwords, runs below the cut length.
      atLeast(length, {"きょうはとてもいいてんきだったのでみんなでこうえんまであるいていきました",
                       "。", "スラックでメッセージをおくったらすぐにへんじがきた。",
                       "ヴァイオリンとピアノのコンサート"}),
      // Numbers, dates and times.
      atLeast(length, {"2024年12月16日 12:30 に 1,234 円を払った。", "第3章の42ページ、",
                       "一二三四五六七八九十。", "電話は 03-1234-5678 です。\n"}),
      // Tabs, several spaces and an ideographic space between words.
      atLeast(length, {"名前\t読み\t品詞\n", "東京   大阪\t京都", "　北海道　"}),
  };
  for (const std::string& text : cases) {
    const auto pieces = tokensOf(text);
    const auto whole = tokenizeInOnePiece(text).value_or(std::vector<Token>{});
    ASSERT_FALSE(whole.empty());
    const std::size_t at = firstDifference(pieces, whole);
    EXPECT_EQ(at, whole.size()) << "first difference at byte "
                                << (at < whole.size() ? whole[at].bytes.location : 0) << " of "
                                << text.substr(0, 60);
    EXPECT_EQ(pieces.size(), whole.size()) << text.substr(0, 60);
  }
}

// A PNG of `size` bytes: its signature, a header chunk and made-up image data.
Bytes pngBytes(std::size_t size) {
  static constexpr char head[] =
      "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x14\0\0\0\x14\x08\x06\0\0\0\x8d\x89\x1d\x0d"
      "\0\0\0\tpHYs\0\0\x0b\x13\0\0\x0b\x13\x01";
  Bytes bytes(std::begin(head), std::end(head) - 1);
  std::uint32_t state = 0x2545F491;
  while (bytes.size() < size) {
    state = state * 1664525 + 1013904223;
    bytes.push_back(static_cast<std::uint8_t>(state >> 24));
  }
  return bytes;
}

// Japanese prose of about `bytes` bytes, sentences with and without line breaks.
std::string prose(std::size_t bytes) {
  std::string text;
  const std::string_view sentences[] = {
      "昨日は函館山に登って夜景を撮りました。", "詳しくは README を見てください。\n",
      "山田さんは東京へ行きます。", "ビルドの状態は次のバッジで分かります。\n"};
  for (std::size_t i = 0; text.size() < bytes; ++i) {
    text += sentences[i % std::size(sentences)];
  }
  return text;
}

TEST_F(JapaneseTokenizerTest, LongStretchesWithoutSpaceMixingClassesGiveTheTokensOfOneParse) {
  // Letters, digits and symbols are classes of their own: a stretch mixing them has no run of
  // one class long enough to be cut, and the windows keep the tokens of one parse.
  const std::string badge = "[![coverage](data:image/png;base64," + base64Encode(pngBytes(597)) +
                            ")](https://ci.example.com/tessel/coverage?branch=main&job=42)";
  std::string hexDigest;
  for (const std::uint8_t byte : pngBytes(400)) {
    static constexpr std::string_view digits = "0123456789abcdef";
    hexDigest += digits[byte >> 4];
    hexDigest += digits[byte & 0xF];
  }
  std::string kanji;
  while (kanji.size() < 1800) {
    kanji += "東京大阪京都名古屋横浜神戸札幌福岡仙台広島";
  }
  struct Case {
    std::string_view name;
    std::string stretch;
  };
  const Case cases[] = {
      {"a badge with a base64 image", badge},
      {"a hexadecimal digest", "sha256:" + hexDigest},
      {"a long address with a query",
       "https://example.com/" + atLeast(900, {"path/to/2024-12/file_name.txt?page=12&q=abc#x/"})},
      {"full-width letters and digits", atLeast(1200, {"ＡＢＣ１２３ＤＥＦ４５６"})},
      {"kanji without kana", kanji},
  };
  for (const Case& c : cases) {
    const std::string text = prose(2000) + c.stretch + prose(5000 - 2000 - c.stretch.size());
    const auto pieces = tokensOf(text);
    const auto whole = tokenizeInOnePiece(text).value_or(std::vector<Token>{});
    ASSERT_FALSE(whole.empty()) << c.name;
    const std::size_t at = firstDifference(pieces, whole);
    EXPECT_EQ(at, whole.size()) << c.name << ": first difference at "
                                << (at < whole.size() ? whole[at].surface : "the end") << ", byte "
                                << (at < whole.size() ? whole[at].bytes.location : 0);
    EXPECT_EQ(pieces.size(), whole.size()) << c.name;
  }
}

void expectOneParse(std::string_view text, std::string_view name) {
  const auto pieces = tokenize(text).value_or(std::vector<Token>{});
  const auto whole = tokenizeInOnePiece(text).value_or(std::vector<Token>{});
  ASSERT_FALSE(whole.empty()) << name;
  const std::size_t at = firstDifference(pieces, whole);
  EXPECT_EQ(at, whole.size()) << name << ": first difference at "
                              << (at < whole.size() ? whole[at].surface : "") << ", byte "
                              << (at < whole.size() ? whole[at].bytes.location : 0);
  EXPECT_EQ(pieces.size(), whole.size()) << name;
}

TEST_F(JapaneseTokenizerTest, WhiteSpaceAsLongAsMecabsLookUpGivesTheTokensOfOneParse) {
  // MeCab's look-up reads 65,535 bytes from its place, white space included. Where the white
  // space after a word reaches as far, it makes a word of the character there and files it back
  // at its place (its length from there counts in 16 bits): one parse then ends there. Where it
  // stops short, the look-up reads only the start of the word after it: 15 of 30 letters.
  const std::string a65(65, 'a');
  const std::string prose = "東京へ行きます。";
  std::string longProse;
  while (longProse.size() < std::size_t{200} * 1000) {
    longProse += "昨日は函館山に登って、夜景を撮りました。";
  }
  const struct {
    std::string_view name;
    std::string text;
  } cases[] = {
      {"a×65, 65,535 spaces, b", a65 + std::string(65535, ' ') + "b"},
      {"a×65, 65,520 spaces, a×30", a65 + std::string(65520, ' ') + std::string(30, 'a')},
      {"a×65, 65,534 spaces, Pro", a65 + std::string(65534, ' ') + "Pro"},
      {"a×65, 70,000 spaces, prose", a65 + std::string(70000, ' ') + prose},
      {"prose, 65,535 tabs, a×30", prose + std::string(65535, '\t') + std::string(30, 'a')},
      {"prose, 65,500 line breaks, prose", prose + std::string(65500, '\n') + prose},
      {"prose, 80,000 spaces, prose over windows",
       prose + std::string(80000, ' ') + prose + std::string(5000, 'x') + prose},
      // Past the longest window: the text after the white space is not in one parse's tokens.
      {"prose, 80,000 spaces, 200 KB of prose", prose + std::string(80000, ' ') + longProse},
  };
  for (const auto& c : cases) {
    expectOneParse(c.text, c.name);
  }
}

TEST_F(JapaneseTokenizerTest, LongRunsOfOneClassCoverTheTextAsOneParseDoes) {
  // MeCab looks for the end of such a run from each of its characters, so the run is parsed word
  // by word; its tokens cover the text with its ranges, and they are those of one parse.
  constexpr std::size_t runLength = 1100;
  const std::string_view characters[] = {"a",        std::string_view("\0", 1),
                                         "\x01",     "7",
                                         "ア",       "ｱ",
                                         "。",       "あ",
                                         "ワロタ",   "ab7",
                                         "一〇！〇", "一京"};
  for (const std::string_view character : characters) {
    std::string text;
    while (text.size() < runLength * character.size()) {
      text += character;
    }
    const auto tokens = tokensOf(text);
    const std::u16string units = toUtf16(text);
    std::size_t nextByte = 0;
    for (const Token& token : tokens) {
      ASSERT_EQ(token.bytes.location, nextByte) << character;
      EXPECT_EQ(text.substr(token.bytes.location, token.bytes.length), token.surface);
      EXPECT_EQ(fromUtf16(units.substr(token.utf16.location, token.utf16.length)), token.surface);
      nextByte += token.bytes.length;
    }
    EXPECT_EQ(nextByte, text.size()) << character;
    expectOneParse(text, character);
  }
}

TEST_F(JapaneseTokenizerTest, ARunPastMecabsBoundIsCutWhereItMustBeAndCoversTheText) {
  // One parse of a run of `a` fails from 159,570 letters on (WordLattice_test.cpp): the window
  // that holds it is tried again shorter and the run cut where the words may differ. The letters
  // stay letters (a cut in the wrong place makes words of 25), and the prose after it is read.
  constexpr std::size_t letters = 200'000;
  const std::string text = std::string(letters, 'a') + "。東京へ行った。";
  const auto tokens = tokensOf(text);
  ASSERT_FALSE(tokens.empty());
  std::size_t nextByte = 0;
  std::size_t letterTokens = 0;
  for (const Token& token : tokens) {
    ASSERT_EQ(token.bytes.location, nextByte);
    ASSERT_EQ(text.substr(token.bytes.location, token.bytes.length), token.surface);
    nextByte += token.bytes.length;
    if (nextByte <= letters) {
      ASSERT_LE(token.surface.size(), 25U) << token.bytes.location;
      ++letterTokens;
    }
  }
  EXPECT_EQ(nextByte, text.size());
  EXPECT_GE(letterTokens, letters - 100);
  std::vector<std::string> tail;
  for (auto token = tokens.end() - 5; token != tokens.end(); ++token) {
    tail.push_back(token->surface);
  }
  EXPECT_EQ(tail, (std::vector<std::string>{"東京", "へ", "行っ", "た", "。"}));
}

TEST_F(JapaneseTokenizerTest, LongTextsWithoutACutThatKeepsTheTokensGiveTheTokensOfOneParse) {
  // Over 4 KiB, where no place in a window keeps the tokens: a window cut at its last word end
  // gave 名詞,固有名詞 for an `a` near the cut where one parse gives 名詞,一般, and パ for パヤ.
  std::uint32_t state = 0x2545F491;
  const auto next = [&](std::uint32_t below) {
    state = state * 1664525 + 1013904223;
    return (state >> 8) % below;
  };
  const auto drawn = [&](std::size_t count, const std::function<std::string()>& character) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      text += character();
    }
    return text;
  };
  const auto letter = [&] { return fromScalar(U'a' + next(26)); };
  const auto word = [&] { return drawn(1 + next(9), letter) + " "; };
  const struct {
    std::string_view name;
    std::string text;
  } cases[] = {
      {"a ×4,097", std::string(4097, 'a')},
      {"ÀĀｹ ×700", drawn(700, [] { return std::string("ÀĀｹ"); })},
      {"random katakana ×1,366", drawn(1366, [&] { return fromScalar(U'ァ' + next(90)); })},
      // Each word may be one of several nouns: no place keeps the tokens in 4 or 8 KiB.
      {"Latin words and spaces, 20 KB", drawn(3600, word)},
      {"groups of 129 letters and a space", drawn(70, [&] { return drawn(129, letter) + " "; })},
      {"a run of 12,000 `a` between sentences",
       prose(3000) + std::string(12000, 'a') + prose(3000)},
      {"random digits ×9,000", drawn(9000, [&] { return fromScalar(U'0' + next(10)); })},
  };
  for (const auto& c : cases) {
    expectOneParse(c.text, c.name);
  }
}

TEST_F(JapaneseTokenizerTest, TextsWithLongRunsGiveTheTokensOfOneParse) {
  // 「から」 and 255 あ make a run of 257 hiragana: when a run was parsed in pieces of 256
  // characters, the last あ went to MeCab with 「Pro」 alone, which then read as a noun rather
  // than an interjection.
  std::string runBeforePro = "から";
  for (int i = 0; i < 255; ++i) {
    runBeforePro += "あ";
  }
  runBeforePro += "Pro";
  const auto pieces = tokensOf(runBeforePro);
  ASSERT_FALSE(pieces.empty());
  EXPECT_EQ(pieces.back().surface, "Pro");
  EXPECT_EQ(pieces.back().partOfSpeech.category, "感動詞");
  expectOneParse(runBeforePro, "から + あ×255 + Pro");

  // Runs of 257 to 556 characters of each class between pieces of prose, some joined to the run
  // by a word of its class: random letters, one character repeated, a short word repeated.
  std::uint32_t state = 0x9E3779B9;
  const auto next = [&](std::uint32_t below) {
    state = state * 1664525 + 1013904223;
    return (state >> 8) % below;
  };
  const struct {
    std::string_view name;
    std::function<std::string()> character;
  } kinds[] = {
      {"hiragana", [&] { return fromScalar(U'ぁ' + next(U'ん' - U'ぁ' + 1)); }},
      {"katakana", [&] { return fromScalar(U'ァ' + next(U'ン' - U'ァ' + 1)); }},
      {"Latin letters", [&] { return fromScalar((next(2) == 0 ? U'a' : U'A') + next(26)); }},
      {"あ repeated", [] { return std::string("あ"); }},
      {"ア repeated", [] { return std::string("ア"); }},
      {"w repeated", [] { return std::string("w"); }},
      {"ー repeated", [] { return std::string("ー"); }},
  };
  const std::string_view before[] = {"昨日は函館山に登ってから", "詳しくは README を見て。",
                                     "山田さんは"};
  const std::string_view after[] = {"Proマックスです。", "、東京へ行きます。",
                                    " iPhone 15で撮った。"};
  std::size_t context = 0;
  for (const auto& kind : kinds) {
    for (const std::size_t length : {257, 300, 371, 450, 556}) {
      std::string run;
      for (std::size_t i = 0; i < length; ++i) {
        run += kind.character();
      }
      for (std::size_t i = 0; i < std::size(before); ++i, ++context) {
        const std::string text = std::string(before[context % std::size(before)]) + run +
                                 std::string(after[(context / 2) % std::size(after)]);
        expectOneParse(text, std::string(kind.name) + " ×" + std::to_string(length) + " in " +
                                 text.substr(0, 12) + "…");
      }
    }
  }
  // A character or two repeated: MeCab pairs its words off from one end or the other as both ends
  // of the run decide, so a piece that began or ended inside changed the neighbour of these.
  const struct {
    std::string_view before;
    std::string_view character;
    std::size_t count;
    std::string_view after;
  } repeated[] = {
      {"東京Max１５", "か", 459, "a"},
      {"きれいを", "お", 464, "Z"},
      {"ん", "ワ", 492, "okー「\n"},
      // The text's parse reaches the run's offsets from its start with か, two characters at a
      // time: only the offsets it reaches are looked up.
      {"か", "こざ", 200, "a"},
      // Groups of several classes, which MeCab chains a character at a time: 一 and 〇 share
      // KANJINUMERIC, 〇 and ！ SYMBOL; kanji numerals run on into kanji.
      {"東京", "一〇！〇", 100, "です"},
      {"山田さんは", "一京", 150, "円"},
      {"それから", "〇〇七", 130, "aa"},
  };
  for (const auto& r : repeated) {
    std::string text(r.before);
    for (std::size_t i = 0; i < r.count; ++i) {
      text += r.character;
    }
    text += r.after;
    expectOneParse(text, std::string(r.character) + " ×" + std::to_string(r.count));
  }
  // A word repeated, and runs that repeat only in part.
  std::string warota;
  std::string mixed = "ほげ";
  for (int i = 0; i < 120; ++i) {
    warota += "ワロタ";
    mixed += i < 40 ? fromScalar(U'ぁ' + next(80)) : std::string("ほげ");
  }
  expectOneParse("草" + warota + "。", "ワロタ×120");
  expectOneParse("それから" + mixed + "Pro", "random then ほげ");
}

TEST(JapaneseTokenizerKana, IsTheNameRulesSet) {
  struct Case {
    char32_t scalar;
    bool kana;
  };
  const Case cases[] = {
      {0x3040, false}, {0x3041, true},  {0x3096, true},  {0x3097, false}, {0x3099, false},
      {0x309D, false}, {0x30A0, false}, {0x30A1, true},  {0x30FA, true},  {0x30FB, false},
      {0x30FC, true},  {0x30FD, false}, {0xFF76, false}, {U'a', false},   {U'漢', false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isKana(c.scalar), c.kana) << std::hex << static_cast<unsigned>(c.scalar);
  }
  EXPECT_TRUE(isKanaText("すらっくスラック"));
  EXPECT_FALSE(isKanaText(""));
  EXPECT_FALSE(isKanaText("か\u3099"));
  EXPECT_FALSE(isKanaText("か\xff"));
}

} // namespace
} // namespace tessel::JapaneseTokenizer
