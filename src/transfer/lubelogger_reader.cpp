#include "lubelogger_reader.h"

bool LubeLoggerFuelReader::Row(const CsvRecord& record) {
    if (!Enough(record, m_count))
        return true;
    QDate date;
    double odometer = 0, volume = 0, cost = 0;
    if (!Date(record, m_columns.Of(QStringLiteral("date")), QStringLiteral("Date"), date) ||
        !Number(record, m_columns.Of(QStringLiteral("odometer")), QStringLiteral("Odometer"),
                odometer) ||
        !Number(record, m_columns.Of(QStringLiteral("fuelconsumed")),
                QStringLiteral("FuelConsumed"), volume) ||
        !Number(record, m_columns.Of(QStringLiteral("cost")), QStringLiteral("Cost"), cost))
        return true;
    const int full = m_columns.Of(QStringLiteral("isfilltofull"));
    const FillKind kind =
        IsTrue(Field(record, m_columns.Of(QStringLiteral("missedfuelup"))))
            ? FillKind::Missed
            : (full >= 0 && !IsTrue(Field(record, full)) ? FillKind::Partial : FillKind::Full);
    TakeFillUp(record.line, date, odometer, volume, cost, kind,
               Field(record, m_columns.Of(QStringLiteral("notes"))));
    return true;
}

bool LubeLoggerServiceReader::Row(const CsvRecord& record) {
    if (!Enough(record, m_count))
        return true;
    QDate date;
    double odometer = 0, cost = 0;
    if (!Date(record, m_columns.Of(QStringLiteral("date")), QStringLiteral("Date"), date) ||
        !Number(record, m_columns.Of(QStringLiteral("odometer")), QStringLiteral("Odometer"),
                odometer) ||
        !Number(record, m_columns.Of(QStringLiteral("cost")), QStringLiteral("Cost"), cost))
        return true;
    TakeCost(m_options.serviceTable, record.line, date, odometer, cost,
             Field(record, m_columns.Of(QStringLiteral("description"))),
             Field(record, m_columns.Of(QStringLiteral("notes"))));
    return true;
}
