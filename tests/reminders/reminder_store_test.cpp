// Service reminders: when one is due, what completing it sets, and the
// store of table Reminder.

#include "database/car_schema.h"
#include "database/database_file_check.h"
#include "reminders/reminder_completion.h"
#include "reminders/reminder_schedule.h"
#include "support/store_fixture.h"
#include "text/text_helpers.h"

namespace {

// Tests cover when a reminder counts as not due, due soon, overdue or done, how completing it sets
// the next due date and reading or retires it, how typed dates are read, which entries complete a
// reminder, and the notice text. The StoreTest cases cover the Reminder table: inserting, listing
// per car, updating single fields, deleting, dropping reminders with their car, and opening older
// files that lack the table. They also check the car's odometer, which is the highest reading on
// record, and CompleteRemindersByEntry, which joins a journal entry to the car's open reminders
// through these rules. Reminder builds a test record in which an empty date or zero reading means
// none and zero repeats mean it does not repeat.
REMINDERREC Reminder(const QString& content, const QString& dueDate, double dueMiles,
                     double repeatMonths = 0, double repeatMiles = 0) {
    REMINDERREC reminder;
    reminder.Content = content;
    reminder.DueDate = dueDate;
    reminder.DueMiles = dueMiles;
    reminder.RepeatMonths = repeatMonths;
    reminder.RepeatMiles = repeatMiles;
    return reminder;
}

TEST(ReminderScheduleTest, StatusByDateByOdometerAndBoth) {
    const ReminderWindow window; // 30 days, 1000 km
    const QDate today(2026, 3, 1);
    struct Case {
        const char* name;
        REMINDERREC reminder;
        double odometer;
        ReminderStatus expected;
    };
    REMINDERREC ownWindow = Reminder("年检", "2026/03/20", 0);
    ownWindow.WarnDays = 10;
    REMINDERREC retired = Reminder("保险", "2026/02/01", 0);
    retired.DoneDate = "2026/02/02";
    REMINDERREC doneRepeating = Reminder("机油", "2026/02/01", 0, 6);
    doneRepeating.DoneDate = "2025/08/01";
    // The boundaries: 2026/03/31 is 30 days after 03/01 and due soon while 04/01 is not; a date of
    // today is already overdue; 14000 is exactly 1000 km short and due soon while 13999 is not;
    // with both, the nearer of the two decides.
    const Case cases[] = {
        {"date far ahead", Reminder("a", "2026/06/01", 0), 0, ReminderStatus::NotDue},
        {"date 31 days ahead", Reminder("a", "2026/04/01", 0), 0, ReminderStatus::NotDue},
        {"date 30 days ahead", Reminder("a", "2026/03/31", 0), 0, ReminderStatus::DueSoon},
        {"date tomorrow", Reminder("a", "2026/03/02", 0), 0, ReminderStatus::DueSoon},
        {"date today", Reminder("a", "2026/03/01", 0), 0, ReminderStatus::Overdue},
        {"date passed", Reminder("a", "2025/12/31", 0), 0, ReminderStatus::Overdue},
        {"odometer 1001 short", Reminder("a", "", 15000), 13999, ReminderStatus::NotDue},
        {"odometer 1000 short", Reminder("a", "", 15000), 14000, ReminderStatus::DueSoon},
        {"odometer reached", Reminder("a", "", 15000), 15000, ReminderStatus::Overdue},
        {"odometer passed", Reminder("a", "", 15000), 15800, ReminderStatus::Overdue},
        {"both, neither near", Reminder("a", "2026/06/01", 15000), 10000, ReminderStatus::NotDue},
        {"both, date near", Reminder("a", "2026/03/10", 15000), 10000, ReminderStatus::DueSoon},
        {"both, odometer near", Reminder("a", "2026/06/01", 15000), 14500, ReminderStatus::DueSoon},
        {"both, date due, odometer far", Reminder("a", "2026/02/28", 15000), 100,
         ReminderStatus::Overdue},
        {"both, odometer due, date far", Reminder("a", "2027/01/01", 15000), 15001,
         ReminderStatus::Overdue},
        {"neither date nor reading", Reminder("a", "", 0), 99999, ReminderStatus::NotDue},
        {"own window narrower", ownWindow, 0, ReminderStatus::NotDue},
        {"retired", retired, 0, ReminderStatus::Done},
        {"done once, repeating: by its due date", doneRepeating, 0, ReminderStatus::Overdue},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EvaluateReminder(c.reminder, today, c.odometer, window), c.expected) << c.name;

    // The program's window counts too.
    const ReminderWindow wide{60, 3000};
    // 2026/04/20 is 50 days ahead, inside 60; a reading of 12000 is 3000 km short, inside 3000.
    EXPECT_EQ(EvaluateReminder(Reminder("a", "2026/04/20", 0), today, 0, wide),
              ReminderStatus::DueSoon);
    EXPECT_EQ(EvaluateReminder(Reminder("a", "", 15000), today, 12000, wide),
              ReminderStatus::DueSoon);
}

TEST(ReminderScheduleTest, CompletionSetsTheNextDueFromTheCompletionOrRetires) {
    struct Case {
        const char* name;
        REMINDERREC reminder;
        QDate doneOn;
        double odometer;
        QString dueDate;
        double dueMiles;
        bool retired;
    };
    // Next due is counted from the completion: 2026/03/05 plus 6 months is 2026/09/05, and 15210
    // plus 5000 km is 20210; a reminder repeating only by months drops its reading, one repeating
    // only by km drops its date, 40123.4 plus 40000 giving 80123.4.
    const Case cases[] = {
        {"months and km", Reminder("机油", "2026/03/01", 15000, 6, 5000), QDate(2026, 3, 5), 15210,
         "2026/09/05", 20210, false},
        {"months only drops the reading", Reminder("保险", "2026/03/01", 15000, 12),
         QDate(2026, 2, 20), 14000, "2027/02/20", 0, false},
        {"km only drops the date", Reminder("轮胎", "2026/03/01", 40000, 0, 40000),
         QDate(2026, 3, 2), 40123.4, "", 80123.4, false},
        {"31 January + 1 month", Reminder("a", "2026/01/31", 0, 1), QDate(2026, 1, 31), 0,
         "2026/02/28", 0, false},
        {"31 January + 1 month, leap year", Reminder("a", "", 0, 1), QDate(2028, 1, 31), 0,
         "2028/02/29", 0, false},
        {"31 August + 1 month", Reminder("a", "", 0, 1), QDate(2026, 8, 31), 0, "2026/09/30", 0,
         false},
        {"29 February + 12 months", Reminder("a", "", 0, 12), QDate(2028, 2, 29), 0, "2029/02/28",
         0, false},
        {"no repeat retires", Reminder("年检", "2026/03/01", 0), QDate(2026, 3, 3), 900,
         "2026/03/01", 0, true},
    };
    for (const Case& c : cases) {
        REMINDERREC reminder = c.reminder;
        CompleteReminder(reminder, c.doneOn, c.odometer);
        EXPECT_EQ(reminder.DueDate, c.dueDate) << c.name;
        EXPECT_DOUBLE_EQ(reminder.DueMiles, c.dueMiles) << c.name;
        // Every completion records the completion date, whether it retires or reschedules.
        EXPECT_EQ(reminder.DoneDate, ReminderDateText(c.doneOn)) << c.name;
        EXPECT_EQ(IsRetired(reminder), c.retired) << c.name;
        EXPECT_EQ(EvaluateReminder(reminder, c.doneOn, c.odometer, ReminderWindow{}) ==
                      ReminderStatus::Done,
                  c.retired)
            << c.name;
    }
}

TEST(ReminderScheduleTest, TypedDatesAndEntriesThatCompleteAReminder) {
    struct DateCase {
        const char* typed;
        bool refused;
        QDate date;
    };
    // Slashes, dashes and dots are accepted with or without padding, as is an eight-digit form,
    // and outer spaces are trimmed; an empty entry is no date without a refusal, while impossible
    // days, month 13, seven digits, two-digit years, trailing text, the year 9999 and words are
    // refused.
    const DateCase dates[] = {
        {"2026/3/1", false, QDate(2026, 3, 1)},
        {"2026-03-01", false, QDate(2026, 3, 1)},
        {" 2026.12.31 ", false, QDate(2026, 12, 31)},
        {"", false, QDate()},
        {"2026/1/10", false, QDate(2026, 1, 10)},
        {"2026.1.10", false, QDate(2026, 1, 10)},
        {"20260110", false, QDate(2026, 1, 10)},
        {"2026/2/30", true, QDate()},
        {"2026/13/01", true, QDate()},
        {"20261301", true, QDate()},
        {"2026011", true, QDate()},
        {"26/3/1", true, QDate()},
        {"2026/03/01x", true, QDate()},
        {"9999/01/01", true, QDate()},
        {"明天", true, QDate()},
    };
    for (const DateCase& c : dates) {
        const TypedDate parsed = ParseTypedDate(QString::fromUtf8(c.typed));
        EXPECT_EQ(parsed.Refused, c.refused) << c.typed;
        EXPECT_EQ(parsed.Date, c.date) << c.typed;
    }

    REMINDERREC oil = Reminder(" 更换机油 ", "2026/03/01", 15000, 6, 5000);
    const QDate day(2026, 3, 5);
    // A match needs the reminder's trimmed content somewhere in the entry text, and "Air Filter"
    // matching "replaced air filter" shows case is ignored.
    EXPECT_TRUE(EntryCompletesReminder(oil, "更换机油", day));
    EXPECT_TRUE(EntryCompletesReminder(oil, "小保养：更换机油和机滤", day));
    EXPECT_FALSE(EntryCompletesReminder(oil, "更换刹车片", day));
    EXPECT_FALSE(EntryCompletesReminder(oil, "更换机油", QDate())) << "an entry without a date";
    REMINDERREC filter = Reminder("Air Filter", "", 30000, 0, 30000);
    EXPECT_TRUE(EntryCompletesReminder(filter, "replaced air filter", day));
    oil.DoneDate = "2026/03/05";
    // A reminder already done on the entry's date is not completed again, but the next day it is.
    EXPECT_FALSE(EntryCompletesReminder(oil, "更换机油", day)) << "done that day already";
    EXPECT_TRUE(EntryCompletesReminder(oil, "更换机油", day.addDays(1)));
    REMINDERREC once = Reminder("年检", "2026/03/01", 0);
    once.DoneDate = "2026/03/01";
    EXPECT_FALSE(EntryCompletesReminder(once, "年检", day)) << "retired";
    // A reminder with empty content matches no entry.
    EXPECT_FALSE(EntryCompletesReminder(Reminder("", "", 100), "anything", day));
}

TEST(ReminderScheduleTest, NoticeNamesTheCarWhatIsDueAndWhen) {
    EXPECT_EQ(ReminderNoticeTitle("小白"), "【小白】提醒");
    // Only the parts that are set are listed, the date first, joined by a comma.
    EXPECT_EQ(
        ReminderNoticeText(Reminder("更换机油", "2026/03/01", 15000), ReminderStatus::DueSoon),
        "更换机油 即将到期：日期 2026/03/01，里程 15000 KM");
    EXPECT_EQ(ReminderNoticeText(Reminder("年检", "2026/03/01", 0), ReminderStatus::Overdue),
              "年检 已过期：日期 2026/03/01");
    EXPECT_EQ(ReminderNoticeText(Reminder("轮胎", "", 40000), ReminderStatus::Overdue),
              "轮胎 已过期：里程 40000 KM");
}

TEST_F(StoreTest, RemindersAreStoredListedChangedAndDeletedPerCar) {
    auto db = Start();
    const QString car = AddCar(*db, "甲");
    const QString other = AddCar(*db, "乙");
    REMINDERREC oil = Reminder("更换机油", "2026/03/01", 15000.456, 6, 5000);
    oil.CarID = car;
    oil.Mark = "全合成";
    oil.RecID = db->GetNewRecID("Reminder");
    // Ids are a sequence shared by all cars, so the other car's reminder gets 0000002.
    EXPECT_EQ(oil.RecID, "0000001");
    EXPECT_EQ(db->InsertReminder(oil), InsertResult::Inserted);
    // Inserting the same id again is refused and reported with one prompt.
    EXPECT_EQ(db->InsertReminder(oil), InsertResult::AlreadyExists);
    EXPECT_EQ(prompts.Texts(), QStringList{"记录已经存在，插入失败！"});
    REMINDERREC theirs = Reminder("年检", "2026/05/01", 0);
    theirs.CarID = other;
    theirs.RecID = db->GetNewRecID("Reminder");
    EXPECT_EQ(theirs.RecID, "0000002");
    EXPECT_EQ(db->InsertReminder(theirs), InsertResult::Inserted);

    const std::optional<std::vector<REMINDERREC>> read = db->ListReminders(car);
    EXPECT_TRUE(read.has_value());
    std::vector<REMINDERREC> listed = read.value_or(std::vector<REMINDERREC>());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].Content, "更换机油");
    EXPECT_EQ(listed[0].DueDate, "2026/03/01");
    // 15000.456 reads back as 15000.46, so readings are kept to two decimals.
    EXPECT_DOUBLE_EQ(listed[0].DueMiles, 15000.46);
    EXPECT_DOUBLE_EQ(listed[0].RepeatMonths, 6);
    EXPECT_DOUBLE_EQ(listed[0].RepeatMiles, 5000);
    EXPECT_EQ(listed[0].Mark, "全合成");
    EXPECT_TRUE(listed[0].DoneDate.isEmpty());

    // Values are passed as text: "3.4" months reads back as 3 and an empty date clears it.
    EXPECT_TRUE(db->UpdateReminderField(car, oil.RecID, "RepeatMonths", "3.4"));
    EXPECT_TRUE(db->UpdateReminderField(car, oil.RecID, "DueDate", ""));
    EXPECT_TRUE(db->UpdateReminderField(car, oil.RecID, "Content", "机油机滤"));
    // CarID is not editable, a field name outside the editable columns is refused, and the car id
    // must match the record's car.
    EXPECT_FALSE(db->UpdateReminderField(car, oil.RecID, "CarID", other)) << "not editable";
    EXPECT_FALSE(db->UpdateReminderField(car, oil.RecID, "Miles\" = 1 --", "1"));
    EXPECT_FALSE(db->UpdateReminderField(other, oil.RecID, "Content", "x")) << "another car's";
    listed = db->ListReminders(car).value();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_DOUBLE_EQ(listed[0].RepeatMonths, 3);
    EXPECT_TRUE(listed[0].DueDate.isEmpty());
    EXPECT_EQ(listed[0].Content, "机油机滤");

    // Deleting one car's reminder leaves the other car's in place.
    EXPECT_TRUE(db->DeleteRecord("Reminder", car, oil.RecID));
    EXPECT_TRUE(db->ListReminders(car).value().empty());
    EXPECT_EQ(db->ListReminders(other).value().size(), 1u);
}

