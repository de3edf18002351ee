#include "browser/BrowserFileCommands.h"

#include "browser/IconBar.h"
#include "filecommands/FileCommands.h"
#include "filecommands/PictureCommands.h"
#include "mail/SendMailDialog.h"
#include "platform/DevicePaths.h"
#include "platform/LocalTime.h"
#include "settings/SettingsFile.h"

namespace dorimo {

void BrowserFileCommands::Run(int icon) {
    const std::u16string folder = site_.CurrentFolder();
    Host& host = site_.host();
    Picture& preview = site_.previewPicture();
    switch (icon) {
        case kIconDelete:
            if (const auto name = Begin(); !name.empty())
                Finish(DeleteSelected(host, folder, name));
            break;
        case kIconName:
            if (const auto name = Begin(); !name.empty())
                Finish(RenameSelected(host, folder, name, site_.settings()));
            break;
        case kIconMove:
            // No registered folder is said before the selection is looked at.
            site_.GetSelectedName();
            Finish(MoveSelected(host, folder, site_.selectedName(), site_.settings()));
            break;
        case kIconJpeg:
            site_.GetSelectedName();
            Finish(MakeJpegCopy(host, folder, site_.selectedName(), preview));
            break;
        case kIconLock:
            if (const auto name = Begin(); !name.empty())
                Finish(ToggleEncryption(host, folder, name, preview, site_.activePassword()));
            break;
        case kIconMail:
            MailSelected();
            break;
        case kIconBeam:
            if (const auto name = Begin(); !name.empty()) BeamSelected(folder, name);
            break;
        case kIconPrint:
            front_.PrintPicture(preview);
            break;
        case kIconMemo:
            if (EditGifComment(host, preview)) site_.ShowSelection();
            break;
        case kIconOpen:
            // A program not set up is said even with nothing selected.
            site_.GetSelectedName();
            OpenSelected(host, folder, site_.selectedName(), site_.settings());
            break;
        case kIconNew:
            Finish(NewPicture(host, folder, CurrentLocalTime()));
            break;
        default:
            break;
    }
}

std::u16string BrowserFileCommands::Begin() {
    return std::u16string(site_.GetSelectedName());
}

void BrowserFileCommands::Finish(const std::optional<std::u16string>& name) {
    if (!name) return;
    site_.FillFileList();
    site_.SetSelectedName(*name);
    site_.SelectByName();
    site_.ShowSelection();
}

void BrowserFileCommands::MailSelected() {
    const std::u16string name = Begin();
    if (name.empty()) return;
    const std::u16string path = site_.CurrentFolder() + name;
    SettingsRecord& settings = site_.settings();
    const PixelBuffer preview = site_.previewPicture().Surface();
    SendMailDialog dialog(site_.host(), settings, ReadMailSettings(settings),
                          devicepaths::ToHost(path), path, dialup_,
                          preview.bits != nullptr ? &preview : nullptr);
    site_.host().RunModal(dialog);
    // Whichever button ended the dialog, its settings are kept.
    WriteMailSettings(settings, dialog.mail());
    SaveSettings(settings);
}

}  // namespace dorimo
