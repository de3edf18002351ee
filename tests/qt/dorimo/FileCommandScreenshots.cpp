// Writes screenshots of the file commands' dialogs (target folders, rename rules, program and
// new picture) into the folder given (the README shows them from docs/):
//   dorimo_file_command_screenshots DIR

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "qt/dorimo/RenameRulesDialogView.h"
#include "qt/dorimo/SmallFileDialogViews.h"
#include "qt/dorimo/TargetFoldersDialogView.h"
#include "qt/support/ScreenshotFiles.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace {

using namespace dorimo;
namespace fs = std::filesystem;

// Fills dialog models with sample data, shows their views 240 pixels wide and saves a grab of each
// as an image. Save is the shared last step: a height of 0 means the dialog's own size hint, and
// false comes back when the window is not exposed or the image cannot be written. The functions
// that call it declare each model before its view, so the view goes first on the way out. The main
// function runs them in turn and stops at the first failure, with exit code 1 for that and 2 for a
// missing argument.
bool Save(QDialog& dialog, int height, const QString& file) {
    dialog.resize(240, height > 0 ? height : dialog.sizeHint().height());
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) return false;
    QApplication::processEvents();
    return dialog.grab().save(file);
}

bool ShootTargetFolders(const TestPlaces& places, const QString& folder) {
    for (const char* name :
         {"My Documents/Pictures", "My Documents/Drawings", "Photos/2006", "PIM"}) {
        fs::create_directories(places.root() / name);
    }
    const fs::path card = places.top() / "card";
    fs::create_directories(card / "DCIM" / "100MEDIA");
    ScanPlaces scan;
    scan.root = places.root();
    // The card's folder lies beside the root, not under it, and joins the scan under the name that
    // the second registered path below begins with.
    scan.cards = {{u"Storage Card", card}};
    ScriptedHost host;
    SettingsRecord settings;
    settings.folders[0].Assign(u"\\My Documents\\");
    settings.folders[1].Assign(u"\\Storage Card\\DCIM\\100MEDIA\\");
    // Kept by hand in step with the slots filled above, 0 and 1.
    settings.folderCount = 2;
    TargetFoldersDialog model(host, settings, scan);
    TargetFoldersDialogView view(model, nullptr);
    // Runs the event loop for up to 200 × 20 ms, four seconds, and leaves early once the scan is
    // over. The rows chosen next come from that scan.
    for (int i = 0; i < 200 && model.Scanning(); ++i) QTest::qWait(20);
    view.candidateList()->setCurrentRow(2);
    view.registeredList()->setCurrentRow(0);
    return Save(view, 320, qttest::ScreenshotFile(folder, "target-folders-dialog"));
}

bool ShootRenameRules(const QString& folder) {
    ScriptedHost host;
    SettingsRecord settings;
    ResetToDefaults(settings);
    RenameRulesDialog model(host, settings);
    // Selected in the model before the view is built over it.
    model.Select(0);
    RenameRulesDialogView view(model, nullptr);
    return Save(view, 320, qttest::ScreenshotFile(folder, "rename-rules-dialog"));
}

bool ShootProgramAndNewPicture(const QString& folder) {
    ProgramPickerDialog programs(
        {u"ST:/gimp.desktop", u"ST:/org.kde.kolourpaint.desktop", u"ST:/display-im6.q16.desktop"},
        u"ST:/gimp.desktop");
    ProgramPickerDialogView programView(programs, nullptr);
    // The 0 asks for the height of the dialog's size hint.
    if (!Save(programView, 0, qttest::ScreenshotFile(folder, "program-dialog"))) return false;
    ScriptedHost host;
    NewPictureDialog newPicture(host, u"240", u"320");
    NewPictureDialogView newView(newPicture, nullptr);
    return Save(newView, 0, qttest::ScreenshotFile(folder, "new-picture-dialog"));
}

}  // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before the first widget is made.
    QApplication app(argc, argv);
    qttest::UseScreenshotLanguage();
    if (argc < 2) {
        std::fprintf(stderr, "usage: dorimo_file_command_screenshots DIR\n");
        return 2;
    }
    TestPlaces places;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool ok = ShootTargetFolders(places, folder) && ShootRenameRules(folder) &&
                    ShootProgramAndNewPicture(folder);
    return ok ? 0 : 1;
}
