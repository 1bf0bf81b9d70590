#pragma once
// The capsule button of the panel and the onboarding window: filled with the label colour and
// lettered in the window colour, or outlined and lettered in the label colour.

#include <QAbstractButton>

namespace quillon {

class Pill final : public QAbstractButton {
  Q_OBJECT

public:
  static constexpr double fontSize = 13;
  static constexpr int horizontalPadding = 18;
  static constexpr int verticalPadding = 9;
  static constexpr double outlineWidth = 1;
  static constexpr double pressedOpacity = 0.75;

  Pill(const QString& text, bool filled, QWidget* parent = nullptr);

  bool filled() const { return filled_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // The capsule and the label at full opacity.
  void paintBody(QPaintDevice& device) const;

  bool filled_;
};

} // namespace quillon
