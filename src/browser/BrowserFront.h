#pragma once

#include "picture/Picture.h"
#include "platform/PixelBuffer.h"
#include "settings/SettingsRecord.h"

namespace dorimo {

// What the browser needs from the window around it.
class BrowserFront {
  public:
    // Copies `area` of the preview surface to the window at (x, y), in one block.
    virtual void CopyPreview(const PixelBuffer& surface, const Rect& area, int x, int y) = 0;
    // The folder box's entries or its selection changed.
    virtual void FoldersChanged() = 0;
    // Whether the browser is the active window (no canvas or dialog in front of it).
    virtual bool IsActive() const = 0;
    // Runs the canvas window modally on the picture and the settings record.
    virtual void RunCanvas(Picture& picture, SettingsRecord& settings) = 0;
    // PRINT: the print preview of the picture, which prints on request; the picture is read
    // again without its information line for it and with the line afterwards.
    virtual void PrintPicture(Picture& picture) = 0;
    // Closes the window; the program ends with it.
    virtual void CloseWindow() = 0;

  protected:
    ~BrowserFront() = default;
};

}  // namespace dorimo
