#include "qt/dorimo/WindowPlacement.h"

#include <QApplication>
#include <QByteArray>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "settings/DesktopChoices.h"

namespace dorimo {
namespace {

// The scale a remembered place belongs to, as text, so that a place remembered at one scale is
// not put back at another.
std::string ScaleTag(const QWidget& window) {
    return QByteArray::number(window.devicePixelRatioF(), 'g', 4).toStdString();
}

}  // namespace

int LayoutScaleFor(int screenHeight, int layoutHeight) {
    if (screenHeight <= 0 || layoutHeight <= 0) return 1;
    return std::max(1, static_cast<int>(std::lround(screenHeight / 2.0 / layoutHeight)));
}

void ChooseLayoutScale(int& argc, char** argv, std::optional<int> forced, int layoutHeight) {
    int scale = 1;
    if (forced) {
        scale = *forced;
    } else if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        return;
    } else {
        // The probe takes its own copy of the arguments: an application removes the ones it
        // knows, and the real one must see them all.
        int probeArgc = argc;
        std::vector<char*> probeArgv(argv, argv + argc + 1);
        const QApplication probe(probeArgc, probeArgv.data());
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr) return;
        scale = LayoutScaleFor(screen->availableGeometry().height(), layoutHeight);
    }
    if (scale > 1 || forced) qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
}

void PlaceWindow(QWidget& window, std::string_view key, QSize layout) {
    window.resize(layout);
    const std::optional<std::string> remembered = DesktopChoices::Load().Get(key);
    if (!remembered) return;
    const std::size_t space = remembered->find(' ');
    if (space == std::string::npos || remembered->substr(0, space) != ScaleTag(window)) return;
    window.restoreGeometry(
        QByteArray::fromBase64(QByteArray::fromStdString(remembered->substr(space + 1))));
}

void RememberPlace(const QWidget& window, std::string_view key) {
    RememberDesktopChoice(key,
                          ScaleTag(window) + " " + window.saveGeometry().toBase64().toStdString());
}

void ToggleFullScreen(QWidget& window) {
    window.setWindowState(window.windowState() ^ Qt::WindowFullScreen);
}

}  // namespace dorimo
