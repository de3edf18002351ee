#pragma once

#include <QString>

#include "platform/Language.h"

namespace dorimo::qttest {

// The screenshot programs show their windows in the language the environment asks for, as the
// programs do. Call before the first window is made.
inline void UseScreenshotLanguage() {
    UseLanguageOfEnvironment();
}

// Where a screenshot of docs/ goes: FOLDER/NAME.png for the Japanese windows and
// FOLDER/NAME-en.png for the English ones.
inline QString ScreenshotFile(const QString& folder, const QString& name) {
    return folder + QStringLiteral("/") + name +
           (ShowsJapanese() ? QString() : QStringLiteral("-en")) + QStringLiteral(".png");
}

}  // namespace dorimo::qttest
