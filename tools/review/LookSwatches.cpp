// A sheet of every body colour resolved as the surroundings alone and as the key colour alone,
// in light and dark appearance, drawn as a small keyboard with labels on each kind of key and
// their contrast ratios, for a person to judge how readable the resolved label colours are.

#include "LookSwatches.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>

#include "ReviewFile.h"
#include "TesselCore/look/KeyLook.h"
#include "TesselCore/look/StandardKeyColors.h"

namespace tessel::review {
namespace {

// The keyboard's own background behind a look that sets none (a stand-in for the system's).
constexpr LookRGB plainLightBackground = LookRGB::fromHex(0xD1D4DA);
constexpr LookRGB plainDarkBackground = LookRGB::fromHex(0x2B2B2D);

// The width fits the row of keys in swatch(): the last one starts at 212 and is 70 wide, which
// leaves 8 of the 290, the same as on the left. Change them together.
constexpr int swatchWidth = 290;
constexpr int swatchHeight = 96;
constexpr int labelColumnWidth = 230;
constexpr int headerHeight = 40;
constexpr int gap = 8;

// Rounds to one decimal, so 4.46 is shown as 4.5; a ratio close to a limit needs the exact value.
std::string ratio(const LookRGB& text, const LookRGB& fill) {
  char out[16];
  std::snprintf(out, sizeof out, "%.1f", text.contrast(fill));
  return out;
}

// Draws one key, its label and, 12 below the key's bottom edge, the contrast ratio of the two. The
// label goes into the markup as it is, so it must not contain characters such as < or &.
void key(std::ostream& svg, int x, int y, int width, const LookRGB& fill, const LookRGB& text,
         const char* label) {
  svg << "<rect x='" << x << "' y='" << y << "' width='" << width << "' height='34' rx='5' fill='"
      << css(fill) << "'/>"
      << "<text x='" << x + width / 2 << "' y='" << y + 23 << "' fill='" << css(text)
      << "' font-size='16' text-anchor='middle'>" << label << "</text>"
      << "<text x='" << x + width / 2 << "' y='" << y + 46 << "' fill='#888' font-size='9' "
      << "text-anchor='middle'>" << ratio(text, fill) << ":1</text>";
}

void swatch(std::ostream& svg, int x, int y, const KeyLook& look, bool dark) {
  const auto resolved = look.resolve(dark);
  // A look that does not resolve leaves its cell blank; the caller still moves on to the next
  // column, so the others keep their places.
  if (!resolved) {
    return;
  }
  // The bar text sits directly on the background, so its ratio is measured against this colour,
  // including when the plain one fills in.
  const LookRGB background =
      resolved->background.value_or(dark ? plainDarkBackground : plainLightBackground);
  svg << "<rect x='" << x << "' y='" << y << "' width='" << swatchWidth << "' height='"
      << swatchHeight << "' fill='" << css(background) << "' stroke='#999'/>";
  svg << "<text x='" << x + 8 << "' y='" << y + 16 << "' fill='" << css(resolved->barText)
      << "' font-size='12'>ABC ☺ 候補 " << ratio(resolved->barText, background) << ":1</text>";
  // The keys start 28 down to clear the bar text; with their height of 34 and the ratios below
  // them they end within the 96 of the swatch.
  const int keysTop = y + 28;
  key(svg, x + 8, keysTop, 62, resolved->key, resolved->keyText, "あ");
  key(svg, x + 78, keysTop, 62, resolved->pressed, resolved->pressedText, "か");
  key(svg, x + 148, keysTop, 56, resolved->function, resolved->functionText, "⌫");
  key(svg, x + 212, keysTop, 70, resolved->enter, resolved->enterText, "改行");
}

} // namespace

bool writeLookSwatches(const std::filesystem::path& file) {
  const auto& colors = KeyLook::colors();
  // Four columns of 290 + 8 after the 230 for the labels make the sheet 1422 wide; the height
  // grows by 104 for each colour.
  const int width = labelColumnWidth + 4 * (swatchWidth + gap);
  const int height = headerHeight + static_cast<int>(colors.size()) * (swatchHeight + gap);
  std::ostringstream svg;
  svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='" << height
      << "' font-family='Noto Sans CJK JP, sans-serif'>"
      << "<rect width='100%' height='100%' fill='#FFFFFF'/>";
  // These must stay in the same order as the look and appearance pairs in the loop below, which
  // fill the columns from left to right.
  const char* headings[] = {"surroundings, light", "surroundings, dark", "key, light", "key, dark"};
  for (int column = 0; column < 4; ++column) {
    svg << "<text x='" << labelColumnWidth + column * (swatchWidth + gap) << "' y='24' "
        << "font-size='14'>" << headings[column] << "</text>";
  }
  for (std::size_t row = 0; row < colors.size(); ++row) {
    const auto& color = colors[row];
    const int y = headerHeight + static_cast<int>(row) * (swatchHeight + gap);
    svg << "<rect x='8' y='" << y + 8 << "' width='28' height='28' fill='" << css(color.rgb)
        << "' stroke='#999'/><text x='44' y='" << y + 20 << "' font-size='13'>" << color.name
        << "</text><text x='44' y='" << y + 38 << "' font-size='10' fill='#666'>" << color.id << " "
        << css(color.rgb) << (color.rgb.isDark() ? " dark" : "") << "</text>";
    // Only one field is set in each look; the others keep their defaults, so the effect of the
    // colour in that one role can be seen.
    const KeyLook asSurroundings{.background = color.id};
    const KeyLook asKeys{.key = color.id};
    int x = labelColumnWidth;
    // Only the first element names std::pair; the list's element type is deduced from it and the
    // bare braces convert to that type.
    for (const auto& [look, dark] : {std::pair{asSurroundings, false},
                                     {asSurroundings, true},
                                     {asKeys, false},
                                     {asKeys, true}}) {
      swatch(svg, x, y, look, dark);
      x += swatchWidth + gap;
    }
  }
  svg << "</svg>\n";

  return writeFile(file, svg.str());
}

} // namespace tessel::review
