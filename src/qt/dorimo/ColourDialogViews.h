#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>

#include "dialogs/HlsDialog.h"
#include "dialogs/RgbDialog.h"

class QLabel;
class QSlider;

namespace dorimo {

// The colour dialog "Color": the old and the new swatch with "→" between them, and sliders R, G
// and B.
class RgbDialogView final : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kSwatchWidth = 100;
    static constexpr int kSwatchHeight = 50;

    RgbDialogView(RgbDialog& model, QWidget* parent);

    QSlider* slider(int channel) const { return sliders_[channel]; }

  private:
    void Changed();
    void ShowSwatches();

    RgbDialog& model_;
    QLabel* oldSwatch_;
    QLabel* newSwatch_;
    QSlider* sliders_[3];
};

// The preview of the HLS dialog: paints the model's preview buffer and pans it with the mouse.
class HlsPreview final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 220;
    static constexpr int kHeight = 160;

    HlsPreview(HlsDialog& model, QWidget* parent);

    QSize sizeHint() const override { return {kWidth, kHeight}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    HlsDialog& model_;
};

// The dialog "HLS": the live preview and sliders H, L and S.
class HlsDialogView final : public QDialog {
    Q_OBJECT
  public:
    HlsDialogView(HlsDialog& model, QWidget* parent);

    QSlider* slider(int which) const { return sliders_[which]; }
    HlsPreview* preview() const { return preview_; }

  private:
    void Changed();

    HlsDialog& model_;
    HlsPreview* preview_;
    QSlider* sliders_[3];
};

}  // namespace dorimo
