/*
 * Checks the colour resolution by two routes: through KeyLook, whose named colours become inputs
 * and whose result may be absent, and through ResolvedLook::resolve directly, which returns a look
 * even for empty inputs. Expected looks are built from 24-bit values or from the standard colours
 * and compared whole, so a change in one field fails the case. The printing helpers serve the
 * failure messages.
 */
#include "TesselCore/look/ResolvedLook.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "TesselCore/look/KeyLook.h"
#include "TesselCore/look/StandardKeyColors.h"

namespace tessel {
namespace {

// Gives both forms because the standard colours are not multiples of 1/255, so six hex digits
// cannot show them exactly. With components from 0 to 1 the text takes 31 characters, well within
// the buffer.
std::string describe(const LookRGB& color) {
  char text[64];
  std::snprintf(text, sizeof text, "%06X (%.4f, %.4f, %.4f)", color.hex(), color.r, color.g,
                color.b);
  return text;
}

} // namespace

// GoogleTest finds this by argument-dependent lookup, which does not see into an unnamed
// namespace. That is why the unnamed namespace is closed before it and opened again after it.
void PrintTo(const ResolvedLook& look, std::ostream* out) {
  *out << "background " << (look.background ? describe(*look.background) : "absent") << ", key "
       << describe(look.key) << ", function " << describe(look.function) << ", enter "
       << describe(look.enter) << ", pressed " << describe(look.pressed) << ", keyText "
       << describe(look.keyText) << ", functionText " << describe(look.functionText)
       << ", enterText " << describe(look.enterText) << ", pressedText "
       << describe(look.pressedText) << ", barText " << describe(look.barText);
}

namespace {

// A result from 24-bit values, field by field in record order.
ResolvedLook hexLook(std::optional<std::uint32_t> background, std::uint32_t key,
                     std::uint32_t function, std::uint32_t enter, std::uint32_t pressed,
                     std::uint32_t keyText, std::uint32_t functionText, std::uint32_t enterText,
                     std::uint32_t pressedText, std::uint32_t barText) {
  // The values go in by position and nearly all have the same type, so a new or moved member of
  // ResolvedLook would shift them without a compile error. A missing background stays absent and
  // does not turn into black.
  return {background ? std::optional(LookRGB::fromHex(*background)) : std::nullopt,
          LookRGB::fromHex(key),
          LookRGB::fromHex(function),
          LookRGB::fromHex(enter),
          LookRGB::fromHex(pressed),
          LookRGB::fromHex(keyText),
          LookRGB::fromHex(functionText),
          LookRGB::fromHex(enterText),
          LookRGB::fromHex(pressedText),
          LookRGB::fromHex(barText)};
}

// The standard keys of an appearance with every label in one colour.
ResolvedLook standardWithLabels(const StandardKeyColors& s, LookRGB label) {
  // The function fill stands twice because the return key takes it when it has no colour of its
  // own.
  return {std::nullopt, s.key, s.function, s.function, s.pressed,
          label,        label, label,      label,      label};
}

// Each case resolves one look in one appearance and compares every field.
TEST(KeyLookResolution, WorkedExamples) {
  const auto& light = StandardKeyColors::light;
  const auto& dark = StandardKeyColors::dark;
  ResolvedLook deepBlueEnter = standardWithLabels(light, LookRGB::black);
  deepBlueEnter.enter = LookRGB::fromHex(0x47537D);
  deepBlueEnter.enterText = LookRGB::fromHex(0xF6F6F8);
  // Red 0xF7 is 247: the function fill is 14% toward black, 212 or 0xD4, and the pressed fill 22%,
  // 193 or 0xC1. The final 0 only fills the bar text's place until the next line sets it.
  ResolvedLook orangeKeys = hexLook(std::nullopt, 0xF77E39, 0xD46C31, 0xD46C31, 0xC1622C, 0x231208,
                                    0x1E0F07, 0x1E0F07, 0x1B0E06, 0);
  orangeKeys.barText = dark.text;

  // In the dark surroundings case red 0x39 is 57. The key moves 16% toward white to 89 (0x59), the
  // function fill 7% to 71 (0x47), and the pressed fill moves the key a further 30% to 139 (0x8B).
  const struct {
    const char* what;
    KeyLook look;
    bool dark;
    // Absent means that the look sets no colour, so KeyLook::resolve returns nothing.
    std::optional<ResolvedLook> expected;
  } cases[] = {
      {"standard, light", KeyLook{}, false, std::nullopt},
      {"standard, dark", KeyLook{}, true, std::nullopt},
      {"face only", KeyLook{.face = KeyFace::heavy}, false, std::nullopt},
      {"white labels", KeyLook{.text = KeyTextColor::white}, false,
       standardWithLabels(light, LookRGB::white)},
      {"black labels, dark", KeyLook{.text = KeyTextColor::black}, true,
       standardWithLabels(dark, LookRGB::fromHex(0x111111))},
      {"dark surroundings", KeyLook{.background = "duo.nightsky"}, false,
       hexLook(0x394452, 0x59626E, 0x47515E, 0x47515E, 0x8B919A, 0xF7F7F8, 0xF6F6F7, 0xF6F6F7,
               0x131416, 0xF5F6F6)},
      {"light surroundings", KeyLook{.background = "duo.starwhite"}, false,
       hexLook(0xF7F6F5, 0xFCFBFB, 0xDEDDDD, 0xDEDDDD, 0xC5C4C4, 0x232323, 0x1F1F1F, 0x1F1F1F,
               0x1C1B1B, 0x232222)},
      {"key colour, dark", KeyLook{.key = "17pro.cosmicorange"}, true, orangeKeys},
      {"return key only", KeyLook{.enter = "17pro.deepblue"}, false, deepBlueEnter},
      // An id that names no body colour is not set.
      {"unknown ids", KeyLook{.background = "duo.moonlight", .key = "17.Sage"}, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.look.resolve(c.dark), c.expected);
  }
}

TEST(KeyLookResolution, SurroundingsLabelsFollowTheirOwnFills) {
  // A pressed colour with a key colour: the pressed label is the ink of the pressed colour, and a
  // label colour overrides every ink, the bar's included.
  const auto pressedLook = KeyLook{.key = "17.sage", .pressed = "air.spaceblack"}.resolve(false);
  // Stops the test here if there is no look, since the lines below dereference it.
  ASSERT_TRUE(pressedLook);
  EXPECT_EQ(pressedLook->pressed, LookRGB::fromHex(0x131313));
  EXPECT_EQ(pressedLook->pressedText, LookRGB::fromHex(0x131313).ink());
  // No background is given, so the bar keeps the standard text although the key labels are inks.
  EXPECT_EQ(pressedLook->barText, StandardKeyColors::light.text);

  const auto labelled =
      KeyLook{.background = "18pro.burgundy", .text = KeyTextColor::black}.resolve(true);
  ASSERT_TRUE(labelled);
  // Black labels are 0x111111 in dark appearance, not pure black.
  EXPECT_EQ(labelled->barText, LookRGB::fromHex(0x111111));
  EXPECT_EQ(labelled->enterText, LookRGB::fromHex(0x111111));
}

// The return key follows the function colour in fill and label, while the character and pressed
// keys stay wholly standard.
TEST(ResolvedLook, AFunctionColourAloneColoursFunctionAndReturnKeys) {
  const LookRGB blue = LookRGB::fromHex(0x3478F6);
  const auto look = ResolvedLook::resolve({.function = blue}, false);
  const auto& s = StandardKeyColors::light;
  const ResolvedLook expected{std::nullopt, s.key,      blue,       blue,   s.pressed,
                              s.text,       blue.ink(), blue.ink(), s.text, s.text};
  EXPECT_EQ(look, expected);
  // With nothing given the standard keys come back; the key look alone calls that "absent".
  EXPECT_EQ(ResolvedLook::resolve({}, true),
            standardWithLabels(StandardKeyColors::dark, StandardKeyColors::dark.text));
}

} // namespace
} // namespace tessel
