/*
 * Puts slider widgets over two colour models and draws back the pixel buffers those models make.
 * In the RGB dialog a moved slider runs Changed, which hands the three values to the model and
 * refreshes the swatches at once. In the HLS dialog Changed passes the shifts on and only asks for
 * a repaint; HlsPreview fetches the buffer when it paints. HlsPreview and its dialog hold the same
 * model by reference, so it must outlive both. The models change while the sliders move, not when
 * OK is pressed.
 */
#include "qt/dorimo/ColourDialogViews.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include "qt/dorimo/ButtonRow.h"
#include "qt/host/QtHost.h"

namespace dorimo {
namespace {

// The range has to come before the value, because QSlider clamps a value to its current range:
// with the default of 0 to 99, a red of 200 would start as 99.
QSlider* MakeSlider(QWidget* parent, const char* name, int low, int high, int value) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setRange(low, high);
    slider->setValue(value);
    return slider;
}

// The sliders with their labels in rows, above OK and Cancel.
void LayOut(QDialog* dialog, QWidget* top, const QString (&labels)[3],
            QSlider* const (&sliders)[3]) {
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(labels[i], dialog), i, 0);
        grid->addWidget(sliders[i], i, 1);
    }
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(top, 0, Qt::AlignHCenter);
    layout->addLayout(grid);
    layout->addLayout(OkCancelRow(dialog));
}

}  // namespace

RgbDialogView::RgbDialogView(RgbDialog& model, QWidget* parent)
    : QDialog(parent), model_(model), oldSwatch_(new QLabel(this)), newSwatch_(new QLabel(this)) {
    setWindowTitle(ToQString(RgbDialog::kTitle));
    const PaletteEntry c = model.newColour;
    sliders_[0] = MakeSlider(this, "red", 0, 255, c.red);
    sliders_[1] = MakeSlider(this, "green", 0, 255, c.green);
    sliders_[2] = MakeSlider(this, "blue", 0, 255, c.blue);
    // Connected only now that the three sliders exist and hold their start values. Setting a value
    // earlier would run Changed, which reads the whole array, while later entries were still
    // unset.
    for (QSlider* slider : sliders_) {
        connect(slider, &QSlider::valueChanged, this, &RgbDialogView::Changed);
    }
    oldSwatch_->setObjectName(QStringLiteral("oldSwatch"));
    newSwatch_->setObjectName(QStringLiteral("newSwatch"));
    oldSwatch_->setFixedSize(kSwatchWidth, kSwatchHeight);
    newSwatch_->setFixedSize(kSwatchWidth, kSwatchHeight);

    auto* swatches = new QWidget(this);
    auto* row = new QHBoxLayout(swatches);
    row->addWidget(oldSwatch_);
    row->addWidget(new QLabel(QStringLiteral("→"), swatches));
    row->addWidget(newSwatch_);
    LayOut(this, swatches, {QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B")},
           sliders_);
    // The start values were set before the signals were connected, so the first swatches have to
    // be drawn here.
    ShowSwatches();
}

void RgbDialogView::Changed() {
    model_.SetColour(sliders_[0]->value(), sliders_[1]->value(), sliders_[2]->value());
    ShowSwatches();
}

void RgbDialogView::ShowSwatches() {
    const PixelBuffer swatch = model_.Swatch();
    // Without a buffer the labels keep the pixmaps they had.
    if (swatch.bits == nullptr) return;
    // Each static shows the top-left part of its half, labels included.
    const QImage image = ToQImage(swatch);
    oldSwatch_->setPixmap(QPixmap::fromImage(image.copy(0, 0, kSwatchWidth, kSwatchHeight)));
    // The new colour's half begins at kHalfWidth in the same buffer, so only the x offset differs
    // from the old swatch.
    newSwatch_->setPixmap(
        QPixmap::fromImage(image.copy(RgbDialog::kHalfWidth, 0, kSwatchWidth, kSwatchHeight)));
}

HlsPreview::HlsPreview(HlsDialog& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("preview"));
    setFixedSize(kWidth, kHeight);
}

void HlsPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The background is filled first, so that a missing buffer, or one smaller than the widget,
    // leaves plain window colour around it.
    painter.fillRect(rect(), palette().window());
    const PixelBuffer preview = model_.Preview();
    if (preview.bits != nullptr) painter.drawImage(0, 0, ToQImage(preview));
}

void HlsPreview::mousePressEvent(QMouseEvent* event) {
    // The buffer is painted at (0, 0), so widget coordinates and preview coordinates share their
    // origin and need no offset.
    const QPoint p = event->position().toPoint();
    model_.StylusDown(p.x(), p.y());
}

void HlsPreview::mouseMoveEvent(QMouseEvent* event) {
    // Moves count only while the model reports a drag; others neither reach it nor cause a
    // repaint.
    if (!model_.dragging()) return;
    const QPoint p = event->position().toPoint();
    model_.StylusMove(p.x(), p.y());
    update();
}

void HlsPreview::mouseReleaseEvent(QMouseEvent*) {
    model_.StylusUp();
}

HlsDialogView::HlsDialogView(HlsDialog& model, QWidget* parent)
    : QDialog(parent), model_(model), preview_(new HlsPreview(model, this)) {
    setWindowTitle(ToQString(HlsDialog::kTitle));
    // The three values are shifts in either direction, so each range is symmetric and 0, the
    // start, is its middle.
    sliders_[0] = MakeSlider(this, "hue", -HlsDialog::kMaxHue, HlsDialog::kMaxHue, 0);
    sliders_[1] = MakeSlider(this, "lightness", -HlsDialog::kMaxPercent, HlsDialog::kMaxPercent, 0);
    sliders_[2] =
        MakeSlider(this, "saturation", -HlsDialog::kMaxPercent, HlsDialog::kMaxPercent, 0);
    for (QSlider* slider : sliders_) {
        connect(slider, &QSlider::valueChanged, this, &HlsDialogView::Changed);
    }
    // The model learns the widget's fixed size here, before the first paint asks it for a preview.
    model_.SetPreviewArea(HlsPreview::kWidth, HlsPreview::kHeight);
    LayOut(this, preview_, {QStringLiteral("H"), QStringLiteral("L"), QStringLiteral("S")},
           sliders_);
}

void HlsDialogView::Changed() {
    model_.SetShifts(sliders_[0]->value(), sliders_[1]->value(), sliders_[2]->value());
    // update() only schedules a paint, so several quick slider steps can end in one, which shows
    // the latest shifts.
    preview_->update();
}

}  // namespace dorimo
