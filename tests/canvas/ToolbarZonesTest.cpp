// Every pixel on and around the edges of the toolbar's cells, in both forms, answers as the
// handheld's hit zones say: the cells' borders are drag handles, the open toolbar's corner above
// the strip is picture, and the tab bar ends where the colour read-out begins.

#include <gtest/gtest.h>

#include <memory>

#include "canvas/CanvasToolbar.h"
#include "picture/PictureFixtures.h"

namespace dorimo {
namespace {

enum class Zone { None, ToolCell, DragHandle, ZoomCell, UndoCell, Tab, Panel };

const char* Name(Zone zone) {
    constexpr const char* kNames[] = {"none", "tool", "drag", "zoom", "undo", "tab", "panel"};
    return kNames[static_cast<int>(zone)];
}

// A toolbar whose undo cell has a step to take back.
struct Probe {
    Picture picture;
    UndoHistory history{picture};
    CanvasToolbar toolbar;

    explicit Probe(bool expanded) {
        testing::MakePicture(picture, 64, 48, 0x336699);
        history.Start();
        history.Begin();
        picture.WritePixel(0, 0, 0);
        history.Touch({0, 0, 1, 1});
        history.Commit();
        toolbar.SetCanvas(picture, &history, nullptr, nullptr, nullptr);
        toolbar.Init(480, 400, true, true);
        toolbar.SetPicture(&picture.palette, picture.paletteCount);
        if (expanded) toolbar.KeyUp(KeyAction::FileMenu);
    }
};

// What a tap at (x, y) does, and for taps that open or close the panel, whether a sideways drag
// from there moves the toolbar (a border) or is still a tap of the zoom cell.
Zone ZoneAt(bool expanded, int x, int y) {
    auto probe = std::make_unique<Probe>(expanded);
    CanvasToolbar& toolbar = probe->toolbar;
    const DrawState before = toolbar.state();
    if (toolbar.PointerDown(x, y) == ActionResult::NotHandled) return Zone::None;
    const ActionResult up = toolbar.PointerUp(x, y);
    const DrawState& after = toolbar.state();
    if (after.tool != before.tool) return Zone::ToolCell;
    if (up == ActionResult::RefreshAll) return Zone::UndoCell;
    if (after.tab != before.tab) return Zone::Tab;
    if (after.expanded == before.expanded) return Zone::Panel;

    probe = std::make_unique<Probe>(expanded);
    probe->toolbar.PointerDown(x, y);
    probe->toolbar.PointerMove(x + 17, y);
    probe->toolbar.PointerUp(x + 17, y);
    return probe->toolbar.state().expanded != before.expanded ? Zone::ZoomCell : Zone::DragHandle;
}

// The strip's cells by their rows, from the strip's top: borders at 40 and 80.
Zone StripZone(int dy) {
    if (dy == 40 || dy == 80) return Zone::DragHandle;
    if (dy < 40) return Zone::ToolCell;
    return dy < 80 ? Zone::ZoomCell : Zone::UndoCell;
}

Zone CollapsedZone(int dx, int dy) {
    if (dx <= 0 || dx >= 40 || dy <= 0 || dy >= 120) return Zone::None;
    return StripZone(dy);
}

// Open on the file tab, relative to the toolbar's top-left: the strip below the picture corner
// takes its top row too; the panel's tab bar below row 140, the read-out from column 160.
Zone ExpandedZone(int dx, int dy) {
    if (dx > 0 && dx < 40) return dy >= 40 && dy < 160 ? StripZone(dy - 40) : Zone::None;
    if (dx <= 40 || dx >= 240 || dy <= 0 || dy >= 160) return Zone::None;
    if (dy <= 140 || dx >= 160) return Zone::Panel;
    return (dx - 40) / 40 == kTabFile ? Zone::Panel : Zone::Tab;
}

TEST(ToolbarZones, CollapsedStripCellsAndBorders) {
    const Rect strip = Probe(false).toolbar.Area();
    for (int dx : {-1, 0, 1, 20, 39, 40, 41}) {
        for (int dy = -2; dy <= 122; ++dy) {
            EXPECT_STREQ(Name(ZoneAt(false, strip.x + dx, strip.y + dy)),
                         Name(CollapsedZone(dx, dy)))
                << "at " << dx << ", " << dy;
        }
    }
}

TEST(ToolbarZones, ExpandedStripPanelAndTabBar) {
    const Rect area = Probe(true).toolbar.Area();
    for (int dx : {0, 1, 20, 39, 40, 41, 79, 80, 100, 159, 160, 200, 239, 240}) {
        for (int dy = -1; dy <= 161; ++dy) {
            EXPECT_STREQ(Name(ZoneAt(true, area.x + dx, area.y + dy)), Name(ExpandedZone(dx, dy)))
                << "at " << dx << ", " << dy;
        }
    }
}

}  // namespace
}  // namespace dorimo
