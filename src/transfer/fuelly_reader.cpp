/*
 * Reads Fuelly fuel-up rows. The constructor finds each column once in the header and notes the
 * columns it leaves unread. Row then reads each data row through those indices and hands one
 * fill-up to TakeFillUp.
 */
#include "fuelly_reader.h"

FuellyReader::FuellyReader(ImportPlan& plan, const ImportOptions& options,
                           const QStringList& headers)
    : RowReader(plan, options), m_columns(headers), m_count(static_cast<int>(headers.size())) {
    m_date = m_columns.Of(QStringLiteral("fuelup_date"));
    m_odometer = m_columns.Of(QStringLiteral("odometer"));
    m_volume = m_columns.Of(QStringLiteral("gallons"));
    // Fuelly names the volume column by its unit; the first of gallons, litres or liters found is
    // read.
    if (m_volume < 0)
        m_volume = m_columns.Of(QStringLiteral("litres"));
    if (m_volume < 0)
        m_volume = m_columns.Of(QStringLiteral("liters"));
    m_price = m_columns.Of(QStringLiteral("price"));
    m_notes = m_columns.Of(QStringLiteral("notes"));
    m_partial = m_columns.Of(QStringLiteral("partial_fuelup"));
    m_missed = m_columns.Of(QStringLiteral("missed_fuelup"));
    m_tags = m_columns.Of(QStringLiteral("tags"));
    m_brand = m_columns.Of(QStringLiteral("brand"));
    NoteUnread(headers, {m_date, m_odometer, m_volume, m_price, m_notes, m_partial, m_missed,
                         m_tags, m_brand});
}

bool FuellyReader::Row(const CsvRecord& record) {
    // A row is checked against the full header width, not only the columns read.
    if (!Enough(record, m_count))
        return true;
    QString date;
    double odometer = 0, volume = 0, price = 0;
    if (!Date(record, m_date, QStringLiteral("fuelup_date"), date) ||
        !Number(record, m_odometer, QStringLiteral("odometer"), odometer) ||
        !Number(record, m_volume, QStringLiteral("gallons"), volume) ||
        !Money(record, m_price, QStringLiteral("price"), price))
        return true;
    // Missed wins over partial, and a row with neither flag is a full fill-up.
    const FillKind kind = IsTrue(Field(record, m_missed))    ? FillKind::Missed
                          : IsTrue(Field(record, m_partial)) ? FillKind::Partial
                                                             : FillKind::Full;
    // The price is per volume unit, so the cost is the product: 10 at 3.5 gives 35.
    TakeFillUp(record.line, date, odometer, volume, volume * price, kind,
               JoinNotes({NoteField(record, m_notes),
                          Labelled(QStringLiteral("品牌"), Field(record, m_brand)),
                          Labelled(QStringLiteral("标签"), Field(record, m_tags))}));
    return true;
}
