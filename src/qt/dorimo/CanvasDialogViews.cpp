/*
 * Registers a dialog factory for each canvas dialog model, so that the Qt host can build the
 * matching view when it is given that model.
 */
#include "qt/dorimo/CanvasDialogViews.h"

#include "qt/dorimo/ColourDialogViews.h"
#include "qt/dorimo/CommentDialogView.h"
#include "qt/dorimo/DialogViewRegistration.h"
#include "qt/dorimo/FileListDialogView.h"
#include "qt/dorimo/KeyCaptureDialogView.h"
#include "qt/dorimo/KeySettingsDialogView.h"
#include "qt/dorimo/ResizeDialogView.h"
#include "qt/dorimo/SaveAsDialogViews.h"
#include "qt/dorimo/SaveDialogView.h"
#include "qt/host/QtHost.h"

namespace dorimo {

void RegisterCanvasDialogViews() {
    RegisterDialogView<SaveDialogView, SaveDialog>();
    RegisterDialogView<SaveAsDialogView, SaveAsDialog>();
    RegisterDialogView<JpegQualityDialogView, JpegQualityDialog>();
    RegisterDialogView<CommentDialogView, CommentDialog>();
    RegisterDialogView<KeySettingsDialogView, KeySettingsDialog>();
    RegisterDialogView<KeyCaptureDialogView, KeyCaptureDialog>();
    RegisterDialogView<RgbDialogView, RgbDialog>();
    RegisterDialogView<HlsDialogView, HlsDialog>();
    RegisterDialogView<ResizeDialogView, ResizeDialog>();
    // PaletteListDialog and PenListDialog share FileListDialogView, whose constructor also takes a
    // title. RegisterDialogView only writes `new View(model, parent)`, so these two factories are
    // spelled out, each with the title of its own model class.
    RegisterDialog<PaletteListDialog>([](PaletteListDialog& model, QWidget* parent) {
        return std::unique_ptr<QDialog>(
            new FileListDialogView(model, PaletteListDialog::kTitle, parent));
    });
    RegisterDialog<PenListDialog>([](PenListDialog& model, QWidget* parent) {
        return std::unique_ptr<QDialog>(
            new FileListDialogView(model, PenListDialog::kTitle, parent));
    });
}

}  // namespace dorimo
