/*
 * Checks the reading of model answers on a table of literal texts, and the whole guess against a
 * fake model that answers, fails or hangs until stopped. The fake records its prompt and
 * instructions, so the tests also see what guess sends.
 */
#include "TesselCore/words/import/ImportColumnModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace tessel {
namespace {

using WordImport::Mapping;

TEST(ImportColumnModel, ReadsAnswers) {
  // An unreadable word entry voids the whole answer, while an unreadable or repeated reading only
  // loses the reading: "word=0 reading=0" keeps column 0 as the word.
  const struct {
    const char* answer;
    std::optional<Mapping> mapping;
  } cases[] = {
      {"word=1 reading=0", Mapping{1, 0}},
      {"word = 2,\nreading = none", Mapping{2, std::nullopt}},
      {"reading=0 word=1", Mapping{1, 0}},
      {"word=0 reading=0", Mapping{0, std::nullopt}},
      {"The word column is 1", std::nullopt},
      {"Word=1 reading=0", std::nullopt},
      {"word=01", Mapping{1, std::nullopt}},
      {"word=123456789012345678901234567890", std::nullopt},
      {"答え: word=3 reading=99999999999999999999999", Mapping{3, std::nullopt}},
      // \d accepts other decimal digits, which are no column number.
      {"word=\uFF11 reading=0", std::nullopt},
      {"word=1 reading=\u0663", Mapping{1, std::nullopt}},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(ImportColumnModel::parse(c.answer), c.mapping);
  }
}

TEST(ImportColumnModel, InstructionsEndWithTheAnswerForm) {
  const std::string_view text = ImportColumnModel::instructions;
  // Two line feeds make three lines, with none after the last, so the text ends in the answer
  // form.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  EXPECT_TRUE(text.ends_with("word=<番号> reading=<番号 または none>"));
  EXPECT_NE(text.find("「登録する言葉（表記）」"), std::string_view::npos);
  EXPECT_NE(text.find("「その読み（ひらがな・カタカナ）」"), std::string_view::npos);
}

// A model whose behaviour each test chooses; records what it was asked.
class FakeModel : public LanguageModel {
public:
  enum class Mode { answer, fail, waitForStop };

  bool available = true;
  Mode mode = Mode::answer;
  std::string reply = "word=1 reading=0";
  // The counter and the flag are atomic because respond runs on the worker thread that guess
  // starts. The plain strings can be read after guess returns, since it joins that thread first.
  std::atomic<int> calls = 0;
  std::atomic<bool> stopSeen = false;
  std::string lastPrompt;
  std::string lastInstructions;

  bool isAvailable() const override { return available; }

  std::optional<std::string> respond(std::string_view instructionText, std::string_view prompt,
                                     std::stop_token stop) override {
    ++calls;
    // Both texts are copied, as the prompt view points into a local string of guess.
    lastInstructions = instructionText;
    lastPrompt = prompt;
    switch (mode) {
    case Mode::answer:
      return reply;
    case Mode::fail:
      return std::nullopt;
    case Mode::waitForStop: {
      std::mutex mutex;
      std::condition_variable_any woken;
      std::unique_lock lock(mutex);
      // The predicate never holds, so only a stop request ends this wait; the _any variant is
      // needed because its wait accepts a stop token.
      woken.wait(lock, stop, [] { return false; });
      stopSeen = stop.stop_requested();
      return reply; // a late answer is discarded by the caller
    }
    }
    return std::nullopt;
  }
};

TEST(ImportColumnModel, GuessUsesTheModelsAnswer) {
  FakeModel model;
  const std::vector<std::string> sample{"ねこ,猫", "いぬ,犬"};
  EXPECT_EQ(ImportColumnModel::guess(sample, model), (Mapping{1, 0}));
  EXPECT_EQ(model.lastPrompt, "ねこ,猫\nいぬ,犬");
  EXPECT_EQ(model.lastInstructions, ImportColumnModel::instructions);
}

TEST(ImportColumnModel, GuessGivesNothingWhenUnavailableFailingOrLate) {
  const std::vector<std::string> sample{"a,b"};
  FakeModel unavailable;
  unavailable.available = false;
  // Availability is checked before the thread starts, so respond is never called and the count
  // stays at 0.
  EXPECT_EQ(ImportColumnModel::guess({}, unavailable), std::nullopt);
  EXPECT_EQ(unavailable.calls, 0);

  FakeModel failing;
  failing.mode = FakeModel::Mode::fail;
  EXPECT_EQ(ImportColumnModel::guess(sample, failing), std::nullopt);

  FakeModel unreadable;
  unreadable.reply = "I cannot tell";
  EXPECT_EQ(ImportColumnModel::guess(sample, unreadable), std::nullopt);

  FakeModel slow;
  slow.mode = FakeModel::Mode::waitForStop;
  // The late reply would parse as word 1, reading 0, so getting nothing shows that it was
  // discarded after the 20 ms limit, not that it was unreadable.
  EXPECT_EQ(ImportColumnModel::guess(sample, slow, std::chrono::milliseconds(20)), std::nullopt);
  EXPECT_TRUE(slow.stopSeen);
}

} // namespace
} // namespace tessel
