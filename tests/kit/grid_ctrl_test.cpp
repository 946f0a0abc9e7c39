// The grid control: its model under Qt's model tester, editing through the
// real in-place editors, selection and hit testing.

#include "kit/date_cell_edit.h"
#include "kit/grid_ctrl.h"
#include "support/grid_test_helpers.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The grid's row 0 holds the column titles and its column 0 holds the row labels. The model
// reports both as header data shifted by one, so cell (0, 1) "H1" is horizontal section 0.
class GridCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.StandardSetup();
        grid.SetColumnCount(4);
        grid.SetRowCount(4);
        grid.resize(500, 300);
        // The grid is shown so that visualRect, clicks and grabs work on real geometry.
        grid.show();
        for (int c = 1; c < 4; ++c)
            grid.SetItemText(0, c, QStringLiteral("H%1").arg(c));
        for (int r = 1; r < 4; ++r)
            grid.SetItemText(r, 0, QString::number(r));
    }

    // Opens the editor of a cell, lets change() work on it and presses Enter.
    template <typename Editor, typename Change> void EditWith(int row, int column, Change change) {
        // An ASSERT inside this void template returns from it on failure, so change() never runs
        // on a null editor.
        ASSERT_TRUE(grid.EditCell(row, column));
        auto* editor = qobject_cast<Editor*>(grid.ActiveEditor());
        ASSERT_NE(editor, nullptr);
        change(editor);
        PressEnter(grid);
    }

    CGridCtrl grid;
};

