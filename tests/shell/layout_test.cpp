// The numbers of the main window, the toolbox view, the car picture and the
// tip window.

#include "kit/box_bands.h"
#include "shell/frame_geometry.h"
#include "shell/picture_fit.h"
#include "shell/tip_slide.h"
#include "shell/view_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(LayoutTest, FrameSizeAndPlaceFollowTheAvailableArea) {
    struct Case {
        QRect available;
        QPoint topLeft;
        QSize shown;
    };
    // The window and its title bar stay inside the area the panels leave,
    // down to 1920x1080 and 1920x1200 at twice the scale.
    const Case cases[] = {
        {{0, 0, 1024, 768}, {58, 16}, {900, 600}},     {{0, 0, 800, 600}, {0, 0}, {792, 564}},
        {{0, 0, 1280, 1024}, {186, 144}, {900, 800}},  {{0, 0, 1920, 1080}, {506, 172}, {900, 800}},
        {{0, 32, 1920, 1168}, {506, 248}, {900, 800}}, {{0, 0, 960, 540}, {76, 0}, {800, 504}},
        {{0, 16, 960, 584}, {76, 16}, {800, 548}},     {{0, 0, 640, 480}, {0, 0}, {632, 444}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.available.x() << "," << c.available.y() << " "
                                        << c.available.width() << "x" << c.available.height());
        const FrameGeometry geometry = ComputeFrameGeometry(c.available);
        EXPECT_EQ(geometry.TopLeft, c.topLeft);
        EXPECT_EQ(geometry.MinimumSize, c.shown);
        const QRect framed(geometry.TopLeft, geometry.StartSize + kFrameDecoration);
        EXPECT_TRUE(c.available.contains(framed));
        EXPECT_TRUE(c.available.contains(QRect(geometry.TopLeft, geometry.MinimumSize)));
    }
}

TEST(LayoutTest, TheViewScrollsRatherThanCutTheToolbox) {
    const QSize button(120, 36);
    const QSize least = ViewMinimumSize(10, button);
    const ViewLayout layout = ComputeViewLayout(least);
    const std::vector<QRect> buttons = LayoutToolButtons(layout.Toolbox, 1, 10, button);
    EXPECT_TRUE(layout.Toolbox.contains(SelectionTabRect(buttons.back()).adjusted(0, 0, -26, 0)));
    EXPECT_GE(layout.PageRect.width(), 400);
    EXPECT_LT(least.height(), 600) << "a 1920x1200 screen at twice the scale scrolls nothing";
}

// A car that both burns fuel and charges has eleven pages: where the spaced
// column would run past the box, the buttons close up under the caption
// strip, so eleven need no more room than ten spaced ones did.
TEST(LayoutTest, ElevenButtonsCloseUpWhereTheSpacedColumnDoesNotFit) {
    const QSize button(120, 36);
    const QSize least = ViewMinimumSize(11, button);
    EXPECT_LE(least.height(), 568) << "the height ten spaced buttons needed";
    const ViewLayout layout = ComputeViewLayout(least);
    const std::vector<QRect> closed = LayoutToolButtons(layout.Toolbox, 1, 11, button);
    ASSERT_EQ(closed.size(), 11u);
    const BoxBands bands = ComputeBoxBands(layout.Toolbox, 14);
    for (std::size_t i = 0; i < closed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(closed[i], QRect(22, 104 + 26 + 36 * static_cast<int>(i), 120, 36));
        const QRect tab = SelectionTabRect(closed[i]).adjusted(0, 0, -26, 0);
        EXPECT_TRUE(layout.Toolbox.contains(tab));
        EXPECT_GT(tab.top(), bands.Strip.bottom()) << "below the caption strip";
        EXPECT_LT(tab.bottom(), bands.BandTop) << "above the bottom band";
    }

    // A little more room spreads them: a 576 high view puts them 3 apart.
    const std::vector<QRect> spread =
        LayoutToolButtons(ComputeViewLayout(QSize(800, 576)).Toolbox, 1, 11, button);
    EXPECT_EQ(spread.front(), QRect(22, 130, 120, 36));
    EXPECT_EQ(spread.back(), QRect(22, 130 + 39 * 10, 120, 36));

    // Where there is room, eleven stand as far apart as ten.
    const std::vector<QRect> spaced =
        LayoutToolButtons(ComputeViewLayout(QSize(1200, 800)).Toolbox, 1, 11, button);
    EXPECT_EQ(spaced.front(), QRect(22, 150, 120, 36));
    EXPECT_EQ(spaced.back(), QRect(22, 150 + 41 * 10, 120, 36));
}

TEST(LayoutTest, ViewBoxesAndPagesForAClientSize) {
    const ViewLayout layout = ComputeViewLayout(QSize(900, 580));
    EXPECT_EQ(layout.PictureBox, QRect(2, 2, 160, 100));
    EXPECT_EQ(layout.Toolbox, QRect(2, 104, 160, 474));
    EXPECT_EQ(layout.PageArea, QRect(164, 2, 734, 576));
    EXPECT_EQ(layout.PageRect, QRect(168, 6, 726, 568));
    EXPECT_EQ(layout.PictureArea, QRect(6, 22, 152, 76));

    // A wider window only widens the pages; the left column stays.
    const ViewLayout wide = ComputeViewLayout(QSize(1400, 900));
    EXPECT_EQ(wide.PictureBox, layout.PictureBox);
    EXPECT_EQ(wide.PageRect, QRect(168, 6, 1226, 888));
}

