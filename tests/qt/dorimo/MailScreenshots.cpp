// Writes screenshots of the send-mail, mail settings and mail status windows into the folder
// given (the README shows them from docs/):
//   mail_screenshots DIR

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <vector>

#include "mail/MailSettingsDialog.h"
#include "mail/MailStatusDialog.h"
#include "mail/NetworkManagerDialup.h"
#include "qt/dorimo/MailSettingsWindow.h"
#include "qt/dorimo/MailStatusWindow.h"
#include "qt/dorimo/SendMailWindow.h"
#include "qt/support/ScreenshotFiles.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace {

using namespace dorimo;

// Builds three mail windows over sample data and saves a grab of each, shown at its own size. The
// account settings and remembered addresses are put together first, then the models take them, and
// each window is built over its model. The send window also gets a drawn preview. Saving stops at
// the first window that is not exposed or image that cannot be written, and the program then ends
// with 1; a wrong number of arguments ends it with 2 before Qt starts.
bool Save(QWidget& window, const QString& file) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    QApplication::processEvents();
    return window.grab().save(file);
}

// A small preview: a sky fading into a hill.
std::vector<std::uint8_t> PreviewBits(int width, int height) {
    // The size comes from the stride, the bytes from one row to the next, and not from the width
    // times the pixel size.
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(StrideFor(width)) * height);
    // Does not own the pixels: it points into `bits` and here serves to find a pixel's offset.
    PixelBuffer buffer{bits.data(), width, height, static_cast<std::int32_t>(bits.size())};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bits.data() + buffer.OffsetOf(x, y);
            // The hill's edge is a zigzag that repeats over 40 pixels. At height 100 it lies at 66
            // for x = 0, sinks to 76 at x = 20 and is back at 66 by x = 39; rows below the edge
            // belong to the hill.
            const bool hill = y > height * 2 / 3 + (x % 40 < 20 ? x % 20 : 20 - x % 20) / 2;
            p[0] = hill ? 60 : static_cast<std::uint8_t>(245);
            // The sky's second and third bytes grow downwards while the first stays at 245. At
            // height 100 the second goes from 170 in row 0 to 205 in row 50, and neither can reach
            // 256.
            p[1] = hill ? 150 : static_cast<std::uint8_t>(170 + 70 * y / height);
            p[2] = hill ? 70 : static_cast<std::uint8_t>(120 + 120 * y / height);
        }
    }
    return bits;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mail_screenshots DIR\n");
        return 2;
    }
    QApplication app(argc, argv);
    qttest::UseScreenshotLanguage();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    TestPlaces places;
    ScriptedHost host;
    SettingsRecord record;
    ResetToDefaults(record);
    RememberToAddress(record, u"hanako@example.jp");
    RememberToAddress(record, u"taro@example.jp");
    MailSettings mail;
    mail.smtpServer = u"smtp.example.jp:587";
    mail.mailFrom = u"me@example.jp";
    mail.mailTo = u"taro@example.jp";
    mail.popBeforeSmtp = true;
    mail.popServer = u"pop.example.jp";
    mail.popUser = u"me";
    mail.popPassword = u"secret";
    NetworkManagerDialup dialup;
    // The preview points into this vector and the dialog gets the preview's address, so both are
    // declared ahead of the dialog and outlive it and its window.
    std::vector<std::uint8_t> bits = PreviewBits(200, 100);
    const PixelBuffer preview{bits.data(), 200, 100, static_cast<std::int32_t>(bits.size())};

    SendMailDialog sendMail(host, record, mail, places.top() / "photo.jpg", u"\\photo.jpg", dialup,
                            &preview);
    SendMailWindow sendWindow(sendMail, nullptr);
    MailSettingsDialog settings(record, mail);
    MailSettingsWindow settingsWindow(settings, nullptr);
    MailStatusDialog session(host, PrepareMailJob(mail, u"\\windows\\none.dat"));
    MailStatusWindow statusWindow(session, nullptr);
    const bool saved = Save(sendWindow, qttest::ScreenshotFile(folder, "mail-send")) &&
                       Save(settingsWindow, qttest::ScreenshotFile(folder, "mail-settings")) &&
                       Save(statusWindow, qttest::ScreenshotFile(folder, "mail-status"));
    if (!saved) std::fprintf(stderr, "mail_screenshots: could not write the screenshots\n");
    return saved ? 0 : 1;
}
