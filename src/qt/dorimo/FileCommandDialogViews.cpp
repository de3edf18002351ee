#include "qt/dorimo/FileCommandDialogViews.h"

#include "qt/dorimo/RenameRulesDialogView.h"
#include "qt/dorimo/SmallFileDialogViews.h"
#include "qt/dorimo/TargetFoldersDialogView.h"
#include "qt/host/QtHost.h"

namespace dorimo {
namespace {

template <class View, class Model>
void Register() {
    RegisterDialog<Model>([](Model& model, QWidget* parent) {
        return std::unique_ptr<QDialog>(new View(model, parent));
    });
}

}  // namespace

void RegisterFileCommandDialogViews() {
    Register<TargetFoldersDialogView, TargetFoldersDialog>();
    Register<RenameRulesDialogView, RenameRulesDialog>();
    Register<MoveDialogView, MoveDialog>();
    Register<RenameDialogView, RenameDialog>();
    Register<NewPictureDialogView, NewPictureDialog>();
    Register<ProgramPickerDialogView, ProgramPickerDialog>();
}

}  // namespace dorimo
