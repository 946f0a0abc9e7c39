/*
 * Fills a car for the report tests. The purchase and profile records are saved directly. Then the
 * given number of journal records, spread evenly between first and last, are inserted in one
 * transaction, cycling through eight table slots. Each record takes a new RecID from its own table
 * and an amount of 100 plus i mod 50, and refuels and accessories get their extra fields.
 */
#pragma once
// A car with years of records in every journal, for the report's tests and
// benchmark: records spread evenly over the years up to a last day, the
// odometer rising with them, fill-ups with gauge readings, a purchase
// record on the first day.

#include "database/car_database.h"

#include <QDate>
#include <QString>

inline void FillReportCar(CCarDatabase& database, const QString& carId, const QDate& first,
                          const QDate& last, int records) {
    PAGEFIELDS purchase;
    purchase.CarID = carId;
    purchase.Values = {{QStringLiteral("BuyDate"), first.toString(QStringLiteral("yyyy/MM/dd"))},
                       {QStringLiteral("BuyMiles"), QStringLiteral("500")},
                       {QStringLiteral("CarPrice"), QStringLiteral("98000")},
                       {QStringLiteral("CarTax"), QStringLiteral("8000")}};
    database.SavePurchaseInfo(purchase);
    PAGEFIELDS profile;
    profile.CarID = carId;
    profile.Values = {{QStringLiteral("CarType"), QStringLiteral("测试型")},
                      {QStringLiteral("CarNo"), QStringLiteral("京A12345")},
                      {QStringLiteral("FuelVolume"), QStringLiteral("50")},
                      {QStringLiteral("MeterRules"), QStringLiteral("10")}};
    database.SaveCarProperty(profile);

    // Refuel fills two of the eight slots, so records with i mod 8 of 0 or 1 are fill-ups, a
    // quarter of them all.
    static const QString tables[] = {JournalTable::Refuel,    JournalTable::Refuel,
                                     JournalTable::Repair,    JournalTable::Maintain,
                                     JournalTable::Accident,  JournalTable::DailyCost,
                                     JournalTable::Accessory, JournalTable::CarLog};
    const qint64 days = first.daysTo(last);
    CAdoTransaction transaction = database.BeginTransaction();
    for (int i = 0; i < records; ++i) {
        const QString& table = tables[i % std::size(tables)];
        JOURNALREC record;
        record.CarID = carId;
        record.RecID = database.GetNewRecID(table);
        // Integer division spreads the dates: with days 100 and records 5, i from 0 to 4 gives
        // offsets 0, 25, 50, 75 and 100, ending on last. With one record the divisor is clamped to
        // 1 and the record falls on first.
        record.DateTimee = first.addDays(days * i / std::max(records - 1, 1))
                               .toString(QStringLiteral("yyyy/MM/dd"));
        // The odometer starts at the purchase's 500 and rises 40 per record.
        record.Miles = 500 + 40.0 * i;
        record.Amount = 100 + i % 50;
        record.Content = QStringLiteral("第%1条记录").arg(i);
        record.Mark = QStringLiteral("备注%1").arg(i); // every journal has a remark
        if (table == JournalTable::Refuel) {
            record.Amount = 300;
            record.Price = 7.5;
            // Gauge readings cycle through 2, 3 and 4 of 10.
            record.FuelMeter1 = 2 + i % 3;
            record.FuelMeter2 = 10;
        } else if (table == JournalTable::Accessory) {
            record.Name = QStringLiteral("脚垫");
            record.Price = 25;
            record.Countt = 2;
        }
        database.InsertJournalRecord(table, record);
    }
    transaction.Commit();
}