TEST_F(GridCtrlTest, ModelPassesQtModelTesterThroughStructureChanges) {
    // In Fatal mode, the first change that breaks Qt's model rules aborts the test at that step.
    QAbstractItemModelTester tester(&grid.Model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.SetRowCount(10);
    grid.InsertRow(QStringLiteral("10 *"));
    grid.DeleteRow(2);
    grid.SetItemText(3, 2, QStringLiteral("x"));
    grid.SetItemState(3, 2, GVIS_READONLY);
    // These edits are made while redraw is off, and the model must still stay consistent with its
    // views.
    grid.SetRedraw(false);
    grid.SetItemText(4, 1, QStringLiteral("y"));
    grid.SetRedraw(true);
    grid.SetColumnCount(6);
    grid.SetColumnCount(2);
    grid.SetFixedColumnCount(0);
    grid.SetRowCount(1);
    grid.SetRowCount(0);
    EXPECT_EQ(grid.GetRowCount(), 0);
}

// Rows filled from an owner's records: cells are made when asked, a changed
// cell keeps its own text while its neighbours follow the source, and rows
// keep their record through inserts and deletes.
TEST_F(GridCtrlTest, RowsFromASourceFollowItUntilTheirCellsAreChanged) {
    QAbstractItemModelTester tester(&grid.Model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    QString suffix = QStringLiteral("a");
    int asked = 0;
    // The first argument is ignored. A negative record stands for a row that has no record, and it
    // gets an empty cell.
    grid.Model().SetRowSource([&](int, int record, int column) {
        ++asked;
        GridCell cell;
        if (record < 0)
            return cell;
        cell.text = column == 0 ? QString::number(record + 1)
                                : QStringLiteral("r%1c%2%3").arg(record).arg(column).arg(suffix);
        if (column == 3) {
            cell.state = GVIS_READONLY;
            cell.fgColour = QColor(128, 128, 128);
        }
        return cell;
    });
    // Row 0 is the header row, so records 0 to 99999 fill rows 1 to 100000.
    grid.SetRowCount(100001);
    // The counter is reset here so that only calls made during the fill and the first paint are
    // counted.
    asked = 0;
    grid.Model().FillFromSource(1, 100000);
    QApplication::processEvents();
    // Fewer than 100000 calls shows that cells are built when asked, not all at once by the fill.
    EXPECT_LT(asked, 100000); // only what is on screen

    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("r0c1a"));
    EXPECT_EQ(grid.GetItemText(100000, 2), QStringLiteral("r99999c2a"));
    // Vertical section 4 is grid row 5, which holds record 4, and the source labels it 4 + 1 =
    // "5".
    EXPECT_EQ(grid.Model().headerData(4, Qt::Vertical).toString(), QStringLiteral("5"));
    EXPECT_EQ(grid.GetItemState(7, 3), unsigned(GVIS_READONLY));
    EXPECT_EQ(grid.GetItemFgColour(7, 3), QColor(128, 128, 128));
    // A read-only state taken from the source also removes the editable flag from the model index.
    EXPECT_FALSE(grid.Model().flags(grid.Model().IndexOf(7, 3)) & Qt::ItemIsEditable);

    // Typed into row 2: that cell is its own, the others still follow.
    TypeIntoCell(grid, 2, 1, QStringLiteral("typed"));
    EXPECT_TRUE(grid.Model().HasOwnText(2, 1));
    EXPECT_FALSE(grid.Model().HasOwnText(2, 2));
    grid.SetItemFgColour(2, 2, Qt::red); // a colour alone leaves the text the source's
    EXPECT_FALSE(grid.Model().HasOwnText(2, 2));
    // Column 3's grey comes from the source and is still there even though the row has a cell of
    // its own.
    EXPECT_EQ(grid.GetItemFgColour(2, 3), QColor(128, 128, 128)); // kept from the source
    suffix = QStringLiteral("b");
    // The source is asked again for rows 1 to 100000 and columns 1 to 3. Row 2 holds record 1, so
    // column 2 now reads "r1c2b", while the typed cell keeps "typed".
    grid.Model().SourceChanged(1, 100000, 1, 3);
    EXPECT_EQ(grid.GetItemText(2, 1), QStringLiteral("typed"));
    EXPECT_EQ(grid.GetItemText(2, 2), QStringLiteral("r1c2b"));
    EXPECT_EQ(grid.GetItemText(3, 2), QStringLiteral("r2c2b"));
    // Setting the text the source gives makes it the source's again.
    grid.SetItemText(2, 1, QStringLiteral("r1c1b"));
    EXPECT_FALSE(grid.Model().HasOwnText(2, 1));

    // Rows keep their records: a deleted row takes its record with it, an
    // appended row has none, labels stay as they were.
    grid.DeleteRow(2);
    EXPECT_EQ(grid.Model().SourceRow(2), 2);
    EXPECT_EQ(grid.GetItemText(2, 0), QStringLiteral("3"));
    EXPECT_EQ(grid.GetItemText(2, 2), QStringLiteral("r2c2b"));
    // The appended row has no record, so the source returns an empty cell for each of its columns.
    // Only its label comes from InsertRow.
    const int added = grid.InsertRow(QStringLiteral("100001 *"));
    EXPECT_EQ(grid.Model().SourceRow(added), -1);
    EXPECT_EQ(grid.GetItemText(added, 0), QStringLiteral("100001 *"));
    EXPECT_EQ(grid.GetItemText(added, 1), QString());

    // A new fill drops the rows' own cells.
    grid.SetItemText(3, 1, QStringLiteral("mine"));
    // Only rows 1 to 3 are mapped again. Row 3 now holds record 2, so "mine" gives way to "r2c1b".
    grid.Model().FillFromSource(1, 3);
    EXPECT_EQ(grid.GetItemText(3, 1), QStringLiteral("r2c1b"));
    // Row 5 took record 5 when the row above it was deleted, and this fill did not map it again.
    EXPECT_EQ(grid.GetItemText(5, 1), QStringLiteral("r5c1b")); // beyond the fill: unchanged
    grid.SetRowCount(1);
    // With only the header row left, cell (1, 1) is outside the grid and reads empty.
    EXPECT_EQ(grid.GetItemText(1, 1), QString());
}

TEST_F(GridCtrlTest, FixedCellsAreHeadersAndOutsideCellsReadEmpty) {
    EXPECT_EQ(grid.Model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("H1"));
    // Vertical section 2 is grid row 3, so it shows that row's label.
    EXPECT_EQ(grid.Model().headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
    EXPECT_EQ(grid.GetItemText(9, 9), QString());
    EXPECT_EQ(grid.GetItemText(-1, 0), QString());
    const int row = grid.InsertRow(QStringLiteral("4 *"));
    // The new row goes after rows 0 to 3.
    EXPECT_EQ(row, 4);
    EXPECT_EQ(grid.GetItemText(4, 0), QStringLiteral("4 *"));
    EXPECT_EQ(grid.Model().headerData(3, Qt::Vertical).toString(), QStringLiteral("4 *"));
}

TEST_F(GridCtrlTest, LineEditorCommitsAndSignalsBeginThenEnd) {
    QSignalSpy begins(&grid, &CGridCtrl::BeginEdit);
    QSignalSpy ends(&grid, &CGridCtrl::EndEdit);
    // The owner rewrites the cell at begin-edit; the editor opens on that text.
    QObject::connect(&grid, &CGridCtrl::BeginEdit, &grid,
                     [this](int r, int c) { grid.SetItemText(r, c, QStringLiteral("seed")); });
    EditWith<QLineEdit>(2, 3, [](QLineEdit* editor) {
        EXPECT_EQ(editor->text(), QStringLiteral("seed"));
        editor->clear();
        QTest::keyClicks(editor, QStringLiteral("12.5"));
    });
    EXPECT_EQ(grid.GetItemText(2, 3), QStringLiteral("12.5"));
    ASSERT_EQ(begins.size(), 1);
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(ends[0][0].toInt(), 2);
    EXPECT_EQ(ends[0][1].toInt(), 3);
}

TEST_F(GridCtrlTest, EscapeRevertsAndEndsTheEditAsCancelled) {
    grid.SetItemText(1, 1, QStringLiteral("old"));
    QSignalSpy ends(&grid, &CGridCtrl::EndEdit);
    QSignalSpy cancels(&grid, &CGridCtrl::EditCancelled);
    // Both the Escape key and CancelEdit must close the editor, put back "old" and send
    // EditCancelled instead of EndEdit. The counts below cover both rounds.
    for (const bool byKey : {true, false}) {
        ASSERT_TRUE(grid.EditCell(1, 1));
        auto* editor = qobject_cast<QLineEdit*>(grid.ActiveEditor());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("new"));
        if (byKey)
            QTest::keyClick(editor, Qt::Key_Escape);
        else
            grid.CancelEdit();
        EXPECT_EQ(grid.ActiveEditor(), nullptr);
        EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("old"));
    }
    EXPECT_EQ(ends.size(), 0);
    ASSERT_EQ(cancels.size(), 2);
    EXPECT_EQ(cancels[0][0].toInt(), 1);
    EXPECT_EQ(cancels[0][1].toInt(), 1);
}

