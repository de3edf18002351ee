/*
 * Prints a picture through Qt's print preview. PrintPreviewPicture() reads the picture again,
 * takes a separate image of it and hands that to ShowPrintPreview(), whose preview calls
 * PrintPicturePage() whenever it needs the page drawn. The drawing works in three units: page
 * pixels, points on the paper and device units.
 */
#include "qt/dorimo/PicturePrinting.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "dialogs/PictureMessages.h"
#include "imagefiles/OpenPicture.h"
#include "qt/host/QtHost.h"

#include <algorithm>

namespace dorimo {

QImage PrintImageOf(const Picture& picture) {
    const PixelBuffer surface = picture.Surface();
    // Without pixels the result is a null image, which ShowPrintPreview() answers with the failure
    // message.
    if (surface.bits == nullptr) return {};
    QImage image(surface.width, surface.height, QImage::Format_BGR888);
    CopyToQImage(surface, {0, 0, surface.width, surface.height}, image);
    return image;
}

bool PrintPicturePage(QPagedPaintDevice& device, const QImage& picture) {
    const QPageLayout layout = device.pageLayout();
    const QRectF paper = layout.fullRectPoints();
    const QRectF paintable = layout.paintRectPoints();
    // Page pixels to points: the whole page as large as the paper takes it, centred.
    const double scale =
        std::min(paper.width() / kPrintPageWidth, paper.height() / kPrintPageHeight);
    // On paper of 595 × 842 points the 816 × 1180 page gets the smaller ratio, 842 / 1180 =
    // 0.7136. It is then 582.3 points wide, so the origin is about 6.4 points from the left and 0
    // from the top.
    const QPointF origin((paper.width() - kPrintPageWidth * scale) / 2,
                         (paper.height() - kPrintPageHeight * scale) / 2);
    // Points to whole page pixels, rounded down within the page. With the numbers above, a left
    // margin of 14 points gives (14 - 6.4) / 0.7136, so 10. The clamp is needed because the paper
    // can reach beyond the page.
    const auto toPage = [&](double points, double offset, int limit) {
        return std::clamp(static_cast<int>((points - offset) / scale), 0, limit);
    };
    const PageRect printable = {toPage(paintable.left(), origin.x(), kPrintPageWidth),
                                toPage(paintable.top(), origin.y(), kPrintPageHeight),
                                toPage(paintable.right(), origin.x(), kPrintPageWidth),
                                toPage(paintable.bottom(), origin.y(), kPrintPageHeight)};
    const PageRect placed = FitOnPage(printable, picture.width(), picture.height());

    // Must follow the reading of the layout, or the printable rectangle would lose the margins,
    // and precede begin(). Without margins the painter's width stands for the whole paper, as
    // perPoint assumes.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // Device units per point, then page pixels onto the paper.
    const double perPoint = painter.device()->width() / paper.width();
    painter.scale(perPoint, perPoint);
    // The painter applies the last transformation first: page pixels are scaled to points, moved
    // by the origin in points, then scaled to device units.
    painter.translate(origin);
    painter.scale(scale, scale);
    painter.drawImage(
        QRectF(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top),
        picture);
    return painter.end();
}

void ShowPrintPreview(Host& host, QWidget* parent, const QImage& picture) {
    QPrinter printer(QPrinter::HighResolution);
    if (picture.isNull() || !printer.isValid()) {
        host.ShowMessage(kPrinterFailure, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    QPrintPreviewDialog preview(&printer, parent);
    // Drawn anew on each request. Capturing the picture by reference is enough because exec()
    // returns only when the preview is closed.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&picture](QPrinter* target) { PrintPicturePage(*target, picture); });
    preview.exec();
}

void PrintPreviewPicture(Host& host, QWidget* parent, Picture& preview) {
    // A copy, since preview itself is passed to be loaded again and both reads need the same path.
    const std::u16string path = preview.path;
    ShowLibraryMessages(host, OpenPictureFile(preview, path, false, false));
    if (preview.IsLoaded()) {
        const QImage copy = PrintImageOf(preview);
        preview.ReleaseSurface();  // the preview keeps its own copy while it is open
        ShowPrintPreview(host, parent, copy);
    }
    // Runs even when the first read failed or no printer was found, so that the preview gets its
    // information line back.
    ShowLibraryMessages(host, OpenPictureFile(preview, path, false, true));
}

}  // namespace dorimo
