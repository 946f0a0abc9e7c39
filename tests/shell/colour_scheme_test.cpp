// Every text of every page reads on what is painted behind it, under a
// light and a dark desktop palette: the grids' cells and headers and the
// pages' labels, measured on the pixels the pages paint.

#include "kit/function_page.h"
#include "kit/grid_ctrl.h"
#include "kit/ui_colours.h"
#include "shell/function_page_factory.h"
#include "shell/torvo_view.h"

#include "support/test_frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyleFactory>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The minimum contrast ratio for body text, as in WCAG's level AA; black on white gives the
// maximum of 21.
constexpr double kBodyText = 4.5;

// A hand-built dark palette; any role it does not set keeps the QPalette default.
QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 32));
    dark.setColor(QPalette::AlternateBase, QColor(40, 40, 44));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::Button, QColor(55, 55, 60));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 100, 180));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Light, QColor(80, 80, 86));
    dark.setColor(QPalette::Mid, QColor(35, 35, 38));
    dark.setColor(QPalette::Dark, QColor(20, 20, 22));
    return dark;
}

TEST(ColourSchemeTest, ContrastRatioAndPartners) {
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    // Grey 119 on white gives 4.48, just below kBodyText, so this grey would fail the page check.
    EXPECT_NEAR(ContrastRatio(QColor(119, 119, 119), Qt::white), 4.48, 0.01);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    // Fusion's standard palette must count as light and the hand-built one as dark.
    EXPECT_FALSE(IsDarkPalette(fusion->standardPalette()));
    EXPECT_TRUE(IsDarkPalette(DarkPalette()));
    // Each pair of the program's own colours reads in both forms.
    const std::pair<QColor, QColor> pairs[] = {
        {UiColour::CellText, UiColour::CellBackground},
        {UiColour::HeaderText, UiColour::CellBackground},
        {UiColour::CaptionText, UiColour::ViewBackground},
        {UiColour::DimText, UiColour::ViewBackground},
    };
    // For each scheme, the background is taken as painted in that scheme, and the text, once
    // adjusted by LegibleOn against it, must reach 4.5.
    for (const bool dark : {false, true}) {
        for (const auto& [text, back] : pairs) {
            const QColor painted = SchemeColour(back, dark);
            EXPECT_GE(ContrastRatio(LegibleOn(SchemeColour(text, dark), painted), painted),
                      kBodyText)
                << text.name().toStdString() << " on " << back.name().toStdString();
        }
    }
    // A colour that is not one of the program's own is returned unchanged in the dark scheme.
    EXPECT_EQ(SchemeColour(QColor(12, 34, 56), true), QColor(12, 34, 56)) << "no partner";
    // A text that reads stays as it is; a faint one darkens, or lightens on
    // a dark background, only as far as it must.
    EXPECT_EQ(LegibleOn(Qt::black, UiColour::CellBackground), QColor(Qt::black));
    // Mid grey on the cell background is darkened to a lightness between 64 and 128: darker than
    // it was, but not all the way to black.
    const QColor grey = LegibleOn(QColor(128, 128, 128), UiColour::CellBackground);
    EXPECT_LT(grey.lightness(), 128);
    EXPECT_GT(grey.lightness(), 64);
    // Pure blue on a dark grey is lightened past a lightness of 128.
    EXPECT_GT(LegibleOn(QColor(0, 0, 255), QColor(40, 40, 40)).lightness(), 128);
}

