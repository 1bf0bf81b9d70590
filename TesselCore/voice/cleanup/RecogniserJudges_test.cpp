/*
 * Pins down how a Whisper result is judged, how the choice between it and the Apple text is made,
 * and how the prompt words are joined. The guard's verdict feeds the picker, which falls back to
 * the Apple text for a missing, empty or hallucinated result. The picker also counts failures from
 * call to call, so the steps of its main test depend on their order.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TesselCore/voice/cleanup/VoicePicker.h"
#include "TesselCore/voice/cleanup/WhisperGuard.h"
#include "TesselCore/voice/cleanup/WhisperPrompt.h"

namespace tessel {
namespace {

using Reason = VoicePick::Reason;

// The defaults pass the guard's numeric checks, so a case that sets only the text is judged by its
// text and the audio length.
WhisperResult result(std::string text, double noSpeech = 0.1, double logProb = -0.3,
                     double compression = 1.2) {
  return {std::move(text), noSpeech, logProb, compression, 1.0};
}

// Limits are tested from both sides: a compression of 2.4 passes and 2.41 does not, while a
// no-speech value of 0.7 condemns only together with a log probability as low as -1.1. NaN
// measures condemn nothing, and an audio length of 0 switches the length test off, so 25
// characters pass. A prompt word counts only when it is the whole text, punctuation aside.
TEST(WhisperGuard, JudgesHallucinations) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::string> prompt{"Slack", "クロード・コード"};
  const struct {
    WhisperResult result;
    double audioSeconds;
    bool hallucination;
  } cases[] = {
      {result("ご視聴ありがとうございました。"), 3, true},
      {result("はい、"), 3, true},
      {result("ん…"), 3, true},
      {result("はいはい"), 3, false},
      {result("「字幕」"), 3, true},
      {result("明日は晴れ", 0.1, -0.3, 2.4), 3, false},
      {result("明日は晴れ", 0.1, -0.3, 2.41), 3, true},
      {result("明日は晴れ", 0.7, -0.9), 3, false},
      {result("明日は晴れ", 0.7, -1.1), 3, true},
      {result("明日は晴れ", nan, nan, nan), 3, false},
      {result("あいうえおかき"), 0.5, true}, // 7 characters × 2 = 14
      {result("あいうえおか"), 0.4, false},  // 6 × 2 = 12, not above
      {result("あいうえおかきくけこさしすせそたちつてとなにぬねの"), 0, false},
      {result("あいうえおかきくけこさしすせそ"), 1, true},
      {result(" Slack。"), 3, true},
      {result("クロードコード"), 3, true},
      {result("Slackで送る"), 3, false},
      {result("。、 "), 3, false},
      {result(""), 3, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WhisperGuard::isHallucination(c.result, c.audioSeconds, prompt), c.hallucination)
        << c.result.text;
  }
}

// A base letter and its combining mark count as two characters and the precomposed letter as one,
// so the split does not compose its input.
TEST(WhisperGuard, ComparisonFormAndScalarCharacters) {
  EXPECT_EQ(WhisperGuard::normalized(" 明日、(晴れ)！\n"), "明日晴れ");
  EXPECT_EQ(scalarCharacters("か\u3099"), (std::vector<std::string>{"か", "\u3099"}));
  EXPECT_EQ(scalarCharacters("が"), (std::vector<std::string>{"が"}));
  EXPECT_TRUE(scalarCharacters("").empty());
}

TEST(VoicePicker, PicksTextAndCountsFailuresInRow) {
  VoicePicker picker;
  EXPECT_EQ(picker.shouldAsk(true, true, false, false), std::nullopt);

  // With no result, the third argument tells a timeout from another failure; both add to the
  // count.
  EXPECT_EQ(picker.pick("あ", std::nullopt, true, 2, {}),
            (VoicePick{VoicePick::Apple{"あ", Reason::timeout}}));
  EXPECT_EQ(picker.pick("あ", std::nullopt, false, 2, {}),
            (VoicePick{VoicePick::Apple{"あ", Reason::failed}}));
  // Empty and hallucinated results leave the count as it was.
  EXPECT_EQ(picker.pick(" apple ", result("  \n"), false, 2, {}),
            (VoicePick{VoicePick::Apple{" apple ", Reason::empty}}));
  EXPECT_EQ(picker.pick("x", result("ご視聴ありがとうございました"), false, 2, {}),
            (VoicePick{VoicePick::Apple{"x", Reason::hallucination}}));
  EXPECT_EQ(picker.failuresInRow, 2);
  EXPECT_FALSE(picker.tripped());
  // The third failure trips the picker: the count stood at 2, as the empty and hallucinated
  // results neither raised nor cleared it.
  picker.pick("x", std::nullopt, false, 2, {});
  EXPECT_TRUE(picker.tripped());
  EXPECT_EQ(picker.shouldAsk(true, true, false, false), Reason::tripped);
  EXPECT_EQ(picker.shouldAsk(false, true, false, false), Reason::off);

  // 「。」 alone has an empty comparison form, so it is no hallucination: it is picked.
  const VoicePick stop = picker.pick("x", result(" 。 "), false, 2, {});
  EXPECT_EQ(stop, (VoicePick{VoicePick::Whisper{"。"}}));
  EXPECT_EQ(stop.text(), "。");
  EXPECT_EQ(picker.failuresInRow, 0);
  EXPECT_EQ(picker.pick("x", result("明日は晴れ\n"), false, 2, {}).text(), "明日は晴れ");
}

// Each call clears the reason that won before it, which shows the order: off, hot, low power, no
// voice.
TEST(VoicePicker, ShouldAskTakesTheFirstReason) {
  const VoicePicker fresh;
  EXPECT_EQ(fresh.shouldAsk(false, false, true, true), Reason::off);
  EXPECT_EQ(fresh.shouldAsk(true, false, true, true), Reason::hot);
  EXPECT_EQ(fresh.shouldAsk(true, false, false, true), Reason::lowPower);
  EXPECT_EQ(fresh.shouldAsk(true, false, false, false), Reason::noVoice);
}

// The raw names match by exact case, and a change in the number of reasons must be carried over to
// the count here.
TEST(VoicePicker, ReasonRawValues) {
  EXPECT_EQ(toRaw(Reason::noVoice), "noVoice");
  EXPECT_EQ(fromRaw<Reason>("lowPower"), Reason::lowPower);
  EXPECT_EQ(fromRaw<Reason>("LowPower"), std::nullopt);
  EXPECT_EQ(allCases<Reason>().size(), 9u);
}

TEST(WhisperPrompt, JoinsDistinctTrimmedWordsWithinTheLimit) {
  const std::vector<std::string> words{" Slack ", "Slack", "", "Xcode"};
  EXPECT_EQ(WhisperPrompt::text(words), "Slack、Xcode。");
  EXPECT_EQ(WhisperPrompt::text({}), "");

  // 120 letters and the closing 「。」 make 121 characters, one above the limit. The first word that
  // does not fit ends the list, so "b" is not taken either.
  const std::string long120(120, 'a');
  EXPECT_EQ(WhisperPrompt::text(std::vector<std::string>{long120, "b"}), "");

  // 60 + 1 + 58 + 1 = 120 characters fill the limit exactly, leaving no room for "c".
  const std::string w60(60, 'a');
  const std::string w58(58, 'b');
  const std::string fitted = WhisperPrompt::text(std::vector<std::string>{w60, w58, "c"});
  EXPECT_EQ(fitted, w60 + "、" + w58 + "。");
  // Characters, not bytes: 119 kana fit.
  std::string kana;
  for (int i = 0; i < 119; ++i) {
    kana += "あ";
  }
  EXPECT_EQ(WhisperPrompt::text(std::vector<std::string>{kana}), kana + "。");
}

} // namespace
} // namespace tessel
