// Swatch sheets of resolved themes: one sheet per draw style with every palette as a small key
// grid, and one sheet of the style presets in light and dark appearance and each key shape,
// plain and with colours. Fills carry their opacity, labels their colour, borders and a rough
// first shadow are drawn, so a person can spot a transposed table value.

#include "ThemeSwatches.h"

#include <sstream>
#include <string>

#include "ReviewFile.h"
#include "TesselCore/look/KeyTheme.h"
#include "TesselCore/look/PaletteLook.h"

namespace tessel::review {
namespace {

// The size of one grid cell, including the title and the gaps; swatch() places its contents by
// fixed offsets that have to fit within it.
constexpr int cellWidth = 250;
constexpr int cellHeight = 120;
constexpr int titleHeight = 18;
constexpr LookRGB ownBackground = LookRGB::fromHex(0xD1D4DA); // stands in for the system's

// Writes the colour and its opacity as two attributes of the tag that is still open, so attribute
// must be one with an "-opacity" partner, such as fill or stroke.
void paint(std::ostream& svg, const ThemeColor& color, const char* attribute) {
  svg << ' ' << attribute << "='" << css(color.rgb) << "' " << attribute << "-opacity='"
      << color.alpha << "'";
}

void face(std::ostream& svg, int x, int y, int width, const ThemeFace& f, double radius,
          const char* label) {
  // Must match the 30 that swatch() multiplies the corner ratio by, or the corners would no longer
  // be in proportion to the key.
  constexpr int height = 30;
  // The shadow goes first so that the key lies over it; it shows through where the fill is not
  // opaque. Just the first shadow is drawn, with hard edges.
  if (!f.dropShadows.empty()) {
    const ThemeShadow& s = f.dropShadows.front();
    svg << "<rect x='" << x + s.offsetX << "' y='" << y + s.offsetY << "' width='" << width
        << "' height='" << height << "' rx='" << radius << "' fill='" << css(s.color)
        << "' fill-opacity='" << s.opacity << "'/>";
  }
  // The tag stays open while paint() adds the fill and, for a border with a width, the stroke; the
  // "/>" further down closes it.
  svg << "<rect x='" << x << "' y='" << y << "' width='" << width << "' height='" << height
      << "' rx='" << radius << "'";
  paint(svg, f.fill, "fill");
  if (f.borderWidth > 0) {
    paint(svg, f.border, "stroke");
    svg << " stroke-width='" << f.borderWidth << "'";
  }
  svg << "/><text x='" << x + width / 2 << "' y='" << y + 20
      << "' font-size='14' text-anchor='middle'";
  paint(svg, f.text, "fill");
  svg << ">" << label << "</text>";
}

// Draws from back to front: title, plate, the board if the theme has one, then the keys and the
// bar text. The plate is 240 by 96, and the board lies 3 inside it on each side, 234 by 90.
void swatch(std::ostream& svg, int x, int y, const std::string& title, const ResolvedTheme& t) {
  svg << "<text x='" << x << "' y='" << y + 12 << "' font-size='11'>" << title << "</text>";
  const int top = y + titleHeight;
  svg << "<rect x='" << x << "' y='" << top << "' width='" << cellWidth - 10 << "' height='"
      << cellHeight - titleHeight - 6 << "' fill='" << css(t.plate.value_or(ownBackground)) << "'"
      << (t.plateCard ? " rx='10'" : "") << "/>";
  if (t.board) {
    svg << "<rect x='" << x + 3 << "' y='" << top + 3 << "' width='" << cellWidth - 16
        << "' height='" << cellHeight - titleHeight - 12 << "' rx='" << t.board->cornerRadius
        << "'";
    paint(svg, t.board->fill, "fill");
    svg << "/>";
  }
  // The ratio is a share of the key's height of 30, so a theme without one gets 0.15 * 30 = 4.5.
  const double radius = t.cornerRatio.value_or(0.15) * 30;
  face(svg, x + 8, top + 8, 50, t.faceFor(KeyRole::key, false), radius, "あ");
  // Keys drawn with true as the second argument show the other state of the role's face, next to
  // one with false, so the two can be compared.
  face(svg, x + 64, top + 8, 50, t.faceFor(KeyRole::key, true), radius, "か");
  face(svg, x + 120, top + 8, 50, t.faceFor(KeyRole::function, false), radius, "ABC");
  face(svg, x + 176, top + 8, 56, t.faceFor(KeyRole::delete_, false), radius, "⌫");
  face(svg, x + 8, top + 46, 106, t.faceFor(KeyRole::space, false), radius, "空白");
  face(svg, x + 120, top + 46, 50, t.faceFor(KeyRole::function, true), radius, "記");
  face(svg, x + 176, top + 46, 56, t.faceFor(KeyRole::enter, false), radius, "改行");
  svg << "<text x='" << x + 8 << "' y='" << top + 94 << "' font-size='10' fill='" << css(t.barText)
      << "'>候補 ABC" << (t.isDark ? " (dark)" : "") << "</text>";
}

// The body holds bare elements without a root; the size is counted in cells, so a swatch outside
// the given columns and rows would be cut off.
bool sheet(const std::filesystem::path& file, int columns, int rows, const std::string& body) {
  std::ostringstream svg;
  svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << columns * cellWidth << "' height='"
      << rows * cellHeight << "' font-family='Noto Sans CJK JP, sans-serif'>"
      << "<rect width='100%' height='100%' fill='#FFFFFF'/>" << body << "</svg>\n";
  return writeFile(file, svg.str());
}

} // namespace

bool writeThemeSwatches(const std::filesystem::path& folder) {
  bool written = true;
  constexpr int columns = 6;
  for (DrawStyle draw : allCases<DrawStyle>()) {
    std::ostringstream svg;
    const auto& palettes = Palette::all();
    for (std::size_t i = 0; i < palettes.size(); ++i) {
      // Fills the grid row by row: palette 7 goes to column 1 of row 1, so its cell starts at x
      // 250 and y 120.
      const int x = static_cast<int>(i % columns) * cellWidth;
      const int y = static_cast<int>(i / columns) * cellHeight;
      swatch(svg, x + 5, y + 2, palettes[i].id,
             PaletteLook::resolve(palettes[i], draw, KeyFace::standard));
    }
    // Rounds up so that a part-filled last row still counts: 13 palettes give (13 + 5) / 6 = 3
    // rows.
    const int rows = static_cast<int>((palettes.size() + columns - 1) / columns);
    written = sheet(folder / ("palette-looks-" + std::string(toRaw(draw)) + ".svg"), columns, rows,
                    svg.str()) &&
              written;
  }

  // The second sheet has two rows for each style, plain and then coloured, with the shapes in
  // light appearance on the left and in dark on the right.
  std::ostringstream svg;
  int row = 0;
  for (KeyStyle style : allCases<KeyStyle>()) {
    for (bool coloured : {false, true}) {
      int column = 0;
      for (bool dark : {false, true}) {
        for (KeyShape shape : allCases<KeyShape>()) {
          // A new theme for each cell, so that nothing set for one carries over; in the plain rows
          // the colour fields keep their defaults.
          KeyTheme theme;
          theme.style = style;
          theme.shape = shape;
          if (coloured) {
            theme.plate = "3A3F4A";
            theme.key = "F0E6D2CC";
            theme.enter = "2E7D32";
            theme.text = "202020";
            theme.accent = "FF6F00";
          }
          const std::string title = std::string(toRaw(style)) + (coloured ? " coloured" : "") +
                                    (dark ? " dark " : " light ") + std::string(toRaw(shape));
          swatch(svg, column * cellWidth + 5, row * cellHeight + 2, title,
                 theme.resolve(KeyLook{}, dark));
          ++column;
        }
      }
      ++row;
    }
  }
  // row has gone up once per finished row, so it is now the number of rows. The width is fixed at
  // 6 columns, which is two appearances of three shapes; more shapes would need a wider sheet.
  return sheet(folder / "style-themes.svg", 6, row, svg.str()) && written;
}

} // namespace tessel::review
