#pragma once
// The pairing QR code at a fixed size, scaled without smoothing so that the modules stay sharp.

#include <QImage>
#include <QWidget>

namespace quillon {

class QrView final : public QWidget {
  Q_OBJECT

public:
  QrView(QImage code, int side, QWidget* parent = nullptr);

  const QImage& code() const { return code_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QImage code_;
};

} // namespace quillon
