/*
 * Writes geometry values as short text when a GoogleTest assertion on them fails. GoogleTest finds
 * the PrintTo overloads by argument-dependent lookup, so they must stay in the namespace of the
 * types they print. They are inline so that several test sources can include them.
 */
#pragma once
// Readable test failure output for points, sizes, rectangles and placement steps.

#include <ostream>
#include <variant>

#include "TesselCore/base/Geometry.h"
#include "TesselCore/geometry/PlacementAdjustment.h"

namespace tessel {

inline void PrintTo(const Point& point, std::ostream* out) {
  *out << "(" << point.x << ", " << point.y << ")";
}

inline void PrintTo(const Size& size, std::ostream* out) {
  *out << size.width << " × " << size.height;
}

inline void PrintTo(const Rect& rect, std::ostream* out) {
  *out << "(" << rect.origin.x << ", " << rect.origin.y << ", " << rect.size.width << ", "
       << rect.size.height << ")";
}

inline void PrintTo(const PlacementAdjustment& adjustment, std::ostream* out) {
  // The visitor needs one overload for each alternative of the variant: std::visit does not
  // compile if one is left uncovered, so a new step kind needs its own line here.
  struct Printer {
    std::ostream* out;
    void operator()(const PlacementAdjustment::RightMarginReduced& step) const {
      *out << "rightMarginReduced(" << step.to << ")";
    }
    void operator()(const PlacementAdjustment::BottomMarginReduced& step) const {
      *out << "bottomMarginReduced(" << step.to << ")";
    }
    void operator()(const PlacementAdjustment::AuxReduced& step) const {
      *out << "auxReduced(" << step.to << ")";
    }
    void operator()(const PlacementAdjustment::SafeBottomIgnored&) const {
      *out << "safeBottomIgnored";
    }
  };
  std::visit(Printer{out}, adjustment.value);
}

} // namespace tessel
