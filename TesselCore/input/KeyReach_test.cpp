#include "TesselCore/input/KeyReach.h"

#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "TesselCore/testing/NonFinite.h"

namespace tessel {
namespace {

using D = FlickDirection;

// Centre key 4 (な) spans x 140–212 and y 55–104; its middle half x 158–194, y 67.25–91.75.
// Its neighbours: 3 (た) on the left, 5 (は) on the right, 1 (か) above, 7 (や) below.
constexpr KeyMetrics standard{56, 72, 49, 6};
using nonfinite::infinity;
const double nan = std::nan("");

KeySlot center(int index) {
  return {KeySlot::Center{index}};
}

std::string describe(const std::optional<KeySlot>& slot) {
  if (!slot) {
    return "none";
  }
  if (const auto* key = std::get_if<KeySlot::Center>(&slot->value)) {
    return "centre " + std::to_string(key->index);
  }
  return "slot " + std::to_string(slot->ordinal());
}

TEST(KeyReach, LetterKeysAreTheKanaKeys) {
  for (int index = -1; index <= 12; ++index) {
    EXPECT_EQ(KeyReach::isLetterKey(index), index >= 0 && index <= 10 && index != 9) << index;
  }
}

TEST(KeyReach, LikelierNeighbourTakesTouchesNearTheSharedEdge) {
  const struct {
    const char* name;
    Point point;
    std::optional<NextKanaEstimate> estimate;
    std::optional<int> protect;
    std::optional<KeySlot> expected;
  } cases[] = {
      {"no estimate", {214, 80}, std::nullopt, std::nullopt, center(4)},
      // は 50 times as likely: the full quarter (18 points) up to the middle line at x 215.
      {"full reach", {197.01, 80}, NextKanaEstimate{{{"は", 0.98}}}, std::nullopt, center(5)},
      {"just beyond full reach",
       {197, 80},
       NextKanaEstimate{{{"は", 0.98}}},
       std::nullopt,
       center(4)},
      {"gap on the key's side",
       {214.9, 80},
       NextKanaEstimate{{{"は", 0.98}}},
       std::nullopt,
       center(5)},
      // Twice as likely (0.04 against 0.02 with the margin): an eighth, 9 points.
      {"half reach", {206.1, 80}, NextKanaEstimate{{{"ひ", 0.02}}}, std::nullopt, center(5)},
      {"beyond half reach", {205.9, 80}, NextKanaEstimate{{{"ひ", 0.02}}}, std::nullopt, center(4)},
      {"middle half never moves",
       {193.99, 91.7},
       NextKanaEstimate{{{"は", 1}}},
       std::nullopt,
       center(4)},
      {"middle half's top edge",
       {176, 67.25},
       NextKanaEstimate{{{"か", 1}}},
       std::nullopt,
       center(4)},
      {"equal shares",
       {214, 80},
       NextKanaEstimate{{{"な", 0.5}, {"ば", 0.5}}},
       std::nullopt,
       center(4)},
      {"touched key likelier",
       {214, 80},
       NextKanaEstimate{{{"な", 0.9}, {"は", 0.1}}},
       std::nullopt,
       center(4)},
      // Key 5 is touched and loses the touch to the likelier key 4 on its left.
      {"left neighbour",
       {216, 80},
       NextKanaEstimate{{{"な", 0.9}, {"は", 0.1}}},
       std::nullopt,
       center(4)},
      // Vertical reach is a quarter of the height, 12.25 points from the middle line at y 52.
      {"above", {176, 64.2}, NextKanaEstimate{{{"く", 1}}}, std::nullopt, center(1)},
      {"beyond reach above", {176, 64.3}, NextKanaEstimate{{{"く", 1}}}, std::nullopt, center(4)},
      {"below, from the gap", {176, 105}, NextKanaEstimate{{{"ゃ", 1}}}, std::nullopt, center(7)},
      {"two candidates, equal shares",
       {200, 60},
       NextKanaEstimate{{{"は", 0.5}, {"か", 0.5}}},
       std::nullopt,
       center(5)},
      {"two candidates, likelier wins",
       {200, 60},
       NextKanaEstimate{{{"は", 0.4}, {"か", 0.6}}},
       std::nullopt,
       center(1)},
      {"protected key keeps its touches",
       {214, 80},
       NextKanaEstimate{{{"は", 0.98}}},
       4,
       center(4)},
      {"another key protected", {214, 80}, NextKanaEstimate{{{"は", 0.98}}}, 5, center(5)},
      // The transform key 9 (x 62–134, y 165–214) and the punctuation key 11 (x 218–290) never
      // lose touches to key 10 between them, and never take any.
      {"transform key", {132, 190}, NextKanaEstimate{{{"わ", 1}}}, std::nullopt, center(9)},
      {"punctuation key", {220, 190}, NextKanaEstimate{{{"わ", 1}}}, std::nullopt, center(11)},
      {"next to the punctuation key",
       {210, 190},
       NextKanaEstimate{{{"、", 1}}},
       std::nullopt,
       center(10)},
      {"above the punctuation key",
       {250, 158},
       NextKanaEstimate{{{"？", 1}}},
       std::nullopt,
       center(8)},
      {"left column",
       {30, 80},
       NextKanaEstimate{{{"な", 1}}},
       std::nullopt,
       KeySlot{KeySlot::Left{1}}},
      {"outside", {-1, 80}, NextKanaEstimate{{{"な", 1}}}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = KeyReach::slot(c.point, standard, c.estimate, c.protect);
    EXPECT_EQ(found, c.expected) << describe(found);
  }
}

TEST(KeyReach, NonFiniteCoordinatesGetNoSlot) {
  const std::optional<NextKanaEstimate> estimate = NextKanaEstimate{{{"な", 1}}};
  for (const Point point : {Point{infinity, 80}, Point{-infinity, 80}, Point{80, infinity},
                            Point{nan, 80}, Point{80, nan}}) {
    SCOPED_TRACE(testing::Message() << point.x << ", " << point.y);
    EXPECT_EQ(KeyReach::slot(point, standard, std::nullopt), std::nullopt);
    EXPECT_EQ(KeyReach::slot(point, standard, estimate), std::nullopt);
  }
  // Even a panel too large to measure takes no touch at infinity.
  EXPECT_EQ(KeyReach::slot({infinity, 10}, KeyMetrics{infinity, infinity, infinity, 0}, estimate),
            std::nullopt);
}

// A flick vector at the angle from the horizontal, into the given quadrant.
struct Vector {
  double dx;
  double dy;
};
Vector at(double degrees, double xSign, double ySign) {
  const double radians = degrees * std::numbers::pi / 180;
  return {xSign * 20 * std::cos(radians), ySign * 20 * std::sin(radians)};
}

TEST(KeyReach, NearlyDiagonalFlickGoesToTheLikelierKana) {
  // Key 1: か, left き, up く, right け, down こ. Key 3: た, left ち, up つ, right て, down と.
  const NextKanaEstimate kuLikelier{{{"き", 0.2}, {"く", 0.7}}};
  const struct {
    const char* name;
    D resolved;
    int key;
    Vector vector;
    std::optional<NextKanaEstimate> estimate;
    D expected;
  } cases[] = {
      {"diagonal", D::left, 1, at(45, -1, -1), kuLikelier, D::up},
      {"11 degrees off", D::left, 1, at(34, -1, -1), kuLikelier, D::up},
      {"15 degrees off", D::left, 1, at(30, -1, -1), kuLikelier, D::left},
      {"steep side", D::up, 1, at(56, -1, -1), NextKanaEstimate{{{"き", 0.9}}}, D::left},
      {"other quadrant", D::right, 1, at(45, 1, 1), NextKanaEstimate{{{"こ", 0.6}, {"け", 0.3}}},
       D::down},
      {"up and right", D::right, 3, at(45, 1, -1), NextKanaEstimate{{{"つ", 1}}}, D::up},
      {"equal shares", D::left, 1, at(45, -1, -1), NextKanaEstimate{{{"き", 0.5}, {"く", 0.5}}},
       D::left},
      {"neither", D::left, 1, at(45, -1, -1), NextKanaEstimate{{{"な", 1}}}, D::left},
      {"no estimate", D::left, 1, at(45, -1, -1), std::nullopt, D::left},
      {"tap", D::center, 1, at(45, -1, -1), kuLikelier, D::center},
      {"transform key", D::left, 9, at(45, -1, -1), kuLikelier, D::left},
      {"index past the table", D::left, 12, at(45, -1, -1), kuLikelier, D::left},
      {"negative index", D::left, -1, at(45, -1, -1), kuLikelier, D::left},
      {"not a number", D::left, 1, {nan, -10}, kuLikelier, D::left},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyReach::direction(c.resolved, c.key, c.vector.dx, c.vector.dy, c.estimate),
              c.expected);
  }
}

} // namespace
} // namespace tessel
