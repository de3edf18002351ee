/*
 * Carries out the browser's delete, rename, move, open, beam, new and paste commands as free
 * functions that keep no state between calls. The usual path is to check the input, ask through
 * the host, join folder and name into one path, work on the disk, and show a message if that
 * failed. Where a command returns a name, the disk work has succeeded; an empty result covers a
 * cancelled dialog as well as a failure already reported.
 */
#include "filecommands/FileCommands.h"

#include <cstring>

#include "dialogs/MoveDialog.h"
#include "dialogs/NewPictureDialog.h"
#include "dialogs/PictureMessages.h"
#include "dialogs/ProgramPickerDialog.h"
#include "dialogs/RenameDialog.h"
#include "filecommands/DesktopPrograms.h"
#include "filecommands/DesktopTrash.h"
#include "filecommands/OpenWith.h"
#include "filecommands/RenameProposal.h"
#include "imagefiles/EncryptedPicture.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "imagefiles/png/PngFile.h"
#include "picture/Picture.h"
#include "platform/DevicePaths.h"
#include "platform/Files.h"
#include "platform/ReplaceFile.h"
#include "platform/Utf8.h"

namespace dorimo {
namespace {

constexpr int kNewPictureQuality = 8;

// Adds no separator, so the folder must bring its own: "Pics\" and "a.jpg" give "Pics\a.jpg",
// while "Pics" would give "Picsa.jpg".
std::u16string Joined(std::u16string_view folder, std::u16string_view name) {
    return std::u16string(folder) + std::u16string(name);
}

// "%.4d%.2d%.2d_%.2d%.2d%.2d.jpg": the date codes of rename patterns give just that.
}  // namespace

// Year 2031, month 3, day 5 at 14:07:09 with ".jpg" gives "20310305_140709.jpg". The extension is
// added after the expansion, so date codes in it would stay as text.
std::u16string NewPictureName(const LocalTime& now, std::u16string_view extension) {
    return ExpandDateCodes(u"%y%m%d_%H%M%S", now) + std::u16string(extension);
}

std::optional<std::u16string> DeleteSelected(Host& host, std::u16string_view folder,
                                             std::u16string_view name) {
    if (name.empty()) return std::nullopt;
    if (host.ShowMessage(FillIn(kDeleteQuestion, ShownName(name)), MessageButtons::YesNo,
                         MessageIcon::Question) != MessageAnswer::Yes) {
        return std::nullopt;
    }
    // Trashed and Deleted both go on as success, because the file has left the folder either way.
    if (MoveFileToTrash(Joined(folder, name)) == TrashOutcome::Failed) {
        host.ShowMessage(kDeleteFailed, MessageButtons::Ok, MessageIcon::Error);
        return std::nullopt;
    }
    // Its deciphered copy must not outlive an encrypted picture.
    if (const auto copy = TemporaryCopyFor(name); copy && CountsAsEncrypted(name))
        DeleteFile(*copy);
    return std::u16string(name);
}

std::optional<std::u16string> RenameSelected(Host& host, std::u16string_view folder,
                                             std::u16string_view name,
                                             const SettingsRecord& settings) {
    if (name.empty()) return std::nullopt;
    RenameDialog dialog(host, ProposeRename(host, folder, name, settings));
    if (host.RunModal(dialog) != DialogResult::Ok) return std::nullopt;
    // The dialog refuses such names already; a name that leads elsewhere never reaches the move.
    if (!RenameDialog::Accepts(dialog.newName) ||
        !MoveFile(Joined(folder, name), Joined(folder, dialog.newName))) {
        // One message serves both a refused name and a failed move. The test above stops at a
        // refused name, so MoveFile is not called with it.
        host.ShowMessage(kRenameFailed, MessageButtons::Ok, MessageIcon::Error);
        return std::nullopt;
    }
    return dialog.newName;
}

std::optional<std::u16string> MoveSelected(Host& host, std::u16string_view folder,
                                           std::u16string_view name,
                                           const SettingsRecord& settings) {
    if (settings.folderCount < 1) {
        host.ShowMessage(kNoFolders, MessageButtons::Ok, MessageIcon::Warning);
        return std::nullopt;
    }
    if (name.empty()) return std::nullopt;
    MoveDialog dialog(settings);
    // Both ends are checked before the choice becomes an index, as -1 cast to size_t would be a
    // huge number. A choice out of range ends like a cancel, without a message.
    if (host.RunModal(dialog) != DialogResult::Ok || dialog.folderChoice < 0 ||
        dialog.folderChoice >= static_cast<int>(dialog.folders().size())) {
        return std::nullopt;
    }
    const std::u16string& target = dialog.folders()[static_cast<std::size_t>(dialog.folderChoice)];
    // The target is joined as plain text too, so the dialog's folders must end in a backslash like
    // the source folder.
    if (!MoveFile(Joined(folder, name), Joined(target, name))) {
        host.ShowMessage(kMoveFailed, MessageButtons::Ok, MessageIcon::Error);
        return std::nullopt;
    }
    return std::u16string(name);
}

void OpenSelected(Host& host, std::u16string_view folder, std::u16string_view name,
                  const SettingsRecord& settings) {
    const std::u16string_view program = settings.openWithProgram.View();
    if (program.size() < 3) {
        host.ShowMessage(kNoProgram, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    if (name.empty()) return;
    // The stored program is already a host path and just needs UTF-8, while the picture's device
    // path has to go through ToHost.
    OpenWithProgram(ToUtf8(program), devicepaths::ToHost(Joined(folder, name)));
}

void BeamSelected(Host& host, std::u16string_view folder, std::u16string_view name) {
    if (name.empty()) return;
    switch (BeamFile(devicepaths::ToHost(Joined(folder, name)))) {
        case BeamOutcome::Started:
            break;
        case BeamOutcome::NotInstalled:
            host.ShowMessage(kNoBeamProgram, MessageButtons::Ok, MessageIcon::Warning);
            break;
        case BeamOutcome::NotStarted:
            host.ShowMessage(kBeamFailed, MessageButtons::Ok, MessageIcon::Error);
            break;
    }
}

bool ChooseProgram(Host& host, SettingsRecord& settings) {
    // One folder list serves both the scan and the ProgramPath lookup below, so a chosen "ST:/"
    // entry is resolved against the folders it was found in.
    const std::vector<std::filesystem::path> folders = ApplicationFolders();
    ProgramPickerDialog dialog(ScanPrograms(folders),
                               std::u16string(settings.openWithProgram.View()));
    if (host.RunModal(dialog) != DialogResult::Ok) return false;
    settings.openWithProgram.Assign(ProgramPath(dialog.programText, folders));
    return true;
}

std::optional<std::u16string> NewPicture(Host& host, std::u16string_view folder,
                                         const LocalTime& now) {
    if (folder.empty()) {
        host.ShowMessage(kCreateFailed, MessageButtons::Ok, MessageIcon::Error);
        return std::nullopt;
    }
    NewPictureDialog dialog(host, u"240", u"320");
    if (host.RunModal(dialog) != DialogResult::Ok) return std::nullopt;
    const std::u16string name = NewPictureName(now, u".jpg");
    const std::u16string path = Joined(folder, name);
    devicepaths::MakeDocumentsFolder(folder);
    Picture picture;
    // A picture made within the same second as another keeps the other one.
    const bool made = !FileExists(path) && picture.CreateSurface(dialog.newWidth, dialog.newHeight);
    // Stays false when the name is taken, when no surface could be made and when the JPEG write
    // fails, so all three end in the same message below.
    bool written = false;
    if (made) {
        const PixelBuffer surface = picture.Surface();
        // Sets every byte of the surface to 255 to make the blank page white before it is encoded.
        std::memset(surface.bits, 255, static_cast<std::size_t>(surface.byteSize));
        const PictureResult result = WriteJpegFile(picture, path, kNewPictureQuality);
        ShowLibraryMessages(host, result);
        written = result.ok();
    }
    if (!written) {
        host.ShowMessage(kCreateFailed, MessageButtons::Ok, MessageIcon::Error);
        return std::nullopt;
    }
    return name;
}

std::optional<std::u16string> PastePicture(Host& host, std::u16string_view folder,
                                           const Picture& picture, const LocalTime& now) {
    std::vector<std::uint8_t> png;
    // A missing folder becomes a failed result here, so it skips the writing and is reported at
    // the end in the same way as an encoding failure.
    PictureResult result =
        folder.empty() ? PictureResult(PictureFault::NotWritten) : EncodePng(picture, png);
    if (result) {
        devicepaths::MakeDocumentsFolder(folder);
        const std::u16string stamp = NewPictureName(now, u"");
        constexpr int kMostTries = 1000;
        // The first try uses the bare time stamp, the second adds "_2", and the last one adds
        // "_1000".
        for (int n = 1; n <= kMostTries; ++n) {
            const std::u16string name =
                stamp + (n == 1 ? u"" : u"_" + FromUtf8(std::to_string(n))) + u".png";
            // The write itself refuses to replace a file, so no separate existence check is needed
            // that another program could slip past. A taken name leads to the next number; any
            // other error ends the loop, as a new name would not cure it.
            const std::error_code error = ReplaceFileContents(
                Joined(folder, name), png, ReplaceOptions::KeepOld().NotReplacing());
            if (!error) return name;
            if (error != std::errc::file_exists) {
                result = PictureResult(PictureFault::NotWritten, error);
                break;
            }
        }
        // The result still counts as good here only if all 1000 names were taken, since other
        // write errors have set it before leaving the loop. It must become a failure so that the
        // message below has a reason to show.
        if (result)
            result =
                PictureResult(PictureFault::NotWritten, make_error_code(std::errc::file_exists));
    }
    host.ShowMessage(SaveFailureText(result), MessageButtons::Ok, MessageIcon::Error);
    return std::nullopt;
}

}  // namespace dorimo
