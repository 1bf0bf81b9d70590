/*
 * Holds the measurements of the phone models in a map that is built on first use and then only
 * read. build() fills one local ModelSpec per model and moves it into the map under its own kind;
 * small helpers supply what several models share. spec() looks a row up through all(), so both
 * hand out references into the same table, which stay valid while the program runs.
 */
#include "TesselCore/geometry/ModelTable.h"

namespace tessel::ModelTable {
namespace {

using Edge = ModelSpec::Button::Edge;

// The buttons of every model but the foldable.
std::vector<ModelSpec::Button> slabButtons() {
  // Each entry is edge, start and length in millimetres: the first runs from 27 to 36 along the
  // left edge.
  return {{Edge::left, 27, 9},
          {Edge::left, 44, 14},
          {Edge::left, 62, 14},
          {Edge::right, 46, 20},
          {Edge::right, 92, 16}};
}

// Every model but the foldable shares the camera's size and height.
ModelSpec::Camera islandCamera(double centreX) {
  // The callers pass half the screen's width, 201 for 402 and 210 for 420, which centres the
  // cut-out.
  return {centreX, 29.7, 126, 37.3};
}

// The 18 Pro's measurements, which the 18 repeats until its own are published.
ModelSpec proShape(ModelKind kind) {
  // Identifiers, colours and source stay empty here; each caller adds its own, and a caller that
  // adds no identifiers makes a model that detection cannot match.
  ModelSpec shape;
  shape.kind = kind;
  shape.body = {71.9, 150.0, 8.75};
  shape.cornerRadius = 11.8;
  shape.screen = {402, 874};
  shape.camera = islandCamera(201);
  shape.buttons = slabButtons();
  return shape;
}

std::map<ModelKind, ModelSpec> build() {
  std::map<ModelKind, ModelSpec> table;

  ModelSpec duo;
  duo.kind = ModelKind::duo;
  duo.identifiers = {"iPhone19,4"};
  duo.body = {84.1, 117.8, 11.3};
  // The open width is twice the closed width without its hinge: 2 × (84.1 - 1.8) = 164.6.
  duo.openBody = ModelSpec::Size3{164.6, 117.8, 5.2};
  duo.cornerRadius = 12.0;
  duo.screen = {466, 678};
  // Wider than high, unlike the outer screen, because the body opens sideways; width still comes
  // first.
  duo.innerScreen = ModelSpec::SizePt{951, 669};
  // Not centred like the others: 418 lies far to the right of the outer screen's middle at 233.
  duo.camera = {418, 47.67, 37, 37};
  // The top buttons start at 132.45 and 144.45, beyond the closed width of 84.1, so these
  // positions are along the open body's top edge of 164.6.
  duo.buttons = {{Edge::top, 132.45, 9.5},
                 {Edge::top, 144.45, 9.5},
                 {Edge::right, 30, 17},
                 {Edge::right, 58, 12}};
  duo.colors = {{"nightSky", 0x5A606D, 0x2B2F38}, {"starWhite", 0xE9E6E0, 0xF3F0EA}};
  duo.source = "Apple iPhone Duo 技術仕様（閉じて 84.1×117.8×11.3 mm、開いて 164.6×117.8×5.2 "
               "mm）。ボタンは Apple のユーザガイド。画面の型は Xcode の Duo シミュレーター";
  // Reading duo.kind beside the move is fine, since moving an enum member only copies it. emplace
  // keeps the first row when a kind comes twice, so a row with a wrong kind would be dropped
  // silently.
  table.emplace(duo.kind, std::move(duo));

  ModelSpec iphone17;
  iphone17.kind = ModelKind::iphone17;
  // The number in an identifier is not the model's number: iPhone18,3 is the iPhone 17, and
  // iPhone19,2 an 18 Pro.
  iphone17.identifiers = {"iPhone18,3"};
  // Width comes first here, whereas the source text gives the height first.
  iphone17.body = {71.5, 149.6, 7.95};
  iphone17.cornerRadius = 11.5;
  // Points, not pixels: 1206 / 3 = 402 and 2622 / 3 = 874 at the @3x scale named in the source.
  iphone17.screen = {402, 874};
  iphone17.camera = islandCamera(201);
  iphone17.buttons = slabButtons();
  iphone17.colors = {{"black", 0x3A3B3D, 0x2A2B2D},
                     {"white", 0xE6E6E3, 0xF2F2EF},
                     {"mistBlue", 0x9DB3C8, 0xB7C7D6},
                     {"sage", 0xA6B39A, 0xBFC8B4},
                     {"lavender", 0xB9AECB, 0xD0C7DD}};
  iphone17.source = "Apple iPhone 17 技術仕様（149.6×71.5×7.95 mm、2622×1206 @3x）";
  table.emplace(iphone17.kind, std::move(iphone17));

  ModelSpec iphone17Pro = proShape(ModelKind::iphone17Pro);
  // Two devices share this row, so both are drawn with the same body and screen.
  iphone17Pro.identifiers = {"iPhone18,1", "iPhone18,2"};
  iphone17Pro.colors = {{"silver", 0xD7D8DA, 0xE4E5E6},
                        {"cosmicOrange", 0xD9733A, 0xE0824A},
                        {"deepBlue", 0x2F3A55, 0x36425E}};
  iphone17Pro.source =
      "Apple iPhone 17 Pro 技術仕様（150.0×71.9×8.75 mm、2622×1206 @3x）。Pro Max も同じ形で出す";
  table.emplace(iphone17Pro.kind, std::move(iphone17Pro));

  // Has no identifiers, so ModelDetector::kind never returns this model; it is reached only by
  // naming its kind.
  ModelSpec iphone18 = proShape(ModelKind::iphone18);
  iphone18.colors = {{"silver", 0xD7D8DA, 0xE4E5E6}, {"black", 0x2E2F33, 0x3A3B3F}};
  iphone18.source = "iPhone 18 はまだ公表されていない（2026-11-25）。型番が分かるまで 18 Pro "
                    "の値を仮に使う";
  table.emplace(iphone18.kind, std::move(iphone18));

  ModelSpec iphone18Pro = proShape(ModelKind::iphone18Pro);
  iphone18Pro.identifiers = {"iPhone19,2", "iPhone19,3"};
  iphone18Pro.colors = {{"silver", 0xD7D8DA, 0xE4E5E6},
                        {"burgundy", 0x5C2530, 0x6A2C38},
                        {"glacier", 0xC9D8E2, 0xD8E4EC},
                        {"black", 0x2E2F33, 0x3A3B3F}};
  iphone18Pro.source =
      "Apple iPhone 18 Pro 技術仕様（150.0×71.9×8.75 mm、2622×1206 @3x）。Pro Max も同じ形で出す";
  table.emplace(iphone18Pro.kind, std::move(iphone18Pro));

  ModelSpec iphoneAir;
  iphoneAir.kind = ModelKind::iphoneAir;
  iphoneAir.identifiers = {"iPhone18,4"};
  iphoneAir.body = {74.7, 156.2, 5.64};
  iphoneAir.cornerRadius = 12.5;
  iphoneAir.screen = {420, 912};
  iphoneAir.camera = islandCamera(210);
  iphoneAir.buttons = slabButtons();
  iphoneAir.colors = {{"spaceBlack", 0x2B2C2F, 0x323336},
                      {"cloudWhite", 0xE9E8E4, 0xF4F3F0},
                      {"lightGold", 0xE3D3B5, 0xEDE2CC},
                      {"skyBlue", 0xC4D7E6, 0xD6E4EF}};
  iphoneAir.source = "Apple iPhone Air 技術仕様（156.2×74.7×5.64 mm、2736×1260 @3x）";
  table.emplace(iphoneAir.kind, std::move(iphoneAir));

  return table;
}

} // namespace

const std::map<ModelKind, ModelSpec>& all() {
  // A function-local static is initialised once, even when several threads make the first call
  // together.
  static const std::map<ModelKind, ModelSpec> table = build();
  return table;
}

const ModelSpec& spec(ModelKind kind) {
  const auto& table = all();
  const auto found = table.find(kind);
  // Only a value cast from outside the enumeration misses; it gets the fallback model's row.
  return found != table.end() ? found->second : table.at(ModelKind::iphone18Pro);
}

} // namespace tessel::ModelTable
