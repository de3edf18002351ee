/*
 * Carries out the pen editor's menu commands and keeps its screen buffer in step with the edited
 * set. Commands that would lose changes first pass AllowedToDiscard, which relies on `modified`.
 * Once the set is replaced, the tip and eraser mode are reset and FullRedraw paints the parts
 * again. Drawing goes into the buffer, and the changed rectangles gather in `update_` until the
 * window takes them.
 */
#include "peneditor/PenEditor.h"

#include "peneditor/EditorDrawing.h"
#include "peneditor/EditorLayout.h"
#include "peneditor/FileDialogModel.h"
#include "pens/PenFile.h"
#include "picture/Raster.h"
#include "platform/Translation.h"

namespace dorimo {
namespace {

constexpr ScreenText kDiscardQuestion = Tr(u"変更内容を破棄しますか？");
constexpr ScreenText kNewQuestion = Tr(u"変更内容を破棄して新規に作成ますか？");
constexpr std::u16string_view kPenFilter = u"Pen Files (*.pen)|*.pen|All Files (*.*)|*.*||";
constexpr std::u16string_view kTextFilter = u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";

}  // namespace

PenEditor::PenEditor(Host& host, CloseClient& window) : host_(host), window_(window) {
    // Without the memory for its screen the editor draws nothing and the window stays blank.
    if (screen_.CreateSurface(editorlayout::kScreenWidth, editorlayout::kScreenHeight)) {
        FillWhite(Screen(), 0, 0, editorlayout::kScreenWidth, editorlayout::kScreenHeight);
    }
    FullRedraw();
}

// Without changes the question is skipped and the answer is yes. Any reply other than Yes counts
// as a refusal.
bool PenEditor::AllowedToDiscard(std::u16string_view question) {
    return !state_.modified || host_.ShowMessage(question, MessageButtons::YesNo,
                                                 MessageIcon::Question) == MessageAnswer::Yes;
}

void PenEditor::FullRedraw() {
    RedrawSliders();
    update_.Add(DrawGrid(Screen(), state_.set.pattern[state_.currentTip], art_));
    RedrawPalette();
    update_.Add(DrawModeButtons(Screen(), state_.eraserMode, art_));
    RedrawTestArea();
    // Adds the full screen as well, since the parts drawn above don't cover the white between
    // them, which the window also needs.
    update_.Add({0, 0, editorlayout::kScreenWidth, editorlayout::kScreenHeight});
}

void PenEditor::RedrawSliders() {
    update_.Add(DrawSliders(Screen(), state_.paintValue, state_.previewDensity));
}

// Needed after a change of the set, the current tip or the preview density, since the previews
// depend on all three.
void PenEditor::RedrawPalette() {
    update_.Add(DrawPalette(Screen(), state_.set, state_.currentTip, state_.previewDensity));
}

void PenEditor::RedrawTestArea() {
    testArea_.Clear();
    update_.Add(testArea_.ShowOn(Screen()));
}

// The paint value, preview density and pen path survive, so the next Save still offers the earlier
// file name.
void PenEditor::New() {
    if (!AllowedToDiscard(kNewQuestion)) return;
    state_.set = BlankPatternSet();
    state_.currentTip = 0;
    state_.eraserMode = 0;
    state_.modified = false;
    FullRedraw();
}

void PenEditor::Open() {
    FileDialogModel dialog(FileDialogModel::Mode::Open, u"pen", state_.penPath,
                           std::u16string(kPenFilter));
    // The question about unsaved changes comes in OpenPath, after a file is chosen, so cancelling
    // the dialog never raises it.
    if (host_.RunModal(dialog) == DialogResult::Ok) OpenPath(dialog.path);
}

void PenEditor::OpenPath(std::u16string_view path) {
    if (!AllowedToDiscard(kDiscardQuestion)) return;
    // The user is asked before this call because it loads straight into the edited set. On failure
    // the path, tip, eraser mode and `modified` keep their values.
    if (!LoadPenFile(host_, path, state_.set, kEditorPenFileMessages)) return;
    state_.penPath = path;
    state_.currentTip = 0;
    state_.eraserMode = 0;
    state_.modified = false;
    FullRedraw();
}

void PenEditor::DropFiles(std::span<const std::u16string> paths) {
    if (!paths.empty()) OpenPath(paths.back());
}

void PenEditor::Save() {
    FileDialogModel dialog(FileDialogModel::Mode::Save, u"pen", state_.penPath,
                           std::u16string(kPenFilter));
    if (host_.RunModal(dialog) != DialogResult::Ok) return;
    // The path is remembered even if writing fails, so the next dialog offers it again. `modified`
    // is cleared only on success, and a failed save therefore still brings up the discard
    // question.
    state_.penPath = dialog.path;
    if (WritePenFile(host_, state_.penPath, state_.set)) state_.modified = false;
}

void PenEditor::SaveStruct() {
    FileDialogModel dialog(FileDialogModel::Mode::Save, u"txt", state_.exportPath,
                           std::u16string(kTextFilter));
    if (host_.RunModal(dialog) != DialogResult::Ok) return;
    state_.exportPath = dialog.path;
    // Exporting leaves `modified` alone: a set written only as text still counts as unsaved.
    ExportPenStructure(host_, state_.exportPath, state_.set);
}

bool PenEditor::MayClose() {
    return AllowedToDiscard(kDiscardQuestion);
}

void PenEditor::Exit() {
    if (!MayClose()) return;
    // Cleared so that the close which follows does not ask a second time.
    state_.modified = false;
    host_.PostClose(window_);
}

}  // namespace dorimo
