#include <gtest/gtest.h>

#include "BrowserFixtures.h"
#include "browser/IconBar.h"
#include "browser/IconHelpDialog.h"
#include "browser/PreviewPane.h"
#include "picture/Raster.h"

namespace dorimo::testing {
namespace {

TEST(IconBarLayoutTest, HitTestsCoverExactlyTheIconCells) {
    const struct {
        int width, height;
        bool wide;
        int x, y;
        int icon;  // 0: off the bar
    } cases[] = {
        // Narrow: two rows of six in the pane's last 80 rows.
        {240, 180, false, 0, 100, 1},
        {240, 180, false, 239, 139, 6},
        {240, 180, false, 0, 140, 7},
        {240, 180, false, 239, 179, 12},
        {240, 180, false, 0, 99, 0},
        {240, 180, false, 0, 180, 0},
        {240, 180, false, 240, 150, 0},
        {240, 180, false, -1, 150, 0},
        // Wide: one row of twelve in the last 40 rows.
        {480, 360, true, 0, 320, 1},
        {480, 360, true, 479, 359, 12},
        {480, 360, true, 240, 340, 7},
        {480, 360, true, 100, 319, 0},
        {480, 360, true, 480, 340, 0},
        // Wide but narrower than twelve icons: two rows keep every icon on the pane.
        {460, 360, true, 180, 300, 5},
        {460, 360, true, 180, 340, 11},
        {460, 360, true, 450, 340, 0},
        // A pane shorter than the bar keeps the bar from its top.
        {240, 50, false, 10, 0, 1},
        {240, 50, false, 10, 45, 7},
        {240, 50, false, 10, 50, 0},
    };
    for (const auto& c : cases) {
        const IconBarLayout bar(c.width, c.height, c.wide);
        const auto icon = bar.IconAt(c.x, c.y);
        EXPECT_EQ(icon.value_or(0), c.icon)
            << c.width << " × " << c.height << " at " << c.x << ", " << c.y;
    }
}

TEST(IconBarTest, IconsAreActiveByWhatIsShown) {
    const struct {
        bool loaded;
        PictureKind kind;
        bool decrypted;
        std::vector<int> inactive;
    } cases[] = {
        {false, PictureKind::None, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {true, PictureKind::Gif, false, {}},
        {true, PictureKind::Jpeg, false, {4, 9}},
        {true, PictureKind::Bmp, false, {9}},
        {true, PictureKind::Gif, true, {4, 9, 10}},
        {true, PictureKind::Jpeg, true, {4, 9, 10}},
        {true, PictureKind::Bmp, true, {4, 9, 10}},
    };
    for (const auto& c : cases) {
        Picture shown;
        ASSERT_TRUE(shown.CreateSurface(1, 1));
        shown.SetLoaded(c.loaded);
        shown.kind = c.kind;
        shown.decrypted = c.decrypted;
        std::vector<int> inactive;
        for (int icon = 1; icon <= kIconCount; ++icon) {
            if (!IconIsActive(icon, shown)) inactive.push_back(icon);
        }
        EXPECT_EQ(inactive, c.inactive) << static_cast<int>(c.kind) << " " << c.decrypted;
    }
}

TEST(PreviewPaneTest, TheSurfaceIsAtLeast240WideWithTheIconSourceBelowThePane) {
    const struct {
        Rect pane;
        int width, height;
    } cases[] = {{{0, 140, 240, 180}, 240, 260},
                 {{0, 100, 200, 120}, 240, 200},
                 {{0, 280, 480, 360}, 480, 440},
                 {{0, 10, 240, 0}, 240, 80}};
    for (const auto& c : cases) {
        PreviewPane pane;
        ASSERT_TRUE(pane.Create(c.pane, false));
        EXPECT_EQ(pane.surface().width, c.width);
        EXPECT_EQ(pane.surface().height, c.height);
        EXPECT_EQ(pane.surface().stride(), ((c.width + 1) * 3 / 4) * 4);
    }
}

// The corner pixel of each icon is white in the icon source: over the grey pane it reads 191
// once lightened and multiplied, 222 when lightened once more as inactive.
int CornerOf(const PreviewPane& pane, int icon) {
    const Rect cell = pane.bar().CellOf(icon);
    return RedOf(ReadPixel(pane.surface(), cell.x, cell.y));
}

TEST(PreviewPaneTest, InactiveIconsAreGreyedAndThePressedOneTinted) {
    PreviewPane pane;
    ASSERT_TRUE(pane.Create({0, 140, 240, 180}, false));
    Picture nothing;
    pane.Compose(nothing, 0);
    for (int icon = 1; icon <= 10; ++icon) EXPECT_EQ(CornerOf(pane, icon), 222) << icon;
    EXPECT_EQ(CornerOf(pane, 11), 191);
    EXPECT_EQ(CornerOf(pane, 12), 191);
    EXPECT_EQ(RedOf(ReadPixel(pane.surface(), 100, 20)), 128);  // grey above the bar

    Picture jpeg;
    ASSERT_TRUE(jpeg.CreateSurface(240, 100));  // as wide as the pane, above the bar
    jpeg.WritePixel(0, 0, 0x0000FF);
    jpeg.WritePixel(239, 99, 0x00FF00);
    jpeg.SetLoaded(true);
    jpeg.kind = PictureKind::Jpeg;
    pane.Compose(jpeg, 11);
    EXPECT_EQ(ReadPixel(pane.surface(), 0, 0), 0x0000FFu);  // at its own size from the top-left
    EXPECT_EQ(ReadPixel(pane.surface(), 239, 99), 0x00FF00u);
    for (int icon : {1, 2, 3, 5, 6, 7, 8, 10, 12}) EXPECT_EQ(CornerOf(pane, icon), 191) << icon;
    for (int icon : {4, 9}) EXPECT_EQ(CornerOf(pane, icon), 222) << icon;
    EXPECT_NE(CornerOf(pane, 11), 191);  // tinted
    // The icon source below the pane is untouched by composing.
    EXPECT_EQ(RedOf(ReadPixel(pane.surface(), 0, 180)), 255);
}

TEST(PreviewPaneTest, TheWideBarIsOneRowOfTwelve) {
    PreviewPane pane;
    ASSERT_TRUE(pane.Create({0, 280, 480, 360}, true));
    ASSERT_TRUE(pane.bar().oneRow());
    Picture nothing;
    pane.Compose(nothing, 0);
    EXPECT_EQ(pane.bar().CellOf(12).x, 440);
    EXPECT_EQ(pane.bar().CellOf(12).y, 320);
    EXPECT_EQ(CornerOf(pane, 10), 222);
    EXPECT_EQ(CornerOf(pane, 12), 191);
}

TEST(PreviewFitTest, APictureThatFitsStaysAtItsSizeALargerOneFitsAboveTheBar) {
    const struct {
        Extent picture;
        Extent pane, area;
        Rect place;
    } cases[] = {
        {{200, 150}, {240, 180}, {240, 100}, {0, 0, 200, 150}},  // under the bar, as before
        {{240, 180}, {240, 180}, {240, 100}, {0, 0, 240, 180}},
        {{300, 100}, {240, 180}, {240, 100}, {0, 10, 240, 80}},
        {{100, 400}, {240, 180}, {240, 100}, {107, 0, 25, 100}},
        {{4000, 3000}, {480, 300}, {480, 260}, {67, 0, 346, 260}},
        {{241, 1}, {240, 180}, {240, 100}, {0, 49, 240, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((PreviewFit{c.pane, c.area}.PlaceOf(c.picture)), c.place)
            << c.picture.w << " × " << c.picture.h;
    }
}

// A 600 × 450 picture, grey with a coloured square a quarter of its width in each corner, in the
// narrow pane.
TEST(PreviewPaneTest, ALargerPictureIsShownWholeWithItsInformationLine) {
    PreviewPane pane;
    ASSERT_TRUE(pane.Create({0, 140, 240, 180}, false));
    Picture photo;
    ASSERT_TRUE(photo.CreateSurface(600, 450));
    const COLORREF corners[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
    for (int y = 0; y < 450; ++y) {
        for (int x = 0; x < 600; ++x) {
            const int corner = (x < 150 ? 0 : x >= 450 ? 1 : -1);
            const int row = (y < 150 ? 0 : y >= 300 ? 2 : -1);
            photo.WritePixel(x, y, corner >= 0 && row >= 0 ? corners[corner + row] : 0x808080);
        }
    }
    photo.SetLoaded(true);
    photo.kind = PictureKind::Jpeg;
    photo.info = {u" 600 x 450 99kb", false, false};
    pane.Compose(photo, 0);
    const Rect place = pane.Fit().PlaceOf({600, 450});
    ASSERT_EQ(place, (Rect{53, 0, 133, 100}));
    const auto at = [&](int x, int y) { return ReadPixel(pane.surface(), x, y); };
    EXPECT_EQ(at(place.x + 3, place.y + 25), 0x0000FFu);  // below the information line's strip
    EXPECT_EQ(at(place.x + place.w - 4, place.y + 25), 0x00FF00u);
    EXPECT_EQ(at(place.x + 3, place.y + place.h - 4), 0xFF0000u);
    EXPECT_EQ(at(place.x + place.w - 4, place.y + place.h - 4), 0x00FFFFu);
    EXPECT_EQ(at(place.x - 1, place.y + 50), 0x808080u);  // grey around it
    // The strip over the picture's top, right of the text: the green corner halved twice.
    EXPECT_EQ(at(place.x + place.w - 4, place.y + 10), MakeColour(0, 63, 0));
    EXPECT_EQ(at(place.x - 1, place.y + 10), 0x808080u);
}

using IconPressTest = BrowserTest;

// Narrow 240 × 320 client: the pane starts at y 140 and is 180 high, so the bar's rows are at
// 240 and 280.
constexpr int kFirstRow = BrowserTest::kPaneTop + 100 + 20;
constexpr int kSecondRow = BrowserTest::kPaneTop + 140 + 20;
int IconX(int icon) {
    return 40 * ((icon - 1) % 6) + 20;
}
int IconY(int icon) {
    return icon <= 6 ? kFirstRow : kSecondRow;
}

TEST_F(IconPressTest, AnIconRunsOnlyWhenPressedAndReleasedOnItWhileActive) {
    WritePicture("a.jpg");
    OpenBrowser();
    std::vector<int> ran;
    std::u16string lastPath;
    browser->SetIconCommands([&](int icon) {
        ran.push_back(icon);
        FileCommandSite& site = *browser;  // what the commands work on
        lastPath = site.CurrentFolder() + std::u16string(site.GetSelectedName());
    });

    browser->StylusDown(IconX(1), IconY(1));  // DEL with nothing shown
    EXPECT_EQ(browser->pressedIcon(), kPressedInactive);
    browser->StylusUp(IconX(1), IconY(1));
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(browser->pressedIcon(), 0);

    Tap(IconX(kIconNew), IconY(kIconNew));  // NEW with an empty selection
    EXPECT_EQ(ran, std::vector<int>{kIconNew});

    browser->StylusDown(IconX(kIconNew), IconY(kIconNew));
    EXPECT_EQ(browser->pressedIcon(), kIconNew);
    browser->StylusUp(IconX(kIconInfo), IconY(kIconInfo));  // released on another icon
    browser->StylusDown(IconX(kIconNew), IconY(kIconNew));
    browser->StylusUp(100, BrowserTest::kPaneTop + 20);  // released off the bar
    EXPECT_EQ(ran, std::vector<int>{kIconNew});
    EXPECT_EQ(front.canvasRuns, 0);

    Select(u"a.jpg");
    Tap(IconX(kIconJpeg), IconY(kIconJpeg));  // JPG on a JPEG: inactive
    Tap(IconX(kIconMemo), IconY(kIconMemo));
    Tap(IconX(kIconDelete), IconY(kIconDelete));
    EXPECT_EQ(ran, (std::vector<int>{kIconNew, kIconDelete}));
    EXPECT_EQ(lastPath, u"\\My Documents\\a.jpg");
}

TEST_F(IconPressTest, InfoShowsTheHelpForTheScreensWidth) {
    for (const int width : {240, 480}) {
        std::vector<bool> shown;
        host.OnDialog<IconHelpDialog>([&](IconHelpDialog& help) {
            shown.push_back(help.wide);
            return DialogResult::Cancel;
        });
        browser.reset();
        OpenBrowser(width, width == 240 ? 320 : 640);
        const Rect cell = browser->pane().bar().CellOf(kIconInfo);
        Tap(cell.x + 20, BrowserTest::kPaneTop + cell.y + 20);
        EXPECT_EQ(shown, std::vector<bool>{width == 480}) << width;
    }
}

}  // namespace
}  // namespace dorimo::testing
