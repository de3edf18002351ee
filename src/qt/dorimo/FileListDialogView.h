#pragma once

#include <QDialog>

#include <string_view>

#include "dialogs/FileListDialog.h"

class QListWidget;

namespace dorimo {

// The palette list "Load Palette" and the pen list "Load Pen": the file names in the order the
// model found them, OK and Cancel; a double-click is OK on that line.
class FileListDialogView final : public QDialog {
    Q_OBJECT
  public:
    FileListDialogView(FileListDialog& model, std::u16string_view title, QWidget* parent);

    QListWidget* list() const { return list_; }

    void accept() override;

  private:
    FileListDialog& model_;
    QListWidget* list_;
};

}  // namespace dorimo
