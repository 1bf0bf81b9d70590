/*
 * Checks how touch settings are read from and written to JSON, how coarse choices and percents
 * affect each other, and which haptic plans and volume factors come out. Most tests run a table of
 * inputs through one loop, with a trace naming the failing row. The expected numbers are written
 * out by hand, so a change to a percent table, a factor or a tie rule has to be made here as well.
 */
#include "TesselCore/look/TypingFeel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

// A stored feel with the four required choices, plus the members given.
std::string feelJson(std::string_view members) {
  // The closing brace is left off so that more members can follow. A member already present here
  // is then repeated, and the cases below expect the later one to win.
  std::string json =
      R"({"hapticStrength":2,"hapticStyle":"soft","keySound":"koto","keySoundVolume":"large")";
  if (!members.empty()) {
    json += ",";
    json += members;
  }
  return json + "}";
}

TEST(TypingFeel, ReadsTheFourChoicesStrictlyExceptTheKeySound) {
  // What the base JSON must decode to. Its sound "koto" is expected to read as drop, and so are
  // "wood" and "pon" below.
  const TypingFeel stored{HapticStrength::lighter, HapticStyle::soft, KeySound::drop,
                          KeySoundVolume::large};
  // Each expected value starts from a fresh copy of the stored feel, so a row states only its
  // difference and no row affects another.
  const auto with = [&](auto change) {
    TypingFeel feel = stored;
    change(feel);
    return std::optional(feel);
  };
  const struct {
    std::string json;
    std::optional<TypingFeel> expected;
  } cases[] = {
      {feelJson(""), stored},
      {feelJson(R"("keySound":"harp")"), with([](auto& f) { f.keySound = KeySound::harp; })},
      {feelJson(R"("keySound":"wood")"), stored},
      {feelJson(R"("keySound":"pon")"), stored},
      {feelJson(R"("keySound":"gong")"), with([](auto& f) { f.keySound = KeySound::none; })},
      {feelJson(R"("keySound":"Harp")"), with([](auto& f) { f.keySound = KeySound::none; })},
      {feelJson(R"("keySound":3)"), std::nullopt},
      {feelJson(R"("hapticStrength":4)"),
       with([](auto& f) { f.setHapticStrength(HapticStrength::strong); })},
      {feelJson(R"("hapticStrength":0.0)"),
       with([](auto& f) { f.setHapticStrength(HapticStrength::off); })},
      {feelJson(R"("hapticStrength":5)"), std::nullopt},
      {feelJson(R"("hapticStrength":-1)"), std::nullopt},
      {feelJson(R"("hapticStrength":"3")"), std::nullopt},
      {feelJson(R"("hapticStyle":"hard")"), std::nullopt},
      {feelJson(R"("keySoundVolume":"loud")"), std::nullopt},
      {feelJson(R"("hapticPercent":40,"volumePercent":-3)"), with([](auto& f) {
         // The fine levels are expected back exactly as stored, so -3 stays -3 here; clamping is
         // left to the readers.
         f.setHapticPercent(40);
         f.setVolumePercent(-3);
       })},
      {feelJson(R"("hapticPercent":null)"), stored},
      {feelJson(R"("hapticPercent":40.5)"), std::nullopt},
      {feelJson(R"("volumePercent":"60")"), std::nullopt},
      {R"({"hapticStyle":"soft","keySound":"none","keySoundVolume":"large"})", std::nullopt},
      {R"({"hapticStrength":1,"keySound":"none","keySoundVolume":"large"})", std::nullopt},
      {R"({"hapticStrength":1,"hapticStyle":"soft","keySoundVolume":"large"})", std::nullopt},
      {R"({"hapticStrength":1,"hapticStyle":"soft","keySound":"none"})", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // A failed decode is compared as an absent value, so one table holds both the accepted and the
    // rejected inputs.
    EXPECT_EQ(decodeJson<TypingFeel>(c.json), c.expected);
  }
}

TEST(TypingFeel, WritesTheStrengthAsANumberAndPercentsOnlyWhenPresent) {
  EXPECT_EQ(encodeJson(TypingFeel{}),
            R"({"hapticStrength":3,"hapticStyle":"standard","keySound":"none",)"
            R"("keySoundVolume":"medium"})");
  // The percents sit at both ends of the range. Since 0 must come back as 0 and not as absent,
  // this also shows that presence, not a nonzero value, decides whether a percent is written.
  const TypingFeel full{
      HapticStrength::off, HapticStyle::rigid, KeySound::pico, KeySoundVolume::small, 0, 100};
  EXPECT_EQ(decodeJson<TypingFeel>(encodeJson(full).value_or("")), full);
}

TEST(TypingFeel, LevelWritesPickTheNearestChoiceAndKeepTheClampedPercent) {
  // 62 is a tie between 49 and 75 and goes to the lower strength, while 88 is 13 from 75 but 12
  // from 100 and so gives strong. Level 1 must still give weak, as off is kept for 0 and below.
  const struct {
    std::int64_t level;
    HapticStrength strength;
    std::int64_t percent;
  } haptic[] = {
      {62, HapticStrength::lighter, 62}, {1, HapticStrength::weak, 1},
      {-5, HapticStrength::off, 0},      {150, HapticStrength::strong, 100},
      {0, HapticStrength::off, 0},       {88, HapticStrength::strong, 88},
  };
  for (const auto& c : haptic) {
    SCOPED_TRACE(c.level);
    TypingFeel feel;
    feel.setHapticLevel(c.level);
    EXPECT_EQ(feel.hapticStrength(), c.strength);
    EXPECT_EQ(feel.hapticPercent(), c.percent);
    EXPECT_EQ(feel.hapticLevel(), c.percent);
  }
  // 75 is 15 away from both 60 and 90, so medium wins the tie. The switch from small to medium
  // lies between 47 (12 from 35, 13 from 60) and 48 (13 and 12).
  const struct {
    std::int64_t level;
    KeySoundVolume volume;
  } volume[] = {
      {75, KeySoundVolume::medium}, {47, KeySoundVolume::small},  {48, KeySoundVolume::medium},
      {0, KeySoundVolume::small},   {200, KeySoundVolume::large},
  };
  for (const auto& c : volume) {
    SCOPED_TRACE(c.level);
    TypingFeel feel;
    feel.setVolumeLevel(c.level);
    EXPECT_EQ(feel.keySoundVolume(), c.volume);
    EXPECT_EQ(feel.volumePercent(), std::clamp<std::int64_t>(c.level, 0, 100));
  }
  // The nearest volume to 0 is small, whose own factor is 0.35; the result is silent only because
  // the stored percent overrides it.
  TypingFeel silent;
  silent.setVolumeLevel(0);
  EXPECT_EQ(silent.amplitude(), 0.0);
}

TEST(TypingFeel, AssigningAChoiceDropsItsPercentAndReadersClamp) {
  TypingFeel feel;
  // The default strength stands for 75, so reading 40 proves that the percent takes precedence.
  feel.setHapticPercent(40);
  feel.setVolumePercent(140);
  EXPECT_EQ(feel.hapticLevel(), 40);
  EXPECT_EQ(feel.volumeLevel(), 100);
  EXPECT_EQ(feel.amplitude(), 1.0);
  feel.setHapticStrength(HapticStrength::weak);
  feel.setKeySoundVolume(KeySoundVolume::large);
  EXPECT_EQ(feel.hapticPercent(), std::nullopt);
  EXPECT_EQ(feel.volumePercent(), std::nullopt);
  // With the percents gone, the levels come from the tables of the new choices.
  EXPECT_EQ(feel.hapticLevel(), 26);
  EXPECT_EQ(feel.volumeLevel(), 90);
  EXPECT_EQ(feel.amplitude(), 0.9);
  // The memberwise constructor keeps what it is given.
  const TypingFeel given{
      HapticStrength::strong, HapticStyle::rigid, KeySound::harp, KeySoundVolume::large, 80, -3};
  EXPECT_EQ(given.hapticPercent(), 80);
  EXPECT_EQ(given.volumeLevel(), 0);
  EXPECT_EQ(TypingFeel::standard(), TypingFeel{});
}

TEST(TypingFeel, PlansFollowTheStrengthOrThePercent) {
  // The strength stays at standard in all of these feels, so differences between their plans come
  // from the percent alone.
  const auto withPercent = [](std::int64_t percent) {
    TypingFeel feel;
    feel.setHapticPercent(percent);
    return feel;
  };
  using P = std::optional<HapticPlan>;
  // One percent above the switch to a heavier tap: light becomes medium, at 0.7 + 0.3 / 25.
  const auto stepped = withPercent(76).hapticPlan(HapticBase::light, 1);
  ASSERT_TRUE(stepped);
  EXPECT_EQ(stepped->base, HapticBase::medium);
  EXPECT_DOUBLE_EQ(stepped->intensity, 0.712);
  EXPECT_EQ(withPercent(75).hapticPlan(HapticBase::light, 1), (P{{HapticBase::light, 1.0}}));
  EXPECT_EQ(withPercent(100).hapticPlan(HapticBase::rigid, 1), (P{{HapticBase::heavy, 1.0}}));
  // 500 counts as 100, which gives full intensity before the event's own 0.5 is applied.
  EXPECT_EQ(withPercent(500).hapticPlan(HapticBase::soft, 0.5), (P{{HapticBase::medium, 0.5}}));
  EXPECT_EQ(withPercent(0).hapticPlan(HapticBase::light, 1), std::nullopt);
  EXPECT_EQ(withPercent(-4).hapticPlan(HapticBase::light, 1), std::nullopt);
  // A negative intensity still gives a plan, with intensity 0; a plan is absent only when the
  // strength or the percent turns haptics off.
  EXPECT_EQ(withPercent(30).hapticPlan(HapticBase::soft, -1), (P{{HapticBase::soft, 0.0}}));

  // The intensity 2 is cut to 1 before the factor 0.35 applies.
  EXPECT_EQ(plan(HapticStrength::weak, HapticBase::soft, 2), (P{{HapticBase::soft, 0.35}}));
  EXPECT_EQ(plan(HapticStrength::lighter, HapticBase::rigid, 1), (P{{HapticBase::rigid, 0.65}}));
  EXPECT_EQ(plan(HapticStrength::standard, HapticBase::heavy, 0.4), (P{{HapticBase::heavy, 0.4}}));
  EXPECT_EQ(plan(HapticStrength::off, HapticBase::light, 1), std::nullopt);
  EXPECT_EQ(plan(HapticStrength::strong, HapticBase::light, 1), (P{{HapticBase::medium, 1.0}}));
  EXPECT_EQ(plan(HapticStrength::strong, HapticBase::rigid, 1), (P{{HapticBase::heavy, 1.0}}));
  // No percent is set here, so hapticPlan() must follow the coarse strength, which turns medium
  // into heavy.
  TypingFeel strong;
  strong.setHapticStrength(HapticStrength::strong);
  EXPECT_EQ(strong.hapticPlan(HapticBase::medium, 1), (P{{HapticBase::heavy, 1.0}}));
}

TEST(TypingFeel, Tables) {
  EXPECT_EQ(keyBase(HapticStyle::soft), HapticBase::soft);
  EXPECT_EQ(keyBase(HapticStyle::standard), HapticBase::light);
  EXPECT_EQ(keyBase(HapticStyle::rigid), HapticBase::rigid);
  for (const KeySound sound : {KeySound::kalimba, KeySound::xylo, KeySound::harp}) {
    EXPECT_TRUE(isScale(sound));
  }
  for (const KeySound sound :
       {KeySound::none, KeySound::drop, KeySound::marble, KeySound::blub, KeySound::pico}) {
    EXPECT_FALSE(isScale(sound));
  }
  EXPECT_EQ(amplitude(KeySoundVolume::small), 0.35);
  EXPECT_EQ(TypingFeel::percent(HapticStrength::lighter), 49);
  EXPECT_EQ(TypingFeel::percent(KeySoundVolume::small), 35);
}

TEST(FeelSteps, NearestPrefersTheEarlierStepOnATie) {
  // 12 is 2 away from both 14 and 10. The list runs downwards, so the earlier step is the larger
  // one.
  EXPECT_EQ(FeelSteps::nearest(12, FeelSteps::cursorPointsPerChar), 14);
  EXPECT_EQ(FeelSteps::nearest(0.9, FeelSteps::flickSensitivity), 0.8);
  // Not a tie: 0.3 is 0.04 away and 0.2 is 0.06 away.
  EXPECT_EQ(FeelSteps::nearest(0.26, FeelSteps::longPressDuration), 0.3);
  EXPECT_EQ(FeelSteps::nearest(5, {}), 5);
}

} // namespace
} // namespace tessel