TEST_F(GridCtrlTest, KeysTypedAtOnceAfterAClickLandInTheClickedCell) {
    // Cell texts that a keyboard search for the typed keys would jump to.
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 4; ++c)
            grid.SetItemText(r, c, QStringLiteral("%1%2").arg(r).arg(c));
    const struct {
        const char* name;
        int highlighted; // the row selected before the click
        int row, column;
        QString typed;
    } cases[] = {
        {"a cell of the highlighted row", 2, 2, 3, "10450"},
        {"the highlighted cell's own column", 2, 2, 1, "150"},
        {"a cell of another row", 1, 3, 2, "12abc"},
        {"letters first", 3, 3, 3, "x1y2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A snapshot of rows 1 to 3 and columns 1 to 3, read in row order.
        const QStringList before = [&] {
            QStringList texts;
            for (int r = 1; r < 4; ++r)
                for (int col = 1; col < 4; ++col)
                    texts << grid.GetItemText(r, col);
            return texts;
        }();
        QSignalSpy ends(&grid, &CGridCtrl::EndEdit);
        grid.SelectRow(c.highlighted);
        ClickAndType(grid, c.row, c.column, c.typed);
        EXPECT_EQ(grid.ActiveEditor(), nullptr);
        // The whole string must land in the clicked cell, including its first key. For example,
        // "12abc" must read exactly "12abc".
        EXPECT_EQ(grid.GetItemText(c.row, c.column), c.typed);
        ASSERT_EQ(ends.size(), 1);
        EXPECT_EQ(ends[0][0].toInt(), c.row);
        EXPECT_EQ(ends[0][1].toInt(), c.column);
        // Every other cell kept its text.
        for (int r = 1; r < 4; ++r) {
            for (int col = 1; col < 4; ++col) {
                if (r != c.row || col != c.column) {
                    // The snapshot index is (r - 1) * 3 + col - 1, so cell (2, 3) is entry 5.
                    EXPECT_EQ(grid.GetItemText(r, col), before[(r - 1) * 3 + col - 1])
                        << r << "," << col;
                }
            }
        }
    }
}