TEST_F(StoreTest, DeleteCarRemovesItsReminders) {
    auto db = Start();
    const QString current = AddCar(*db, "甲");
    const QString other = AddCar(*db, "乙");
    db->SetCurrentCar(current);
    for (const QString& car : {current, other, other}) {
        REMINDERREC reminder = Reminder("年检", "2026/05/01", 0);
        reminder.CarID = car;
        reminder.RecID = db->GetNewRecID("Reminder");
        ASSERT_EQ(db->InsertReminder(reminder), InsertResult::Inserted);
    }
    // The deleted car is not the current one, and its reminders are still removed with it.
    EXPECT_TRUE(db->DeleteCar(other));
    EXPECT_TRUE(db->ListReminders(other).value().empty());
    EXPECT_EQ(db->ListReminders(current).value().size(), 1u);
}

TEST_F(StoreTest, AFileWithoutTheReminderTableIsOursAndGainsItWhenOpened) {
    auto db = Start();
    const QString car = AddCar(*db, "甲");
    db->Close();
    RawExec(DatabaseFilePath(), {"DROP TABLE Reminder"});
    // A file lacking only the Reminder table still passes the check, so older files are accepted.
    EXPECT_EQ(CheckDatabaseFile(DatabaseFilePath(), kTestPassword), DatabaseFileProblem::None)
        << "a backup point made before reminders existed can be restored";

    prompts.Clear();
    auto reopened = Start();
    // Opening such a file adds the table without any prompt and keeps the existing cars.
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join('|').toStdString();
    EXPECT_TRUE(reopened->TableExists("Reminder"));
    REMINDERREC reminder = Reminder("年检", "2026/05/01", 0);
    reminder.CarID = car;
    reminder.RecID = reopened->GetNewRecID("Reminder");
    EXPECT_EQ(reopened->InsertReminder(reminder), InsertResult::Inserted);
    const std::vector<CARLIST> cars = reopened->GetCarList().value_or(std::vector<CARLIST>());
    EXPECT_EQ(cars.size(), 1u) << "the old rows are kept";

    // Any other missing table still marks a file as not ours.
    reopened->Close();
    RawExec(DatabaseFilePath(), {"DROP TABLE CarLog"});
    EXPECT_EQ(CheckDatabaseFile(DatabaseFilePath(), kTestPassword),
              DatabaseFileProblem::MissingTables);
}

