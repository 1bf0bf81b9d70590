#pragma once
// The physical measurements of one phone model, for drawing it in its real proportions: body
// and screen sizes, the camera cut-out, the hardware buttons and the body colours.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/base/RawEnum.h"
#include "TesselCore/geometry/ModelKind.h"

namespace tessel {

struct ModelSpec {
  // Millimetres: width, height, depth.
  struct Size3 {
    double w = 0;
    double h = 0;
    double d = 0;
    bool operator==(const Size3&) const = default;
  };
  // Points, portrait: width, height.
  struct SizePt {
    double w = 0;
    double h = 0;
    bool operator==(const SizePt&) const = default;
  };
  // The front camera cut-out on the screen, in points: centre x, centre y, width, height.
  struct Camera {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    bool operator==(const Camera&) const = default;
  };
  // A hardware button on an edge of the body, in millimetres along that edge.
  struct Button {
    enum class Edge { left, right, top };
    Edge edge = Edge::left;
    double from = 0;
    double length = 0;
    bool operator==(const Button&) const = default;
  };
  // A body colour: 0xRRGGBB of the frame (the body's edges) and of the back.
  struct BodyColor {
    std::string id;
    std::uint32_t frame = 0;
    std::uint32_t back = 0;
    bool operator==(const BodyColor&) const = default;
  };

  // Width of the foldable's hinge in the closed body: 84.1 - 82.3 in double precision.
  static constexpr double duoHinge = 1.7999999999999972;

  ModelKind kind = ModelKind::iphone18Pro;
  std::vector<std::string> identifiers; // machine identifiers of this model's devices
  Size3 body;                           // the closed body of the foldable
  std::optional<Size3> openBody;        // the foldable's open body only
  double cornerRadius = 0;              // of the body outline, millimetres
  SizePt screen;                        // the (outer) screen
  std::optional<SizePt> innerScreen;    // the foldable's inner screen only
  Camera camera;                        // on `screen`
  std::vector<Button> buttons;
  std::vector<BodyColor> colors; // the first one unless the user chose another
  std::string source;            // where the values come from

  // The border b, equal on all four sides, that leaves the body with the screen's aspect
  // ratio: (bodyW × screenH − bodyH × screenW) / (2 × (screenH − screenW)).
  static double uniformBezel(double bodyW, double bodyH, double screenW, double screenH);
  // The uniform bezel of the body around `screen`; the foldable's closed body counts without
  // its hinge.
  double bezel() const;
  // The uniform bezel of the open body around the inner screen; absent unless both exist.
  std::optional<double> innerBezel() const;

  bool operator==(const ModelSpec&) const = default;
};

// The raw value of each button edge, in declaration order.
template <>
inline constexpr auto rawCases<ModelSpec::Button::Edge> = rawTable<ModelSpec::Button::Edge>({
    {ModelSpec::Button::Edge::left, "left"},
    {ModelSpec::Button::Edge::right, "right"},
    {ModelSpec::Button::Edge::top, "top"},
});

} // namespace tessel