TEST(LayoutTest, ToolButtonsOneColumnAndGrid) {
    const std::vector<QRect> column = LayoutToolButtons(QRect(2, 104, 160, 474), 1, 9, {120, 36});
    ASSERT_EQ(column.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(column[static_cast<std::size_t>(i)], QRect(22, 104 + 5 + 41 * (i + 1), 120, 36))
            << "button " << i;

    // Columns 0 fits as many as the width allows: 2 of 120 in 300.
    const std::vector<QRect> grid = LayoutToolButtons(QRect(0, 0, 300, 400), 0, 3, {120, 36});
    EXPECT_EQ(grid[0], QRect(20, 46, 120, 36));
    EXPECT_EQ(grid[1], QRect(160, 46, 120, 36));
    EXPECT_EQ(grid[2], QRect(20, 87, 120, 36));

    EXPECT_EQ(SelectionTabRect(column[0]), QRect(17, 145, 151, 46));
    EXPECT_EQ(SpriteCellOrigin(column[0], {120, 40}), QPoint(22, 148));
}

TEST(LayoutTest, BoxBandsAndGradientRows) {
    const BoxBands bands = ComputeBoxBands(QRect(2, 104, 160, 474), 14);
    EXPECT_EQ(bands.Strip, QRect(3, 105, 158, 18));
    EXPECT_EQ(bands.UpperTop, 123);
    EXPECT_EQ(bands.Middle, 123 + (578 - 123 - 9) / 2);
    EXPECT_EQ(bands.BandTop, 572);

    const QColor start(199, 216, 235), end(226, 234, 243);
    EXPECT_EQ(GradientRowColor(start, end, 0, 10), start);
    EXPECT_EQ(GradientRowColor(start, end, 10, 10), end);
    EXPECT_EQ(GradientRowColor(start, end, 5, 10), QColor(212, 225, 239));
    EXPECT_EQ(GradientRowColor(start, end, 0, 0), end) << "a single row takes the end colour";
}

TEST(LayoutTest, CarPictureFitsTheBox) {
    const QRect area(6, 22, 152, 76);
    struct Case {
        QSize picture;
        QRect target;
    };
    const Case cases[] = {
        {{150, 75}, {7, 22, 150, 75}},  // unscaled, 1 in from left and right, flush with the top
        {{304, 100}, {6, 35, 152, 50}}, // wider: fills the width, 13 below the top
        {{100, 152}, {57, 22, 50, 76}}, // taller: fills the height
        {{152, 76}, {6, 22, 152, 76}},  // exactly the area
        {{10, 10}, {77, 55, 10, 10}},   // small: centred
        {{0, 50}, {}},                  // no picture
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPicture(c.picture, area), c.target)
            << c.picture.width() << "x" << c.picture.height();
}

TEST(LayoutTest, TipRisesOutOfTheWorkAreaAndSinksBack) {
    CTipSlide slide;
    slide.Start(QRect(0, 0, 1280, 1000));
    EXPECT_EQ(slide.StartPosition(), QPoint(1085, 893));
    QPoint at;
    std::vector<QPoint> rising;
    while (slide.Rise(at))
        rising.push_back(at);
    ASSERT_EQ(rising.size(), 108u);
    EXPECT_EQ(rising.front(), QPoint(1085, 999));
    EXPECT_EQ(rising.back(), QPoint(1085, 1000 - 108)) << "bottom edge 1 pixel above the work area";
    int sinking = 0;
    while (slide.Sink(at))
        ++sinking;
    EXPECT_EQ(sinking, 109);
    EXPECT_EQ(at, QPoint(1085, 1001)) << "top edge 1 pixel below the work area";

    // A work area that does not start at the origin (a panel on the left or top).
    slide.Start(QRect(60, 30, 1220, 970));
    EXPECT_EQ(slide.StartPosition(), QPoint(1085, 893));
}

TEST(LayoutTest, TipTextsAndBodyPlacement) {
    const TipTextLayout layout = ComputeTipTextLayout(QSize(193, 107), 18, 14);
    EXPECT_EQ(layout.Title, QRect(5, 10, 111, 18));
    EXPECT_EQ(layout.Footer, QRect(5, 87, 183, 18));
    EXPECT_EQ(layout.BodyArea, QRect(6, 32, 181, 107 - 32 - 16));

    const QRect area(6, 32, 181, 59);
    EXPECT_EQ(PlaceTipBody(area, {100, 20}), QRect(46, 51, 100, 20)) << "centred both ways";
    EXPECT_EQ(PlaceTipBody(area, {170, 90}), QRect(11, 32, 170, 59)) << "too high: from the top";
}

} // namespace
