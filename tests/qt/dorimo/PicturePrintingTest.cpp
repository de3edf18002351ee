// Printing through Qt's PDF output, read back by poppler's pdftoppm: the picture sits on the
// 816 × 1180 page where FitOnPage puts it inside the printable rectangle.

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPdfWriter>
#include <QPrintPreviewDialog>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "imagefiles/OpenPicture.h"
#include "imagefiles/bmp/BmpFile.h"
#include "platform/Launcher.h"
#include "qt/dorimo/PicturePrinting.h"
#include "qt/host/QtHost.h"
#include "qt/support/ModalScript.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

// rgb holds three bytes a pixel, rows from the top without padding, so pixel (x, y) starts at 3 *
// (y * width + x). Fractions are cut off, which lets callers pass midpoints such as 407.5. There
// is no bounds check: a point must lie on the page.
struct Raster {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool RedAt(double x, double y) const {
        const std::size_t at =
            3 * (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x));
        // The limits leave room for small shifts in colour from drawing and rendering, while white
        // still fails here because its green and blue are above 60.
        return rgb[at] > 200 && rgb[at + 1] < 60 && rgb[at + 2] < 60;
    }
    bool WhiteAt(double x, double y) const {
        const std::size_t at =
            3 * (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x));
        return rgb[at] > 230 && rgb[at + 1] > 230 && rgb[at + 2] > 230;
    }
};

// The page as pdftoppm renders it (P6, 8 bits).
std::optional<Raster> Render(const fs::path& pdf) {
    // With -singlefile pdftoppm adds no page number to the stem, so the result is "page.ppm"
    // beside the PDF.
    const fs::path stem = pdf.parent_path() / "page";
    const std::string command =
        "pdftoppm -r 96 -singlefile '" + pdf.string() + "' '" + stem.string() + "'";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    std::ifstream in(stem.string() + ".ppm", std::ios::binary);
    std::string magic;
    int maximum = 0;
    Raster raster;
    in >> magic >> raster.width >> raster.height >> maximum;
    // One whitespace byte separates the maximum from the pixels. Skipping whitespace in general
    // could swallow a first pixel byte that happens to look like a space or newline.
    in.get();
    if (magic != "P6" || maximum != 255) return std::nullopt;
    raster.rgb.resize(static_cast<std::size_t>(raster.width) * raster.height * 3);
    in.read(reinterpret_cast<char*>(raster.rgb.data()),
            static_cast<std::streamsize>(raster.rgb.size()));
    // A short read sets the stream's fail state, so a truncated file gives nullopt and not a
    // raster partly filled with zeros.
    return in ? std::optional(raster) : std::nullopt;
}

struct PrintCase {
    const char* what;
    int width, height;
    double marginPoints;
};

TEST(PicturePrinting, ThePictureIsFittedIntoThePrintableRectangleOfThePage) {
    if (!FindProgram("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    // The paper has the page's own proportions, so page pixels map onto it evenly.
    const QPageSize paper(QSizeF(816 * 0.75, 1180 * 0.75), QPageSize::Point, QString(),
                          QPageSize::ExactMatch);
    // The tall picture has no margins: 1180 / 448 is about 2.63 and 816 / 100 is 8.16, so the
    // height limits it. The wide one has 720 × 1084 pixels inside its margins: 720 / 400 = 1.8
    // against 1084 / 100 = 10.84, so the width limits it and it comes out 180 high.
    const PrintCase cases[] = {
        {"tall: full height, centred across", 100, 448, 0},
        {"wide: full width, centred down", 400, 100, 36},
    };
    for (const PrintCase& c : cases) {
        TestPlaces places;
        const fs::path pdf = places.top() / "page.pdf";
        QImage picture(c.width, c.height, QImage::Format_RGB888);
        picture.fill(Qt::red);
        {
            // The writer lives in its own block so that it is destroyed, and the PDF complete on
            // disk, before Render reads the file.
            QPdfWriter writer(QString::fromStdString(pdf.string()));
            writer.setPageSize(paper);
            writer.setPageMargins(
                QMarginsF(c.marginPoints, c.marginPoints, c.marginPoints, c.marginPoints),
                QPageLayout::Point);
            ASSERT_TRUE(PrintPicturePage(writer, picture)) << c.what;
        }
        const std::optional<Raster> page = Render(pdf);
        ASSERT_TRUE(page) << c.what;
        ASSERT_EQ(page->width, 816) << c.what;  // 0.75 pt per page pixel at 96 dpi
        // Points become page pixels here: 36 / 0.75 = 48, so the wide case has the rectangle 48,
        // 48, 768, 1132.
        const int margin = static_cast<int>(c.marginPoints / 0.75);
        const PageRect placed =
            FitOnPage({margin, margin, 816 - margin, 1180 - margin}, c.width, c.height);
        const double midX = (placed.left + placed.right) / 2.0;
        const double midY = (placed.top + placed.bottom) / 2.0;
        EXPECT_TRUE(page->RedAt(midX, midY)) << c.what;
        // The probes sit a little inside and outside the edges, so a blended edge pixel does not
        // decide the test. With right and bottom exclusive, right - 3 is two pixels inside the
        // last one, just as left + 2 is two inside the first.
        EXPECT_TRUE(page->RedAt(placed.left + 2, placed.top + 2)) << c.what;
        EXPECT_TRUE(page->RedAt(placed.right - 3, placed.bottom - 3)) << c.what;
        EXPECT_TRUE(page->WhiteAt(placed.left - 3, midY)) << c.what;
        // The tall picture starts at the page's top edge, where there is no row above to probe and
        // a negative y would be an invalid index.
        if (placed.top >= 3) {
            EXPECT_TRUE(page->WhiteAt(midX, placed.top - 3)) << c.what;
        }
        EXPECT_TRUE(page->WhiteAt(placed.right + 2, midY)) << c.what;
    }
}

TEST(PicturePrinting, ThePreviewPrintsACopyAndThePictureIsShownAgainAfterwards) {
    TestPlaces places;
    Picture art;
    ASSERT_TRUE(art.CreateSurface(30, 20));
    ASSERT_TRUE(WriteBmpFile(art, u"\\p.bmp"));
    QtHost host;
    Picture preview;
    ASSERT_TRUE(OpenPictureFile(preview, u"\\p.bmp", false, true));
    // The answer is set up before the preview is started, because PrintPreviewPicture returns once
    // the dialog has been closed.
    qttest::ModalScript script;
    script.Then<QPrintPreviewDialog>([&preview](QPrintPreviewDialog& dialog) {
        EXPECT_FALSE(preview.HasSurface());  // released while the preview has its copy
        dialog.reject();
    });
    PrintPreviewPicture(host, nullptr, preview);
    // Rejecting the dialog must bring the surface back too, so both the loaded state and the
    // pixels are checked after a preview that printed nothing.
    EXPECT_TRUE(preview.IsLoaded());
    EXPECT_TRUE(preview.HasSurface());
}

}  // namespace
}  // namespace dorimo
