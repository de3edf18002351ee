// nibwell: the pen editor. Edits the 24 tips of a pen set and writes the pen files that dorimo
// loads. Usage: nibwell [FILE.pen]
#include <QApplication>

#include "platform/DevicePaths.h"
#include "qt/host/QtHost.h"
#include "qt/nibwell/FileDialogView.h"
#include "qt/nibwell/NibwellWindow.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Nibwell"));
    // A desktop program: every path the user picks is a host path, and with the file system's
    // root as the storage root each one reads as itself.
    dorimo::devicepaths::SetStorageRoot("/");
    dorimo::RegisterFileDialogView();

    dorimo::QtHost host;
    dorimo::NibwellWindow window(host);
    window.show();
    if (const QStringList arguments = QApplication::arguments(); arguments.size() > 1) {
        window.OpenAtStart(arguments.last());
    }
    return application.exec();
}
