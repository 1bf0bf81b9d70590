#pragma once
// The dot mark of the panel and the onboarding window: a ring when not filled, a disc when
// filled; a change of `filled` springs from one to the other.

#include <QVariantAnimation>
#include <QWidget>

namespace quillon {

class DotMark final : public QWidget {
  Q_OBJECT

public:
  static constexpr double lineWidth = 1.2;
  // The ring's opacity and the disc's scale when hidden: the disc never quite vanishes.
  static constexpr double hiddenDiscScale = 0.001;
  // A spring of response 0.35 s and damping fraction 0.7, as an easing curve of that length
  // with the spring's overshoot of about 5 %.
  static constexpr int springMilliseconds = 350;
  static constexpr double springOvershoot = 1.115;
  // Room around the circle for the outer half of the ring's line and the spring's overshoot.
  static constexpr int margin = 2;

  DotMark(bool filled, double size, QWidget* parent = nullptr);

  bool filled() const { return filled_; }
  // Animates to the new value; the same value changes nothing.
  void setFilled(bool filled);
  // The circle's diameter, in points (the widget is a little larger).
  double markSize() const { return size_; }
  // 0 while the ring shows, 1 while the disc shows, in between (and a little beyond) during a
  // change.
  double fill() const { return fill_; }
  // The change in progress, for tests that step through it.
  QVariantAnimation& fillAnimation() { return animation_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool filled_;
  double size_;
  double fill_;
  QVariantAnimation animation_;
};

} // namespace quillon
