/*
 * Checks the voice hand-off helpers at the edges where their answers change: decibel bounds, ends
 * of time windows, locale choice, spacing between dictated pieces, and records passing through
 * JSON and files. The pure functions are driven by tables of cases, with SCOPED_TRACE naming the
 * failing row. The box tests work in temporary directories, and the app-group test also changes a
 * shared registry, which it must clear before it ends.
 */
#include "TesselCore/voice/VoiceLink.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include <gtest/gtest.h>

#include "TesselCore/base/AppGroup.h"
#include "TesselCore/testing/FileModes.h"
#include "TesselCore/testing/TemporaryDirectory.h"

namespace tessel::VoiceLink {
namespace {

using test::permissionsOf;
using test::TemporaryDirectory;
using namespace std::string_literals;
namespace fs = std::filesystem;

// The level is (dB + 50) / 38 held to 0…1, with dB = 20 × log10(rms): 0.01 is −40 dB, so 10 / 38.
// Zero, negatives and NaN show 0. Positive infinity shows 1, whereas VoiceLoudness::level gives 0
// for it.
TEST(VoiceLinkLevel, MapsDecibelsBetweenMinus50AndMinus12) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  const struct {
    float rms;
    float expected;
  } cases[] = {
      {0, 0},
      {-1, 0},
      {nan, 0},
      {-infinity, 0},
      {std::pow(10.f, -2.5f), 0},
      {1e-6f, 0},
      {0.01f, 10 / 38.f},
      {1, 1},
      {0.2512f, 1},
      {std::pow(10.f, -0.6f), 1},
      {infinity, 1},
      {1e30f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rms);
    EXPECT_NEAR(level(c.rms), c.expected, 1e-6f);
  }
  // About 37.96 / 38 = 0.999: close to the ceiling, but the strict bound shows it is not reached
  // yet.
  const float justBelowCeiling = level(0.25f); // −12.04 dB
  EXPECT_GT(justBelowCeiling, 0.99f);
  EXPECT_LT(justBelowCeiling, 1.f);
}

// Age is now minus the moment, so a negative age lies in the future. The alive window includes its
// future end (−1) but not its past end (4); the auto-start window includes 0, excludes 90 and
// takes no future moment.
TEST(VoiceLinkWindows, AliveAndAutoStartEdges) {
  const double now = 1000;
  const struct {
    double age;
    bool alive;
    bool autoStart;
  } cases[] = {
      {-1.01, false, false}, {-1, true, false}, {-0.1, true, false}, {0, true, true},
      {3.99, true, true},    {4, false, true},  {89.9, false, true}, {90, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    EXPECT_EQ(isAlive(now - c.age, now), c.alive);
    EXPECT_EQ(shouldAutoStart(now - c.age, now), c.autoStart);
  }
  EXPECT_FALSE(isAlive(std::nullopt, now));
  EXPECT_FALSE(shouldAutoStart(std::nullopt, now));
  // Comparisons with NaN are false, so the window checks must accept on a true comparison; a
  // negated test would let NaN through.
  EXPECT_FALSE(isAlive(std::nan(""), now));
  EXPECT_FALSE(shouldAutoStart(now, std::nan("")));
}

TEST(VoiceLinkLocale, NoKanaThenSettingThenInputMode) {
  for (const auto setting : allCases<VoiceLanguage>()) {
    for (const auto mode : allCases<InputMode>()) {
      EXPECT_EQ(locale(true, setting, mode), "en-US");
    }
    EXPECT_EQ(locale(false, VoiceLanguage::japanese, InputMode::alphabet), "ja-JP");
    EXPECT_EQ(locale(false, VoiceLanguage::english, InputMode::kana), "en-US");
  }
  EXPECT_EQ(locale(false, VoiceLanguage::follow, InputMode::kana), "ja-JP");
  EXPECT_EQ(locale(false, VoiceLanguage::follow, InputMode::alphabet), "en-US");
  EXPECT_EQ(locale(false, VoiceLanguage::follow, InputMode::number), "ja-JP");
  EXPECT_TRUE(isEnglish("en-US"));
  EXPECT_TRUE(isEnglish("en"));
  EXPECT_FALSE(isEnglish("ja-JP"));
  // The match is case-sensitive: the language code must be lower case.
  EXPECT_FALSE(isEnglish("EN-us"));
}

// The `english` flag decides, not the script: the same Japanese pieces join directly when it is
// false and get a space when it is true. White space already at the joint, including the
// ideographic space U+3000, prevents a second one.
TEST(VoiceLinkJoin, PutsOneSpaceBetweenEnglishWordsOnly) {
  const struct {
    std::string a, b;
    bool english;
    std::string expected;
  } cases[] = {
      {"hello", "world", true, "hello world"},
      {"hello", ", world", true, "hello, world"},
      {"hello", ")", true, "hello)"},
      {"one", "; two", true, "one; two"},
      {"hello ", "world", true, "hello world"},
      {"hello\n", "world", true, "hello\nworld"},
      {"hello", " world", true, "hello world"},
      {"hello", "\u3000世界", true, "hello\u3000世界"},
      {"", "world", true, "world"},
      {"hello", "", true, "hello"},
      {"hello", "world", false, "helloworld"},
      {"今日は", "晴れ", false, "今日は晴れ"},
      {"今日は", "晴れ", true, "今日は 晴れ"},
      // A space carrying a combining mark is still a space; a comma carrying one is not a comma.
      {"end \u0301", "next", true, "end \u0301next"},
      {"word", ",\u0301x", true, "word ,\u0301x"},
      {"flag 🇯🇵", "ok", true, "flag 🇯🇵 ok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + "|" + c.b);
    EXPECT_EQ(join(c.a, c.b, c.english), c.expected);
  }
}

// `before` must be exactly one ASCII character: "ab" fails because it is two, and "a" with a
// combining accent because it is no longer ASCII. A closing bracket or quote asks for no space,
// though a full stop or comma does.
TEST(VoiceLinkNeedsSpace, OnlyBetweenAsciiWordsAndAfterPunctuation) {
  const struct {
    std::optional<std::string> before;
    std::string text;
    bool english;
    bool expected;
  } cases[] = {
      {"a", "word", true, true},     {"9", "7", true, true},
      {".", "Word", true, true},     {",", "w", true, true},
      {":", "w", true, true},        {"a", "word", false, false},
      {")", "word", true, false},    {" ", "word", true, false},
      {"あ", "word", true, false},   {"a", "日本", true, false},
      {"a", "", true, false},        {std::nullopt, "word", true, false},
      {"a", "-x", true, false},      {"a", "é", true, false},
      {"\"", "x", true, false},      {"ab", "x", true, false},
      {"a\u0301", "x", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.value_or("<none>") + "|" + c.text);
    const std::optional<std::string_view> before =
        c.before ? std::optional<std::string_view>(*c.before) : std::nullopt;
    EXPECT_EQ(needsSpace(before, c.text, c.english), c.expected);
  }
}

TEST(VoiceLinkRecords, RequestAndReplyNeedEveryMemberAsText) {
  EXPECT_EQ(decodeJson<Request>(R"({"session":"s1","locale":"ja-JP"})"), (Request{"s1", "ja-JP"}));
  // Members are found by name, so their order is free and the unknown "x" is ignored; "volatile"
  // fills volatile_.
  EXPECT_EQ(decodeJson<Reply>(R"({"volatile":"v","finals":"f","session":"s","x":1})"),
            (Reply{"s", "f", "v"}));
  // One bad member rejects the whole record: null and numbers are not converted to text, and an
  // array is not read by position.
  for (const char* text : {
           R"({"session":"s","finals":"f"})",
           R"({"session":"s","finals":"f","volatile":null})",
           R"({"session":"s","finals":"f","volatile":3})",
           R"({"session":1,"finals":"f","volatile":"v"})",
           R"(["s","f","v"])",
       }) {
    EXPECT_EQ(decodeJson<Reply>(text), std::nullopt) << text;
  }
  EXPECT_EQ(decodeJson<Request>(R"({"session":"s"})"), std::nullopt);
  // Parsed values are compared, not text, so member order and spacing in the written JSON do not
  // matter.
  const auto written = parseJson(*encodeJson(Reply{"s", "f", "v"}));
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, Json::parse(R"({"session":"s","finals":"f","volatile":"v"})"));
}

TEST(VoiceLinkBox, WritesReadsAndRemovesFilesInItsDirectory) {
  const TemporaryDirectory directory;
  const Box box{directory.path()};
  EXPECT_EQ(box.read<Reply>(std::string(replyFile)), std::nullopt);

  box.write(Reply{"s", "今日は", "晴れ"}, replyFile);
  EXPECT_EQ(box.read<Reply>(replyFile), (Reply{"s", "今日は", "晴れ"}));
  EXPECT_EQ(permissionsOf(directory.path() / replyFile), 0600U);
  // The same file read as another record does not decode.
  EXPECT_EQ(box.read<Request>(replyFile), std::nullopt);

  // An encoding failure writes nothing: the earlier file stays whole.
  box.write(std::nan(""), replyFile);
  EXPECT_EQ(box.read<Reply>(replyFile), (Reply{"s", "今日は", "晴れ"}));
  // A write that cannot replace the target (a directory of that name) leaves it as it was.
  fs::create_directory(directory.path() / "taken");
  // Finding this child afterwards shows that the directory was neither replaced by a file nor
  // emptied.
  fs::create_directory(directory.path() / "taken" / "inside");
  box.write(Request{"s", "en-US"}, "taken");
  EXPECT_TRUE(fs::is_directory(directory.path() / "taken" / "inside"));

  box.remove(replyFile);
  EXPECT_FALSE(fs::exists(directory.path() / replyFile));
  box.remove(replyFile); // already gone: ignored
  box.remove("never-there");
}

TEST(VoiceLinkBox, RefusesNamesThatLeaveItsDirectory) {
  const TemporaryDirectory root;
  const fs::path inner = root.path() / "inner";
  fs::create_directory(inner);
  const Box box{inner};
  // A record outside the box that an unsafe name would reach.
  Box{root.path()}.write(Request{"outside", "ja-JP"}, "victim.json");

  // The s suffix keeps the NUL inside the last name, 11 characters long; a plain C string would
  // end at "voice".
  for (const auto& name :
       {""s, "."s, ".."s, "../victim.json"s, "/etc/passwd"s, "a/b"s, "voice\0.json"s}) {
    SCOPED_TRACE(testing::PrintToString(name));
    EXPECT_EQ(box.read<Request>(name), std::nullopt);
    box.write(Request{"inside", "en-US"}, name);
    box.remove(name);
  }
  // From inner, "../victim.json" names this file. A write that got through would have changed its
  // session to "inside", and a removal would have made this read absent.
  EXPECT_EQ(Box{root.path()}.read<Request>("victim.json"), (Request{"outside", "ja-JP"}));
  EXPECT_TRUE(fs::is_empty(inner));
  EXPECT_TRUE(fs::exists(inner));
}

TEST(VoiceLinkBox, AppGroupBoxAndLevelFileNeedARegisteredContainer) {
  auto& registry = AppGroupRegistry::shared();
  registry.unregister(appGroup);
  EXPECT_EQ(Box::forAppGroup(appGroup), std::nullopt);
  EXPECT_EQ(levelURL(appGroup), std::nullopt);

  const TemporaryDirectory directory;
  const fs::path container = directory.path() / "group";
  registry.registerContainer(appGroup, container);
  const auto box = Box::forAppGroup(appGroup);
  // This comes before the assertion because ASSERT_TRUE returns from the test on failure, which
  // would leave the container registered for later tests.
  registry.unregister(appGroup);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->directory, container);
  EXPECT_FALSE(fs::exists(container)); // making a box creates nothing
  registry.registerContainer(appGroup, container);
  EXPECT_EQ(levelURL(appGroup), container / "voice-level");
  registry.unregister(appGroup);
}

} // namespace
} // namespace tessel::VoiceLink
