#pragma once

#include <memory>
#include <string_view>

#include "canvas/CanvasDialog.h"
#include "canvas/CanvasFixtures.h"
#include "canvas/FilePictureReader.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo::testing {

// The canvas as its window runs it on a picture file: a storage root of the test's own, a
// scripted host, the file reader and, once opened, the canvas in a 240 × 294 view.
class FileCanvas {
  protected:
    // The picture's path must be set; the file is read as the window would.
    void OpenCanvas() {
        dialog = std::make_unique<CanvasDialog>(host, screen, reader, picture, settings);
        dialog->Initialise(240, 294);
    }
    void Tap(int x, int y) {
        dialog->StylusDown(x, y);
        dialog->StylusUp(x, y);
    }

    TestPlaces places;
    ScriptedHost host;
    RecordingScreen screen;
    FilePictureReader reader{host};
    Picture picture;
    SettingsRecord settings;
    std::unique_ptr<CanvasDialog> dialog;
};

}  // namespace dorimo::testing