TEST_F(GridCtrlTest, AClickOnASelectedCellEditsItOnceNoDoubleClickCanFollow) {
    grid.SelectRow(2);
    QSignalSpy begins(&grid, &CGridCtrl::BeginEdit);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, 2, 3));
    // A click on a cell of the selected row does not open the editor at once. The edit waits until
    // the double-click interval has passed.
    EXPECT_EQ(grid.ActiveEditor(), nullptr); // a double click may still follow
    // The test polls every 10 ms for up to the double-click interval plus 2 seconds.
    const QDeadlineTimer deadline(QApplication::doubleClickInterval() + 2000);
    while (!grid.ActiveEditor() && !deadline.hasExpired())
        QTest::qWait(10);
    ASSERT_NE(grid.ActiveEditor(), nullptr);
    EXPECT_EQ(grid.EditingCell().row, 2);
    EXPECT_EQ(grid.EditingCell().col, 3);
    grid.CancelEdit();

    // A double click opens one editor; a click elsewhere meanwhile none.
    DoubleClick(grid.viewport(), CellCentre(grid, 2, 1));
    EXPECT_EQ(grid.EditingCell().col, 1);
    grid.CancelEdit();
    grid.SelectRow(2);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, 2, 2));
    // The second click, on another row, must cancel the edit still pending from the first.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, 3, 2));
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(grid.ActiveEditor(), nullptr);
    // One begin comes from the delayed single click and one from the double click. The cancelled
    // pending edit adds none.
    EXPECT_EQ(begins.size(), 2);
}

TEST_F(GridCtrlTest, TypingOnCellsThatTakeNoEditNeverSearchesForARow) {
    for (int r = 1; r < 4; ++r) {
        grid.SetItemText(r, 1, QStringLiteral("b%1").arg(r));
        grid.SetItemState(r, 1, GVIS_READONLY);
    }
    grid.setCurrentIndex(grid.Model().IndexOf(1, 1));
    // A keyboard search for "b3" would move the current index to row 3. Read-only cells must not
    // trigger that search.
    TypeAtOnce(grid, QStringLiteral("b3"));
    EXPECT_EQ(grid.currentIndex(), grid.Model().IndexOf(1, 1));
    EXPECT_EQ(grid.ActiveEditor(), nullptr);
}

TEST_F(GridCtrlTest, TabEndsTheEditBeforeTheNextCellBegins) {
    QStringList order;
    QObject::connect(&grid, &CGridCtrl::BeginEdit, &grid,
                     [&](int r, int c) { order << QStringLiteral("begin %1,%2").arg(r).arg(c); });
    QObject::connect(&grid, &CGridCtrl::EndEdit, &grid,
                     [&](int r, int c) { order << QStringLiteral("end %1,%2").arg(r).arg(c); });
    ASSERT_TRUE(grid.EditCell(1, 1));
    QTest::keyClick(grid.ActiveEditor(), Qt::Key_Tab);
    // Tab must close the old edit before the next cell's edit begins, so the owner never sees two
    // cells being edited at once.
    EXPECT_EQ(order, (QStringList{"begin 1,1", "end 1,1", "begin 1,2"}));
    EXPECT_EQ(grid.EditingCell().col, 2);
}

TEST_F(GridCtrlTest, AnEditCheckThatSaysNoOpensNoEditorAndSendsNoSignals) {
    QSignalSpy begins(&grid, &CGridCtrl::BeginEdit);
    QSignalSpy ends(&grid, &CGridCtrl::EndEdit);
    QStringList asked;
    grid.SetEditCheck([&](int r, int c) {
        asked << QStringLiteral("%1,%2").arg(r).arg(c);
        // The check refuses every cell in column 2 and records each cell it is asked about.
        return c != 2;
    });
    EXPECT_FALSE(grid.EditCell(1, 2));
    EXPECT_EQ(grid.ActiveEditor(), nullptr);
    // Typing into the current cell and a double click ask the same check.
    QTest::keyClick(&grid, Qt::Key_5);
    DoubleClick(grid.viewport(), grid.visualRect(grid.Model().IndexOf(3, 2)).center());
    EXPECT_EQ(grid.ActiveEditor(), nullptr);
    // The refused EditCell leaves (1, 2) as the current cell. The key press therefore asks about
    // (1, 2) a second time, and the double click asks about (3, 2).
    EXPECT_EQ(asked, (QStringList{"1,2", "1,2", "3,2"}));
    EXPECT_TRUE(begins.isEmpty());
    EXPECT_TRUE(ends.isEmpty());

    // Column 3 passes the check, so exactly one begin and one end follow.
    EditWith<QLineEdit>(1, 3, [](QLineEdit* editor) { QTest::keyClicks(editor, "x"); });
    EXPECT_EQ(grid.GetItemText(1, 3), QStringLiteral("x"));
    EXPECT_EQ(begins.size(), 1);
    EXPECT_EQ(ends.size(), 1);
}

