/*
 * Runs the browser as a chain from folder to list to selection to preview: choosing a folder
 * refills the list, and showing the selection builds a path whose file, deciphered into a
 * temporary copy first when encrypted, is read into the one preview picture the pane draws. Open
 * has to run before Resize, Paint or folder changes have an effect, and Close ends that for good.
 * Folder changes arrive as posted tasks and wait for a quiet time and for the browser to be
 * active. Canvas, icon commands and animation timer share the preview picture, so the timer is
 * stopped before the other two work on it.
 */
#include "browser/BrowserWindow.h"

#include <algorithm>

#include "browser/BrowserMenu.h"
#include "browser/IconHelpDialog.h"
#include "browser/PasswordDialog.h"
#include "crypto/SecureWipe.h"
#include "dialogs/PictureMessages.h"
#include "dialogs/RenameRulesDialog.h"
#include "dialogs/TargetFoldersDialog.h"
#include "filecommands/FileCommands.h"
#include "imagefiles/EncryptedPicture.h"
#include "imagefiles/OpenPicture.h"
#include "platform/LocalTime.h"
#include "platform/NameMatch.h"
#include "platform/Utf8.h"
#include "platform/VirtualKeyCodes.h"
#include "settings/DesktopChoices.h"
#include "settings/SettingsFile.h"

