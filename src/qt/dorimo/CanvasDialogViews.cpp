#include "qt/dorimo/CanvasDialogViews.h"

#include "qt/dorimo/ColourDialogViews.h"
#include "qt/dorimo/CommentDialogView.h"
#include "qt/dorimo/FileListDialogView.h"
#include "qt/dorimo/KeyCaptureDialogView.h"
#include "qt/dorimo/KeySettingsDialogView.h"
#include "qt/dorimo/SaveDialogView.h"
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

void RegisterCanvasDialogViews() {
    Register<SaveDialogView, SaveDialog>();
    Register<CommentDialogView, CommentDialog>();
    Register<KeySettingsDialogView, KeySettingsDialog>();
    Register<KeyCaptureDialogView, KeyCaptureDialog>();
    Register<RgbDialogView, RgbDialog>();
    Register<HlsDialogView, HlsDialog>();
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