TEST_F(StoreTest, CarOdometerIsTheHighestOfProfileAndJournals) {
    auto db = Start();
    const QString car = AddCar(*db, "甲");
    const QString other = AddCar(*db, "乙");
    // A car with no profile reading and no journal entries has an odometer of 0.
    EXPECT_DOUBLE_EQ(db->CarOdometer(car), 0);

    PAGEFIELDS profile;
    profile.CarID = car;
    ASSERT_EQ(db->SaveCarProperty(profile), PageSave::Inserted);
    db->UpdateCurMiles(car, 12000);
    EXPECT_DOUBLE_EQ(db->CarOdometer(car), 12000);

    const auto add = [&](const QString& table, const QString& carId, double miles) {
        JOURNALREC record;
        record.CarID = carId;
        record.DateTimee = "2026/01/01";
        record.Miles = miles;
        record.RecID = db->GetNewRecID(table);
        ASSERT_EQ(db->InsertJournalRecord(table, record), InsertResult::Inserted);
    };
    add(JournalTable::Refuel, car, 11000);
    // A refuel reading of 11000 is below the profile's 12000, so the highest stays 12000; another
    // car's 90000 is not counted.
    EXPECT_DOUBLE_EQ(db->CarOdometer(car), 12000);
    add(JournalTable::CarLog, car, 12500.5);
    add(JournalTable::Accessory, other, 90000);
    EXPECT_DOUBLE_EQ(db->CarOdometer(car), 12500.5);
    add(JournalTable::Maintain, car, 13000);
    EXPECT_DOUBLE_EQ(db->CarOdometer(car), 13000);
    EXPECT_DOUBLE_EQ(db->CarOdometer(other), 90000);

    // Readings no page can show are passed over for the highest real one.
    db->Close();
    // 9e999 is beyond the range of a double and NULL has no value; both are skipped, and 12999 is
    // below 13000, so the result stays 13000.
    RawExec(DatabaseFilePath(), {"INSERT INTO Repair (CarID, RecID, DateTimee, Miles) VALUES ('" +
                                     car + "', '0000900', '2026/01/02', 9e999)",
                                 "INSERT INTO Repair (CarID, RecID, DateTimee, Miles) VALUES ('" +
                                     car + "', '0000901', '2026/01/02', NULL)",
                                 "INSERT INTO Repair (CarID, RecID, DateTimee, Miles) VALUES ('" +
                                     car + "', '0000902', '2026/01/02', 12999)"});
    db = Start();
    EXPECT_DOUBLE_EQ(db->CarOdometer(car), 13000);
}