TEST_F(GridCtrlTest, ReadOnlyCellsDoNotEdit) {
    grid.SetItemState(2, 2, GVIS_READONLY);
    EXPECT_FALSE(grid.EditCell(2, 2));
    // A refused edit leaves the cell's state as it was.
    EXPECT_EQ(grid.GetItemState(2, 2), unsigned(GVIS_READONLY));
}

TEST_F(GridCtrlTest, ColumnMaxLengthLimitsTyping) {
    grid.SetColumnMaxLength(3, 5);
    EditWith<QLineEdit>(1, 3, [](QLineEdit* editor) {
        QTest::keyClicks(editor, QStringLiteral("abcdefgh"));
        // The editor takes the column's limit, so the eight typed characters are cut to five.
        EXPECT_EQ(editor->text(), QStringLiteral("abcde"));
    });
    EXPECT_EQ(grid.GetItemText(1, 3), QStringLiteral("abcde"));
}

TEST_F(GridCtrlTest, DateCellIsEditedWithTheDatePickerAndShownAsSlashedDate) {
    grid.SetCellType(1, 1, GridCellKind::DateTime);
    grid.SetItemTime(1, 1, QDateTime(QDate(2012, 3, 15), QTime(10, 0)));
    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("2012/03/15"));
    EditWith<CDateCellEdit>(1, 1, [](CDateCellEdit* editor) {
        EXPECT_EQ(editor->date(), QDate(2012, 3, 15));
        editor->setDate(QDate(2011, 12, 1));
    });
    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("2011/12/01"));
    // The picker changes only the date; the time of 10:00 is kept.
    EXPECT_EQ(grid.GetItemTime(1, 1), QDateTime(QDate(2011, 12, 1), QTime(10, 0)));
    // Any other text is left as typed, for the cell's owner to read.
    EditWith<CDateCellEdit>(
        1, 1, [](CDateCellEdit* editor) { QTest::keyClicks(editor, QStringLiteral("2026-1-10")); });
    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("2026-1-10"));
    // Text that is not a recognised date is stored as typed, and the cell's time keeps its last
    // value.
    EXPECT_EQ(grid.GetItemTime(1, 1), QDateTime(QDate(2011, 12, 1), QTime(10, 0)));
}

TEST_F(GridCtrlTest, ComboCellOffersOptionsAndAcceptsTypedText) {
    grid.SetColumnMaxLength(2, 255);
    grid.SetCellType(2, 2, GridCellKind::Combo);
    grid.SetItemOptions(2, 2, {QStringLiteral("甲"), QStringLiteral("乙")});
    EditWith<QComboBox>(2, 2, [](QComboBox* editor) {
        EXPECT_TRUE(editor->isEditable());
        EXPECT_EQ(editor->count(), 2);
        // The combo's line edit takes its length limit from the column, here 255.
        EXPECT_EQ(editor->lineEdit()->maxLength(), 255);
        editor->lineEdit()->clear();
        // The typed text is not one of the offered options and is still accepted.
        TypeText(editor->lineEdit(), QStringLiteral("丙店"));
    });
    EXPECT_EQ(grid.GetItemText(2, 2), QStringLiteral("丙店"));
}