// The parameter picks the palette: true for dark, false for the style's standard one.
class PageContrastTest : public ::testing::TestWithParam<bool> {
protected:
    PageContrastTest() {
        m_previous = QApplication::palette();
        // The application palette is global, so it is saved here and put back in the destructor
        // for later tests.
        QApplication::setPalette(GetParam() ? DarkPalette()
                                            : QApplication::style()->standardPalette());
        // A plug-in hybrid: its toolbox holds every page, the charging page too.
        PAGEFIELDS profile;
        profile.CarID = frame.AddCurrentCar(QStringLiteral("测试车"));
        profile.Values.insert(QStringLiteral("EnergyType"), QStringLiteral("插电式混合动力"));
        // The car is new, so saving its profile must insert a row rather than update one.
        EXPECT_EQ(frame.Database().SaveCarProperty(profile), PageSave::Inserted);
        // A fixed size gives the grids room to show rows and headers, and the window must be
        // exposed before any grab.
        view.resize(1000, 640);
        view.InitialUpdate();
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    ~PageContrastTest() override { QApplication::setPalette(m_previous); }

    // The colour painted at a point of a widget.
    static QColor Behind(const QImage& shot, const QWidget* page, const QWidget* widget,
                         const QPoint& at) {
        // mapTo gives the point in the page's logical coordinates; multiplying by devicePixelRatio
        // addresses the grab's physical pixels, for example (10,5) becomes (20,10) at ratio 2.
        const QPoint inShot = widget->mapTo(page, at) * shot.devicePixelRatio();
        return shot.pixelColor(inShot);
    }

    TestFrame frame;
    CTorvoView view{frame};
    QPalette m_previous;
};

TEST_P(PageContrastTest, EveryTextReadsOnItsBackground) {
    // Every function page must be in the toolbox for this car.
    ASSERT_EQ(view.ToolboxPages().size(), static_cast<std::size_t>(kFunctionPageCount));
    for (MainPage shown : view.ToolboxPages()) {
        const int index = static_cast<int>(shown);
        view.SelectPage(index);
        CFunctionPage* page = view.Page(index);
        SCOPED_TRACE(page->Title().toStdString());
        // One grab per page; every probe on the page reads its pixels from this image.
        const QImage shot = page->grab().toImage();

        int checked = 0;
        for (CGridCtrl* grid : page->findChildren<CGridCtrl*>()) {
            QAbstractItemModel* model = grid->model();
            // At most the first three rows, every column; cells with an empty rectangle, or whose
            // top-left lies outside the viewport, are skipped.
            for (int row = 0; row < std::min(model->rowCount(), 3); ++row) {
                for (int column = 0; column < model->columnCount(); ++column) {
                    const QModelIndex cell = model->index(row, column);
                    const QRect rect = grid->visualRect(cell);
                    if (rect.isEmpty() || !grid->viewport()->rect().contains(rect.topLeft()))
                        continue;
                    grid->selectionModel()->clearSelection();
                    // A colour given by the model for the cell wins; otherwise the grid's palette
                    // Text colour is used.
                    const QVariant fg = cell.data(Qt::ForegroundRole);
                    const QColor text =
                        fg.isValid() ? fg.value<QColor>() : grid->palette().color(QPalette::Text);
                    const QColor back =
                        Behind(shot, page, grid->viewport(), rect.topLeft() + QPoint(1, 1));
                    EXPECT_GE(ContrastRatio(text, back), kBodyText)
                        << "cell " << row << "," << column << " " << text.name().toStdString()
                        << " on " << back.name().toStdString();
                    ++checked;
                }
            }
            const QHeaderView* header = grid->horizontalHeader();
            // Runs only while the header is visible; sections scrolled to the left or past the
            // header's width are skipped.
            for (int column = 0; header->isVisible() && column < model->columnCount(); ++column) {
                const QVariant fg = model->headerData(column, Qt::Horizontal, Qt::ForegroundRole);
                const QColor text = fg.isValid() ? fg.value<QColor>()
                                                 : header->palette().color(QPalette::ButtonText);
                const int x = header->sectionViewportPosition(column);
                if (x < 0 || x >= header->width())
                    continue;
                // Above the text: the section's own background.
                const QColor back = Behind(shot, page, header->viewport(), QPoint(x + 3, 2));
                EXPECT_GE(ContrastRatio(text, back), kBodyText)
                    << "header " << column << " " << text.name().toStdString() << " on "
                    << back.name().toStdString();
                ++checked;
            }
        }
        // Labels, check boxes, radio buttons and group titles: their text
        // colour against the pixels just left of their text.
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            // Hidden widgets and widgets narrower than 4 pixels are skipped, so that the probes
            // stay inside the widget.
            if (!widget->isVisibleTo(page) || widget->width() < 4)
                continue;
            QPoint probe;
            // Only labels that have text are probed, one pixel in from the left at half height.
            if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty())
                probe = QPoint(1, widget->height() / 2);
            else if (qobject_cast<QGroupBox*>(widget))
                probe = QPoint(2, 2); // beside the title
            else if (widget->inherits("QCheckBox") || widget->inherits("QRadioButton"))
                probe = QPoint(widget->width() - 1, widget->height() / 2); // after the text
            else
                continue;
            // The text colour is the palette colour of the widget's own foreground role.
            const QColor text = widget->palette().color(widget->foregroundRole());
            const QColor back = Behind(shot, page, widget, probe);
            EXPECT_GE(ContrastRatio(text, back), kBodyText)
                << widget->metaObject()->className() << " " << widget->objectName().toStdString()
                << " " << text.name().toStdString() << " on " << back.name().toStdString();
            ++checked;
        }
        // A page on which no probe ran fails, so an empty check cannot pass unnoticed.
        EXPECT_GT(checked, 0);
    }
}

// Names the two instances Light and Dark after the parameter.
INSTANTIATE_TEST_SUITE_P(LightAndDark, PageContrastTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

} // namespace
