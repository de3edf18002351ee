/*
 * Turns a tap on the icon bar into a file command on the list's selection and then brings the
 * browser up to date with the outcome. Run takes the selection, folder and preview from the site
 * and hands them to the chosen command. Commands that give back an optional name end in Finish,
 * which refills the list and shows that name; the others leave the list's rows as they are.
 */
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
    // Each command takes the list's selection first; the commands stop on an empty one
    // themselves, MOVE and OPEN after saying what is missing in the settings.
    const std::u16string name(site_.GetSelectedName());
    const std::u16string folder = site_.CurrentFolder();
    Host& host = site_.host();
    Picture& preview = site_.previewPicture();
    switch (icon) {
        case kIconDelete:
            Finish(DeleteSelected(host, folder, name));
            break;
        case kIconName:
            Finish(RenameSelected(host, folder, name, site_.settings()));
            break;
        case kIconMove:
            Finish(MoveSelected(host, folder, name, site_.settings()));
            break;
        case kIconJpeg:
            Finish(MakeJpegCopy(host, folder, name, preview));
            break;
        case kIconLock:
            Finish(ToggleEncryption(host, folder, name, preview, site_.activePassword()));
            break;
        case kIconMail:
            // The path is plain concatenation, so the folder has to end in its backslash.
            if (!name.empty()) MailSelected(folder + name);
            break;
        case kIconBeam:
            BeamSelected(host, folder, name);
            break;
        case kIconPrint:
            front_.PrintPicture(preview);
            break;
        case kIconMemo:
            if (EditGifComment(host, preview)) site_.ShowSelection();
            break;
        case kIconOpen:
            OpenSelected(host, folder, name, site_.settings());
            break;
        case kIconNew:
            Finish(NewPicture(host, folder, CurrentLocalTime()));
            break;
        default:
            break;
    }
}

// Without a name the list and preview stay untouched. Otherwise the order matters: the refill
// empties the list, so selecting by name must follow it, and ShowSelection comes last because it
// takes the name from the selected row.
void BrowserFileCommands::Finish(const std::optional<std::u16string>& name) {
    if (!name) return;
    site_.FillFileList();
    site_.SetSelectedName(*name);
    site_.SelectByName();
    site_.ShowSelection();
}

void BrowserFileCommands::MailSelected(const std::u16string& path) {
    SettingsRecord& settings = site_.settings();
    // The dialog gets a pointer to this local, which outlives the modal run; a preview without
    // pixels is passed as null.
    const PixelBuffer preview = site_.previewPicture().Surface();
    SendMailDialog dialog(site_.host(), settings, ReadMailSettings(settings),
                          devicepaths::ToHost(path), path, dialup_,
                          preview.bits != nullptr ? &preview : nullptr);
    site_.host().RunModal(dialog);
    // Whichever button ended the dialog, its settings are kept.
    WriteMailSettings(settings, dialog.mail());
    SaveAtSavePoint(settings);
}

}  // namespace dorimo
