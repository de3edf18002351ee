/*
 * Puts two dialogs over models that the caller owns: a desktop file dialog that asks where and in
 * which format to save, and a list of JPEG qualities. Both fill their controls from the model when
 * constructed and write back when accepted, so a cancelled dialog leaves the model as it was.
 */
#include "qt/dorimo/SaveAsDialogViews.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/Translation.h"
#include "qt/dorimo/ButtonRow.h"
#include "qt/host/HostNames.h"
#include "qt/host/QtHost.h"

namespace dorimo {
namespace {

QString NameFilterOf(PictureFormat format) {
    switch (format) {
        case PictureFormat::Jpeg:
            return QStringLiteral("JPEG (*.jpg *.jpeg *.jpe)");
        case PictureFormat::Bmp:
            return QStringLiteral("BMP (*.bmp)");
        case PictureFormat::Gif:
            return QStringLiteral("GIF (*.gif)");
        case PictureFormat::Png:
            break;
    }
    return QStringLiteral("PNG (*.png)");
}

}  // namespace

// The filters are built in the order of formats_, so an index into one fits the other. The filter
// shown first follows the extension of the proposed path, else the first format. FormatsOffered
// must give at least one format, as formats_[0] is read either way.
SaveAsDialogView::SaveAsDialogView(SaveAsDialog& model, QWidget* parent)
    : QFileDialog(parent), model_(model), formats_(model.FormatsOffered()) {
    setWindowTitle(ToQString(SaveAsDialog::kTitle));
    setAcceptMode(AcceptSave);
    setFileMode(AnyFile);
    setOption(DontConfirmOverwrite);
    QStringList filters;
    for (PictureFormat format : formats_) filters << NameFilterOf(format);
    setNameFilters(filters);
    const std::optional<PictureFormat> offered = FormatOfName(model.path);
    const auto chosen = std::find(formats_.begin(), formats_.end(), offered.value_or(formats_[0]));
    if (chosen != formats_.end()) selectNameFilter(filters[int(chosen - formats_.begin())]);
    selectFile(ToQString(model.path));
}

void SaveAsDialogView::done(int result) {
    if (result == Accepted) {
        const std::optional<std::u16string> chosen = FileTheDialogChose(*this);
        // Returning without the base call keeps the dialog open and the model unchanged.
        if (!chosen) return;
        model_.path = *chosen;
        // With PNG and JPEG offered in that order, the second filter gives index 1 and so
        // formats_[1], JPEG.
        const qsizetype filter = nameFilters().indexOf(selectedNameFilter());
        if (filter >= 0) model_.format = formats_[std::size_t(filter)];
    }
    QFileDialog::done(result);
}

JpegQualityDialogView::JpegQualityDialogView(JpegQualityDialog& model, QWidget* parent)
    : QDialog(parent), model_(model), quality_(new QComboBox(this)) {
    setWindowTitle(ToQString(JpegQualityDialog::kTitle));
    for (const char16_t* quality : SaveDialog::kQualities) quality_->addItem(ToQString(quality));
    quality_->setCurrentIndex(model.qualityIndex);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(ToQString(SaveDialog::kQualityLabel), this));
    row->addWidget(quality_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(OkCancelRow(this));
}

void JpegQualityDialogView::accept() {
    model_.qualityIndex = quality_->currentIndex();
    QDialog::accept();
}

}  // namespace dorimo
