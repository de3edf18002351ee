#pragma once

#include <QImage>

#include "filecommands/PrintLayout.h"
#include "picture/Picture.h"
#include "platform/Host.h"
#include "platform/Translation.h"

class QPagedPaintDevice;
class QWidget;

namespace dorimo {

inline constexpr ScreenText kPrinterFailure = Tr(u"プリンタドライバの呼び出しに失敗しました");

// The picture as an image of its own, so that printing keeps it while the preview is open.
QImage PrintImageOf(const Picture& picture);

// Prints one page: the 816 × 1180 page is laid on the device's paper as large as it fits,
// centred; the device's margins give the printable rectangle, and the picture is fitted into it
// (FitOnPage). The device's margins are set to none for the drawing.
bool PrintPicturePage(QPagedPaintDevice& device, const QImage& picture);

// Qt's print preview of one picture page, which prints on request. When no printer can be had
// the failure text is shown instead.
void ShowPrintPreview(Host& host, QWidget* parent, const QImage& picture);

// PRINT: the previewed picture read again without its information line, its copy in the print
// preview (the preview's own surface released meanwhile), and read again with the line after.
void PrintPreviewPicture(Host& host, QWidget* parent, Picture& preview);

}  // namespace dorimo
