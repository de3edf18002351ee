#pragma once

#include <QFileDialog>
#include <QStringList>

#include <string_view>

#include "peneditor/FileDialogModel.h"

namespace dorimo {

// Qt name filters for a filter text of the form "Pen Files (*.pen)|*.pen|All Files (*.*)|*.*||":
// each description with its patterns in brackets. "*.*" becomes "*", which on this platform is
// what matches every file.
QStringList NameFiltersFrom(std::u16string_view filter);

// The standard Qt file dialog for a FileDialogModel: it offers the model's name, filters and
// default extension, and writes the chosen path back into the model when it is accepted: the
// file's own bytes also where its name is not UTF-8, and not accepted where that name reads like
// another file's.
class FileDialogView : public QFileDialog {
    Q_OBJECT

  public:
    FileDialogView(FileDialogModel& model, QWidget* parent);

    void done(int result) override;

  private:
    FileDialogModel& model_;
};

// Makes the Qt host show FileDialogView for every FileDialogModel. Tests register a factory of
// their own for the model type afterwards to answer the dialogs themselves.
void RegisterFileDialogView();

}  // namespace dorimo