TEST_F(GridCtrlTest, WholeRowSelectionAndHitTest) {
    EXPECT_FALSE(grid.GetSelectedCellRange().IsValid());
    grid.SelectRow(2);
    const CCellRange range = grid.GetSelectedCellRange();
    EXPECT_EQ(range.minRow, 2);
    EXPECT_EQ(range.maxRow, 2);
    // Selecting a row covers every column, the label column included.
    EXPECT_EQ(range.minCol, 0);
    EXPECT_EQ(range.maxCol, 3);

    const QRect cell = grid.visualRect(grid.Model().IndexOf(3, 2));
    // HitTest takes grid coordinates, so the viewport point is mapped to the grid first.
    const QPoint inCell = grid.viewport()->mapTo(&grid, cell.center());
    EXPECT_EQ(grid.HitTest(inCell).row, 3);
    EXPECT_EQ(grid.HitTest(inCell).col, 2);
    const QPoint inHeader(inCell.x(), grid.horizontalHeader()->geometry().center().y());
    // A point in the column header reports row 0, and a point in the row labels reports column 0.
    EXPECT_EQ(grid.HitTest(inHeader).row, 0);
    EXPECT_EQ(grid.HitTest(inHeader).col, 2);
    const QPoint inLabel(grid.verticalHeader()->geometry().center().x(), inCell.y());
    EXPECT_EQ(grid.HitTest(inLabel).row, 3);
    EXPECT_EQ(grid.HitTest(inLabel).col, 0);
    const QPoint below(inCell.x(), grid.height() - 5);
    // A point below the last row hits no row.
    EXPECT_EQ(grid.HitTest(below).row, -1);
}

TEST_F(GridCtrlTest, TheCornerCellIsDrawnLikeTheOtherFixedCells) {
    // The corner and the first header section, both 60 pixels wide, once
    // the headers took their new sizes.
    grid.SetColumnWidth(0, 60);
    grid.SetColumnWidth(1, 60);
    auto grab = [this](bool corner) {
        // Events are processed so the headers take their new sizes before the grab.
        QApplication::processEvents();
        const QRect header = grid.horizontalHeader()->geometry();
        const int x = corner ? grid.verticalHeader()->x() : header.x();
        return grid.grab(QRect(x, header.y(), 60, header.height())).toImage();
    };
    auto bluePixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // A pixel counts as blue only when its blue channel is high and its red and green
                // are both low.
                count += pixel.blue() > 200 && pixel.red() < 150 && pixel.green() < 150;
            }
        return count;
    };
    for (int c : {0, 1}) {
        grid.SetItemText(0, c, QStringLiteral("统计"), Qt::AlignLeft | Qt::AlignVCenter);
        grid.SetItemFgColour(0, c, QColor(0, 0, 255));
    }
    const QImage corner = grab(true);
    EXPECT_GT(bluePixels(corner), 0);
    // The corner and the first header section, with the same text and colour, must give identical
    // images.
    EXPECT_EQ(corner, grab(false));

    grid.SetItemText(0, 0, QString());
    // With the corner's text cleared, no blue text is left in it.
    EXPECT_EQ(bluePixels(grab(true)), 0);
}

TEST_F(GridCtrlTest, WidthZeroHidesAColumn) {
    grid.SetColumnWidth(2, 80);
    EXPECT_EQ(grid.GetColumnWidth(2), 80);
    grid.SetColumnWidth(3, 0);
    EXPECT_EQ(grid.GetColumnWidth(3), 0);
    // Grid column 3 is view column 2, because grid column 0 is shown as the vertical header.
    EXPECT_TRUE(grid.isColumnHidden(2));
    grid.SetColumnWidth(0, 40);
    // Column 0's width sets the width of the vertical header.
    EXPECT_EQ(grid.verticalHeader()->width(), 40);
}

// The label column keeps the width it was given whatever its labels are, and
// the header row the rows' height whatever its labels' font.
TEST_F(GridCtrlTest, HeadersKeepTheirThicknessThroughResizesAndLongLabels) {
    grid.SetColumnWidth(0, 40);
    grid.SetItemText(2, 0, QStringLiteral("一个比标签列宽得多的行标签"));
    QFont large = grid.font();
    large.setPixelSize(30);
    grid.SetItemText(0, 2, QStringLiteral("大字的列标题"));
    grid.SetItemFont(0, 2, large);
    grid.resize(420, 260);
    QApplication::processEvents();
    // The 40-pixel width holds even though the long row label would need more.
    EXPECT_EQ(grid.verticalHeader()->width(), 40);
    EXPECT_EQ(grid.verticalHeader()->sizeHint().width(), 40);
    // The header row stays 24 pixels high despite the 30-pixel font in one of its titles.
    EXPECT_EQ(grid.horizontalHeader()->height(), 24);
    EXPECT_EQ(grid.horizontalHeader()->sizeHint().height(), 24);
}

} // namespace