TEST_F(StoreTest, AMatchingEntryCompletesTheCarsOpenReminders) {
    auto db = Start();
    const QString car = AddCar(*db, "甲");
    const QString other = AddCar(*db, "乙");
    const auto add = [&](REMINDERREC reminder, const QString& carId) {
        reminder.CarID = carId;
        reminder.RecID = db->GetNewRecID("Reminder");
        EXPECT_EQ(db->InsertReminder(reminder), InsertResult::Inserted);
        return reminder.RecID;
    };
    add(Reminder("更换机油", "2026/03/01", 15000, 6, 5000), car);
    add(Reminder("年检", "2026/03/01", 0), car);
    add(Reminder("更换机油", "2026/03/01", 15000, 6, 5000), other);

    // The entry names 更换机油, so only the car's oil reminder is completed and counted: 2026/03/05
    // plus 6 months and 15210 plus 5000.
    EXPECT_EQ(CompleteRemindersByEntry(*db, car, "更换机油、机滤", "2026/03/05", 15210), 1);
    std::vector<REMINDERREC> mine = db->ListReminders(car).value();
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].DueDate, "2026/09/05");
    EXPECT_DOUBLE_EQ(mine[0].DueMiles, 20210);
    EXPECT_EQ(mine[0].DoneDate, "2026/03/05");
    EXPECT_TRUE(mine[1].DoneDate.isEmpty()) << "年检 is not named";
    EXPECT_EQ(db->ListReminders(other).value()[0].DueDate, "2026/03/01") << "only the entry's car";

    // Stored again the same day (another cell of the entry): nothing more.
    EXPECT_EQ(CompleteRemindersByEntry(*db, car, "更换机油、机滤", "2026/03/05", 15210), 0);

    // An entry without a reading takes the car's odometer.
    JOURNALREC log;
    log.CarID = car;
    log.DateTimee = "2026/09/01";
    log.Miles = 19000;
    log.RecID = db->GetNewRecID(JournalTable::CarLog);
    ASSERT_EQ(db->InsertJournalRecord(JournalTable::CarLog, log), InsertResult::Inserted);
    // With a reading of 0 the car's odometer is used, 19000 from the log entry: the inspection
    // retires, and the oil becomes due at 24000 km and 2027/03/02.
    EXPECT_EQ(CompleteRemindersByEntry(*db, car, "年检", "2026/09/02", 0), 1);
    EXPECT_EQ(CompleteRemindersByEntry(*db, car, "更换机油", "2026/09/02", 0), 1);
    mine = db->ListReminders(car).value();
    EXPECT_DOUBLE_EQ(mine[0].DueMiles, 24000);
    EXPECT_EQ(mine[0].DueDate, "2027/03/02");
    EXPECT_TRUE(IsRetired(mine[1]));
}

} // namespace
