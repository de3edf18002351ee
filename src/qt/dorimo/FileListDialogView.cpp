#include "qt/dorimo/FileListDialogView.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "qt/dorimo/ButtonRow.h"
#include "qt/host/QtHost.h"

namespace dorimo {

FileListDialogView::FileListDialogView(FileListDialog& model, std::u16string_view title,
                                       QWidget* parent)
    : QDialog(parent), model_(model), list_(new QListWidget(this)) {
    setWindowTitle(ToQString(title));
    list_->setObjectName(QStringLiteral("files"));
    for (const std::u16string& name : model.names()) list_->addItem(ToQString(name));
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(OkCancelRow(this));
}

void FileListDialogView::accept() {
    const QListWidgetItem* item = list_->currentItem();
    model_.chosenName = item != nullptr && item->isSelected() ? FromQString(item->text()) : u"";
    model_.Ok();
    QDialog::accept();
}

}  // namespace dorimo
