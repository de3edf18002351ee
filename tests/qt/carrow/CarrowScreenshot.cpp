// Renders the installer's dialog on a sample package and saves it, for the documentation:
//   QT_QPA_PLATFORM=offscreen carrow_screenshot docs/carrow.png
#include <QApplication>
#include <QPixmap>

#include <iostream>

#include "InstallerTestSupport.h"
#include "qt/carrow/InstallDialog.h"
#include "qt/support/ScreenshotFiles.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    dorimo::qttest::UseScreenshotLanguage();
    if (argc != 2) {
        std::cerr << "usage: carrow_screenshot OUTPUT.png\n";
        return 2;
    }
    const carrow::testing::InstallerSandbox sandbox;
    sandbox.WriteCarrowIni(
        "[CARROW]\ninifile=dorimo.ini\ncabfile1=dorimo.ARM.CAB\n"
        "title=Mobile Painting dorimo for Pocket PC\n");
    InstallDialog dialog{carrow::Installer(sandbox.Places())};
    dialog.show();
    return dialog.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
