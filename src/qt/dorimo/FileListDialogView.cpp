/*
 * Shows the model's file names as rows and hands the chosen one back. The rows are added in the
 * order of names(), so a row number is also an index into that vector, which accept() relies on.
 */
#include "qt/dorimo/FileListDialogView.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "platform/Utf8.h"
#include "qt/dorimo/ButtonRow.h"
#include "qt/host/QtHost.h"

namespace dorimo {

FileListDialogView::FileListDialogView(FileListDialog& model, std::u16string_view title,
                                       QWidget* parent)
    : QDialog(parent), model_(model), list_(new QListWidget(this)) {
    setWindowTitle(ToQString(title));
    list_->setObjectName(QStringLiteral("files"));
    for (const std::u16string& name : model.names()) list_->addItem(ToQString(ShownName(name)));
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(OkCancelRow(this));
}

void FileListDialogView::accept() {
    const QListWidgetItem* item = list_->currentItem();
    // An item can be current without being selected; it then counts as no choice, as in an empty
    // list, and the chosen name is empty.
    const int row = item != nullptr && item->isSelected() ? list_->row(item) : -1;
    // By its row: the name shown has the escapes of bytes that are not UTF-8.
    model_.chosenName = row >= 0 ? model_.names()[static_cast<std::size_t>(row)] : u"";
    // chosenName has to be set before Ok() runs on the model.
    model_.Ok();
    QDialog::accept();
}

}  // namespace dorimo
