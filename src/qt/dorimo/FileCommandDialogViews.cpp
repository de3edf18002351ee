/*
 * Ties model types to the dialog classes that show them, one registration for each pair.
 */
#include "qt/dorimo/FileCommandDialogViews.h"

#include "qt/dorimo/DialogViewRegistration.h"
#include "qt/dorimo/RenameRulesDialogView.h"
#include "qt/dorimo/SmallFileDialogViews.h"
#include "qt/dorimo/TargetFoldersDialogView.h"

namespace dorimo {

void RegisterFileCommandDialogViews() {
    // The view comes first, the model second. The template builds the view from a model reference
    // and a parent widget, so a view added here needs that constructor.
    RegisterDialogView<TargetFoldersDialogView, TargetFoldersDialog>();
    RegisterDialogView<RenameRulesDialogView, RenameRulesDialog>();
    RegisterDialogView<MoveDialogView, MoveDialog>();
    RegisterDialogView<RenameDialogView, RenameDialog>();
    RegisterDialogView<NewPictureDialogView, NewPictureDialog>();
    RegisterDialogView<ProgramPickerDialogView, ProgramPickerDialog>();
}

}  // namespace dorimo
