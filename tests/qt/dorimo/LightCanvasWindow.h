#pragma once

#include <gtest/gtest.h>
#include <QTest>

#include <memory>
#include <string_view>

#include "imagefiles/jpeg/JpegFile.h"
#include "qt/dorimo/CanvasWindow.h"

namespace dorimo::qttest {

// The canvas window on the picture file `path`, `width` × `height` and shown; `window` stays
// empty or uninitialised when that fails (the failure is reported).
inline void OpenCanvasWindow(std::u16string_view path, int width, int height, Picture& picture,
                             SettingsRecord& settings, std::unique_ptr<CanvasWindow>& window) {
    picture.path = path;
    window = std::make_unique<CanvasWindow>(picture, settings);
    window->resize(width, height);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(window->dialog().initialised());
}

// A 200 × 150 light JPEG written to the storage root as "\light.jpg" and opened in a 240 × 320
// canvas window.
inline void OpenLightCanvasWindow(Picture& picture, SettingsRecord& settings,
                                  std::unique_ptr<CanvasWindow>& window) {
    Picture light;
    light.CreateSurface(200, 150);
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 200; ++x) light.WritePixel(x, y, 0xE0E0E0);
    }
    ASSERT_TRUE(WriteJpegFile(light, u"\\light.jpg", 10));
    OpenCanvasWindow(u"\\light.jpg", 240, 320, picture, settings, window);
}

}  // namespace dorimo::qttest