namespace dorimo {
namespace {

// The message picture for a container the preview could not decipher.
std::u16string_view PreviewMessage(CipherOutcome outcome) {
    switch (outcome) {
        case CipherOutcome::EmptyPassword:
            return u"Password Encrypted";
        case CipherOutcome::SourceUnopenable:
        case CipherOutcome::SourceProtected:
        case CipherOutcome::TypeNotHeld:
            return u"File Open error";
        case CipherOutcome::WrongPassword:
        case CipherOutcome::UnusablePassword:
            return u"Invalid Password";
        case CipherOutcome::TargetUncreatable:
        case CipherOutcome::WriteFailed:
            return u"Temp file create error";
        // These outcomes have no wording of their own and leave the switch for the general text
        // below. With no default label, a compiler can warn when a new outcome is not handled
        // here.
        case CipherOutcome::ReadFailed:
        case CipherOutcome::Incomplete:
        case CipherOutcome::Done:
        case CipherOutcome::SourceKept:
            break;
    }
    return u"File load error";
}

}  // namespace

BrowserWindow::BrowserWindow(Host& host, BrowserFront& front) : host_(host), front_(front) {
    fileList_.SetOwner([this] { ListSelectionChanged(); });
}

// Close does its work once, so destroying a window that was already closed changes nothing.
BrowserWindow::~BrowserWindow() {
    Close();
}

// The steps depend on each other: the folder list is built from the loaded settings, and the file
// list from the chosen folder. RedrawPreview draws nothing while the pane does not exist, so the
// call at the end makes the first picture.
void BrowserWindow::Open(const Rect& previewArea, int clientWidth) {
    DeleteTemporaryCopies();
    LoadSettings(settings_);
    wide_ = clientWidth >= kWideWidth;
    // With nothing remembered, listOrder_ stays empty and FillFileList leaves the rows in the
    // order ListPictures gave them.
    if (const auto remembered = DesktopChoices::Load().Get(kListOrderChoice)) {
        listOrder_ = ParseListOrder(*remembered);
    }
    folderIndex_ = 0;
    FillFolderList();
    FillFileList();
    WipeText(activePassword_);
    pane_.Create(previewArea, wide_);
    initialised_ = true;
    alive_ = std::make_shared<BrowserWindow*>(this);
    // The callback changes no window state itself; it posts a task holding a weak pointer, which
    // does nothing when it runs after Close. It still reaches host_ through this, so the watcher
    // must be stopped while the window exists.
    watcher_.Start(CurrentFolder(), [this, alive = std::weak_ptr<BrowserWindow*>(alive_)] {
        host_.PostFromAnyThread([alive] {
            if (const auto window = alive.lock()) (*window)->OnFolderChanged();
        });
    });
    refreshPending_ = false;
    RedrawPreview();
}

void BrowserWindow::Resize(const Rect& previewArea, int clientWidth) {
    if (!initialised_ || closed_) return;
    wide_ = clientWidth >= kWideWidth;
    // Taken before Release, so that the new pane's fit can be compared with the old one.
    const PreviewFit before = pane_.Fit();
    pane_.Release();
    pane_.Create(previewArea, wide_);
    // A JPEG is read at the scale the pane needs: a pane of another size reads it again.
    if (previewPicture_.IsLoaded() && previewPicture_.kind == PictureKind::Jpeg &&
        pane_.Fit() != before && !currentPath_.empty() && !ReadPreview(currentPath_)) {
        previewPicture_.CreateMessagePicture(u"File load error");  // as a first read would show
    }
    RedrawPreview();
}

void BrowserWindow::Close() {
    if (closed_) return;
    closed_ = true;
    // The watcher stops first so that no new task is posted; dropping alive_ then makes the tasks
    // already queued find no window.
    watcher_.Stop();
    alive_.reset();
    host_.KillTimer(*this, kAnimationTimer);
    host_.KillTimer(*this, kRefreshTimer);
    fileList_.DeleteAllItems();
    pane_.Release();
    WipeText(activePassword_);
    DeleteTemporaryCopies();
}

// Gives an empty string for the initial index of -1 and for an index past the end, as when no
// folder is registered; FillFileList then lists nothing.
std::u16string BrowserWindow::CurrentFolder() const {
    if (folderIndex_ < 0 || folderIndex_ >= static_cast<int>(folders_.size())) return {};
    return folders_[static_cast<std::size_t>(folderIndex_)];
}

void BrowserWindow::FillFolderList() {
    folders_.clear();
    const auto used = settings_.UsedFolders();
    const std::size_t shown = std::min<std::size_t>(used.size(), kMaxShownFolders);
    for (std::size_t i = 0; i < shown; ++i) folders_.emplace_back(used[i].View());
    front_.FoldersChanged();
}

void BrowserWindow::ChooseFolder(int index) {
    if (index < 0 || index >= static_cast<int>(folders_.size())) return;
    // The index is set first because the fill and the watcher both take their folder from it
    // through CurrentFolder.
    folderIndex_ = index;
    front_.FoldersChanged();
    FillFileList();
    watcher_.Rearm(CurrentFolder());
}

void BrowserWindow::FillFileList() {
    fileList_.DeleteAllItems();
    if (folderIndex_ < 0) return;
    const std::u16string folder = CurrentFolder();
    if (!folder.empty()) {
        std::vector<FileListItem> items = ListPictures(folder);
        if (listOrder_) SortPictures(items, *listOrder_);
        fileList_.SetItems(std::move(items));
    }
    // The old rows are gone, so the picture that belonged to one of them stops playing and counts
    // as unloaded. Callers that want a file shown select it again after the fill.
    host_.KillTimer(*this, kAnimationTimer);
    previewPicture_.SetLoaded(false);
    RedrawPreview();
    refreshPending_ = false;
    // Starts the quiet time that OnFolderChanged measures. A fill for whatever reason also settles
    // a refresh that was pending.
    lastFillTick_ = host_.TickCount();
}

void BrowserWindow::ListSelectionChanged() {
    ShowSelection();
}

// Refreshes selectedName_ from the list and returns a view into that member, so the view is only
// good until the name is next set. Callers that refill the list need a copy.
std::u16string_view BrowserWindow::GetSelectedName() {
    selectedName_ = fileList_.GetSelectedName();
    return selectedName_;
}

void BrowserWindow::ShowSelection() {
    // With no row selected, currentPath_ and the preview stay as they are, although selectedName_
    // is now empty.
    if (GetSelectedName().empty()) return;
    currentPath_ = CurrentFolder() + selectedName_;
    OpenPreview();
}

void BrowserWindow::OpenPreview() {
    host_.KillTimer(*this, kAnimationTimer);
    if (CountsAsEncrypted(selectedName_)) {
        const auto copy = TemporaryCopyFor(currentPath_);
        if (!copy) {
            previewPicture_.CreateMessagePicture(u"Unknown File Type");
            RedrawPreview();
            return;
        }
        const CipherOutcome outcome = OpenEncryptedPicture(currentPath_, *copy, activePassword_);
        if (!Succeeded(outcome)) {
            previewPicture_.CreateMessagePicture(PreviewMessage(outcome));
            RedrawPreview();
            return;
        }
        // From here on currentPath_ names the deciphered copy, so a later Resize reads that file
        // and not the encrypted one.
        currentPath_ = *copy;
    }
    if (ReadPreview(currentPath_)) {
        RedrawPreview();
        StartAnimation();
    } else {
        previewPicture_.CreateMessagePicture(u"File load error");
        RedrawPreview();
    }
}

PictureResult BrowserWindow::ReadPreview(std::u16string_view path) {
    // Frames are counted so that animations play in the pane.
    PictureResult read =
        OpenPictureFile(previewPicture_, path, true, true, &previewAnimation_, pane_.Fit());
    ShowLibraryMessages(host_, read);
    return read;
}

// Arms the timer for one frame only: OnTimer stops it and calls this again after each step, so the
// delay is looked up anew every time. A delay of 10 ms is replaced by 100 ms, while 20 ms is kept,
// because only values below the limit change. A picture with a single frame gets no timer.
void BrowserWindow::StartAnimation() {
    if (previewPicture_.frameCount <= 1) return;
    const int delay = previewPicture_.frameDelayMs < kShortestFrameDelayMs
                          ? kSlowFrameDelayMs
                          : previewPicture_.frameDelayMs;
    host_.SetTimer(*this, kAnimationTimer, static_cast<unsigned>(delay));
}

void BrowserWindow::RedrawPreview() {
    if (!pane_.Exists()) return;
    pane_.Compose(previewPicture_, pressedIcon_);
    // The area is in client coordinates but the surface starts at (0, 0), so the area's size
    // selects the source and its corner the target.
    const Rect& area = pane_.area();
    front_.CopyPreview(pane_.surface(), {0, 0, area.w, area.h}, area.x, area.y);
}

void BrowserWindow::OnTimer(int timerId) {
    // Stopping the timer first makes each one fire once; the branches below set it again where it
    // is needed.
    host_.KillTimer(*this, timerId);
    if (timerId == kRefreshTimer) {
        // Cleared before the refresh, so that a later change can schedule the next one.
        refreshScheduled_ = false;
        RefreshForChange();
        return;
    }
    if (timerId != kAnimationTimer) return;
    if (previewAnimation_.NextGifFrame(previewPicture_)) {
        RedrawPreview();
        StartAnimation();
    } else {
        previewPicture_.CreateMessagePicture(u"Load Frame Error");
        RedrawPreview();
    }
}

void BrowserWindow::OnFolderChanged() {
    if (closed_ || !initialised_) return;
    const std::uint64_t elapsed = host_.TickCount() - lastFillTick_;
    if (elapsed > kRefreshQuietMs) {
        RefreshForChange();
    } else if (!refreshScheduled_) {
        // The last change of a burst is not dropped: one refresh follows when the quiet time
        // after the last fill has passed.
        refreshScheduled_ = true;
        // With 300 ms gone since the last fill the timer gets 1000 + 1 - 300 = 701 ms and fires
        // just past the limit. Here elapsed is at most 1000, so the unsigned difference is at
        // least 1 and cannot wrap.
        host_.SetTimer(*this, kRefreshTimer, static_cast<unsigned>(kRefreshQuietMs + 1 - elapsed));
    }
}

void BrowserWindow::RefreshForChange() {
    // The canvas works on the same preview picture, and a refill would mark it unloaded beneath
    // it. The refresh is only noted here, and Paint carries it out once the browser is active.
    if (!front_.IsActive()) {
        refreshPending_ = true;
        return;
    }
    RefreshKeepingSelection();
}

void BrowserWindow::RefreshKeepingSelection() {
    // A refresh for a change keeps the file shown when it is still there, so that the program's
    // own saves into the folder do not take the preview away.
    const std::u16string shown = selectedName_;
    FillFileList();
    if (!shown.empty()) fileList_.SelectByName(shown);
    // If no row ended up selected because the file is gone, this returns at once and the preview
    // stays unloaded from the refill.
    ShowSelection();
}

void BrowserWindow::Paint() {
    if (!initialised_ || closed_) return;
    if (refreshPending_ && front_.IsActive()) RefreshKeepingSelection();
    RedrawPreview();
}

// A handled key counts as consumed even when it had nothing to do, such as Left on the first
// folder.
bool BrowserWindow::KeyDown(int keyCode) {
    switch (keyCode) {
        case vk::kEnter:
            if (previewPicture_.IsLoaded()) OpenCanvas();
            return true;
        case vk::kLeft:
            if (folderIndex_ > 0) ChooseFolder(folderIndex_ - 1);
            return true;
        case vk::kRight:
            if (folderIndex_ + 1 < static_cast<int>(folders_.size())) {
                ChooseFolder(folderIndex_ + 1);
            }
            return true;
        case vk::kUp:
            if (fileList_.SelectPrevious()) ShowSelection();
            return true;
        case vk::kDown:
            if (fileList_.SelectNext()) ShowSelection();
            return true;
        case vk::kHome:
            if (fileList_.SelectFirst()) ShowSelection();
            return true;
        case vk::kEnd:
            if (fileList_.SelectLast()) ShowSelection();
            return true;
        default:
            return false;
    }
}

void BrowserWindow::SortBy(ListSortColumn column) {
    // The first tap on a column sorts it ascending, the second descending, the third ascending
    // again; a tap on another column starts over with ascending.
    ListOrder order{column, false};
    if (listOrder_ && listOrder_->column == column) order.descending = !listOrder_->descending;
    listOrder_ = order;
    RememberDesktopChoice(kListOrderChoice, ListOrderText(order));
    // The same rows in the new order, the one shown still selected.
    const std::u16string shown = fileList_.GetSelectedName();
    // Sorting works on a copy of the rows already held, so the folder is not read again and the
    // quiet time does not restart.
    std::vector<FileListItem> items = fileList_.items();
    SortPictures(items, order);
    fileList_.SetItems(std::move(items));
    if (!shown.empty()) fileList_.SelectByName(shown);
}

void BrowserWindow::RunCommand(int command) {
    switch (command) {
        case kCommandExit:
            host_.PostClose(*this);
            break;
        case kCommandPassword:
            AskPassword();
            break;
        case kCommandAbout:
            host_.ShowMessage(kAboutText, MessageButtons::Ok, MessageIcon::Program, kAboutTitle);
            break;
        case kCommandRefresh:
            // Unlike the refresh for a folder change, this one does not select the shown file
            // again.
            FillFileList();
            break;
        case kCommandClearPassword:
            ClearPassword();
            break;
        case kCommandOpenWithProgram:
            PickProgram();
            break;
        case kCommandRenameRules:
            EditRenameRules();
            break;
        case kCommandTargetFolders:
            EditTargetFolders();
            break;
        default:
            break;
    }
}

void BrowserWindow::EditRenameRules() {
    RenameRulesDialog dialog(host_, settings_);
    host_.RunModal(dialog);
    SaveAtSavePoint(settings_);
}

void BrowserWindow::EditTargetFolders() {
    TargetFoldersDialog dialog(host_, settings_);
    host_.RunModal(dialog);
    SaveAtSavePoint(settings_);
    FillFolderList();
    FillFileList();
    // The folder now shown under the same index is the one watched.
    watcher_.Rearm(CurrentFolder());
}

void BrowserWindow::AskPassword() {
    PasswordDialog dialog;
    dialog.password = activePassword_;
    const bool accepted = host_.RunModal(dialog) == DialogResult::Ok;
    if (accepted) {
        // The assignment may release the old buffer with the former password still in it, so the
        // text is overwritten first.
        WipeText(activePassword_);
        activePassword_ =
            dialog.password.substr(0, std::min(dialog.password.size(), PasswordDialog::kMaxLength));
    }
    // The dialog's copy goes on cancel too, but only after the accepted text has been taken from
    // it. The selection is then read again with the new password.
    WipeText(dialog.password);
    if (accepted) ShowSelection();
}

void BrowserWindow::ClearPassword() {
    WipeText(activePassword_);
    // What the password deciphered goes with it.
    DeleteTemporaryCopies();
    // Opens the selected file again; an encrypted one now meets an empty password, and that
    // outcome shows "Password Encrypted".
    ShowSelection();
}

void BrowserWindow::PickProgram() {
    // The stored path is cut to the field's 259 characters.
    if (ChooseProgram(host_, settings_)) SaveAtSavePoint(settings_);
}

void BrowserWindow::OnCloseRequest() {
    if (closed_) return;
    // The browser's own closing comes first, because the program ends with the window.
    Close();
    front_.CloseWindow();
}

void BrowserWindow::StylusDown(int x, int y) {
    pressedIcon_ = 0;
    const auto icon = pane_.IconAt(x, y);
    // pressedIcon_ now tells three cases apart for StylusUp: the number of an icon that can run,
    // kPressedInactive for one that cannot, and 0 when the stylus went down beside the icons.
    if (icon) pressedIcon_ = IconIsActive(*icon, previewPicture_) ? *icon : kPressedInactive;
    RedrawPreview();
}

void BrowserWindow::StylusUp(int x, int y) {
    const auto icon = pane_.IconAt(x, y);
    const int pressed = pressedIcon_;
    // Cleared before the command runs, so that whatever it redraws shows the icon released.
    pressedIcon_ = 0;
    if (icon) {
        // An icon runs only when the stylus lifts from the one it went down on. Sliding off an
        // icon into the picture cancels it without opening the canvas, since pressed is then not
        // 0.
        if (*icon == pressed) RunIcon(*icon);
    } else if (pressed == 0 && previewPicture_.IsLoaded() && pane_.StrictlyInside(x, y)) {
        OpenCanvas();
    }
    RedrawPreview();
}

void BrowserWindow::RunIcon(int icon) {
    if (icon == kIconInfo) {
        IconHelpDialog help(wide_);
        host_.RunModal(help);
    } else if (iconCommands_) {
        // No frame is drawn into the picture while a command works on it (PRINT even releases
        // its surface); a command that showed the selection again has restarted the animation.
        host_.KillTimer(*this, kAnimationTimer);
        iconCommands_(icon);
        if (previewPicture_.IsLoaded()) StartAnimation();
    }
}

void BrowserWindow::Paste(const Picture* picture) {
    if (picture == nullptr || !picture->HasSurface()) {
        host_.ShowMessage(Tr(u"クリップボードに画像がありません"), MessageButtons::Ok);
        return;
    }
    const auto name = PastePicture(host_, CurrentFolder(), *picture, CurrentLocalTime());
    // Without a name nothing changes. Otherwise selectedName_ must be set and the list refilled
    // before SelectByName, which looks for that name among the rows.
    if (!name) return;
    selectedName_ = *name;
    FillFileList();
    SelectByName();
    ShowSelection();
}

void BrowserWindow::OpenDropped(std::u16string_view path) {
    const std::size_t slash = path.rfind(u'\\');
    const std::u16string_view folder = path.substr(0, slash + 1);
    const std::u16string_view name = path.substr(slash + 1);
    const auto shown = std::find_if(folders_.begin(), folders_.end(),
                                    [&](const auto& f) { return EqualsIgnoringCase(f, folder); });
    if (shown != folders_.end()) {
        ChooseFolder(static_cast<int>(shown - folders_.begin()));
        fileList_.SelectByName(name);
        // A file that gets no row in its folder falls through and is tried as a picture directly,
        // with that folder already shown.
        if (fileList_.selected()) {
            ShowSelection();
            return;
        }
    }
    host_.KillTimer(*this, kAnimationTimer);
    const PictureResult read = ReadPreview(path);
    if (read) {
        OpenCanvas();
        return;
    }
    host_.ShowMessage(OpenFailureText(ShownName(name), read), MessageButtons::Ok,
                      MessageIcon::Warning);
    // The failed read used the shared preview picture, so the selected file is read into it again.
    ShowSelection();
}

void BrowserWindow::OpenCanvas() {
    if (!previewPicture_.IsLoaded()) return;
    // The canvas steps the shared picture's animation itself while it is open.
    host_.KillTimer(*this, kAnimationTimer);
    front_.RunCanvas(previewPicture_, settings_);
    SaveAtSavePoint(settings_);
    // Copied out because ReadPreview takes a view and refills the very picture that owns this
    // text. Reading again replaces whatever state the canvas left in the shared picture with the
    // file's content.
    const std::u16string path = previewPicture_.path;
    if (ReadPreview(path)) StartAnimation();
    RedrawPreview();
    // Catches up on a refresh that was put off while the canvas was in front.
    Paint();
}

}  // namespace dorimo
