#include "TesselCore/look/TypingFeel.h"

#include <gtest/gtest.h>

#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

// A stored feel with the four required choices, plus the members given.
std::string feelJson(std::string_view members) {
  std::string json =
      R"({"hapticStrength":2,"hapticStyle":"soft","keySound":"koto","keySoundVolume":"large")";
  if (!members.empty()) {
    json += ",";
    json += members;
  }
  return json + "}";
}

TEST(TypingFeel, ReadsTheFourChoicesStrictlyExceptTheKeySound) {
  const TypingFeel stored{HapticStrength::lighter, HapticStyle::soft, KeySound::drop,
                          KeySoundVolume::large};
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
       with([](auto& f) { f.hapticStrength = HapticStrength::strong; })},
      {feelJson(R"("hapticStrength":0.0)"),
       with([](auto& f) { f.hapticStrength = HapticStrength::off; })},
      {feelJson(R"("hapticStrength":5)"), std::nullopt},
      {feelJson(R"("hapticStrength":-1)"), std::nullopt},
      {feelJson(R"("hapticStrength":"3")"), std::nullopt},
      {feelJson(R"("hapticStyle":"hard")"), std::nullopt},
      {feelJson(R"("keySoundVolume":"loud")"), std::nullopt},
      {feelJson(R"("hapticPercent":40,"volumePercent":-3)"), with([](auto& f) {
         f.hapticPercent = 40;
         f.volumePercent = -3;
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
    EXPECT_EQ(decodeJson<TypingFeel>(c.json), c.expected);
  }
}

TEST(TypingFeel, WritesTheStrengthAsANumberAndPercentsOnlyWhenPresent) {
  EXPECT_EQ(encodeJson(TypingFeel{}),
            R"({"hapticStrength":3,"hapticStyle":"standard","keySound":"none",)"
            R"("keySoundVolume":"medium"})");
  const TypingFeel full{
      HapticStrength::off, HapticStyle::rigid, KeySound::pico, KeySoundVolume::small, 0, 100};
  EXPECT_EQ(decodeJson<TypingFeel>(encodeJson(full).value_or("")), full);
}

} // namespace
} // namespace tessel
