#pragma once
// A journal page on the real store of a fresh data home, shown offscreen
// for the current car, with helpers to seed records and to edit cells
// through the real editors.

#include "journals/journal_page.h"
#include "kit/page_key_filter.h"
#include "support/grid_test_helpers.h"
#include "support/test_frame.h"

#include "kit/date_cell_edit.h"
#include <memory>

class JournalPageTest : public ::testing::Test {
protected:
    void SetUp() override { car = frame.AddCurrentCar(QStringLiteral("车甲")); }

    template <typename Page> Page& Show(int width = 1000) {
        auto owned = std::make_unique<Page>(frame);
        Page& result = *owned;
        page = std::move(owned);
        keys.SetPage(page.get());
        page->resize(width + 8, 500);
        page->show();
        page->OnPageActivate(true);
        return result;
    }

    CGridCtrl& grid() { return page->Grid(); }

    // Stores a record of the page's journal for the current car.
    QString Seed(const QString& table, JOURNALREC record, const QString& carId = QString()) {
        record.CarID = carId.isEmpty() ? car : carId;
        record.RecID = frame.Database().GetNewRecID(table);
        EXPECT_EQ(frame.Database().InsertJournalRecord(table, record), InsertResult::Inserted);
        return record.RecID;
    }

    void Type(int row, int column, const QString& text) { TypeIntoCell(grid(), row, column, text); }

    void PickDate(int row, int column, const QDate& date) {
        ASSERT_TRUE(grid().EditCell(row, column));
        auto* editor = qobject_cast<CDateCellEdit*>(grid().ActiveEditor());
        ASSERT_NE(editor, nullptr);
        editor->setDate(date);
        PressEnter(grid());
    }

    QStringList Column(int column) {
        QStringList texts;
        for (int r = 0; r < grid().GetRowCount(); ++r)
            texts << grid().GetItemText(r, column);
        return texts;
    }

    std::vector<JOURNALREC> Stored(const QString& table) {
        return frame.Database().ListJournal(table, car).value_or(std::vector<JOURNALREC>());
    }

    // Deletes every record of the current car in a journal.
    void ClearJournal(const QString& table) {
        for (const JOURNALREC& record : Stored(table))
            frame.Database().DeleteRecord(table, car, record.RecID);
    }

    TestFrame frame;
    QString car;
    std::unique_ptr<CJournalPage> page;
    // Delete and F5 reach the page as the main view hands them on.
    CPageKeyFilter keys;
};
