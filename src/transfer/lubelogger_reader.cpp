/*
 * Turns rows of LubeLogger's CSV exports into import records. The constructor finds the columns
 * once by header name. Each Row call then reads one record, skips it with a reason when a needed
 * field cannot be read, and otherwise hands a fill-up, charge or cost to the shared RowReader
 * helpers. Both readers build the remark the same way.
 */
#include "lubelogger_reader.h"

#include "text/text_helpers.h"

// Every name in read, plus the tags and shop columns, goes into known, so NoteUnread reports only
// the other headers. m_count is the header's width, which each row must reach before it is read.
LubeLoggerReader::LubeLoggerReader(ImportPlan& plan, const ImportOptions& options,
                                   const QStringList& headers, const QStringList& read)
    : RowReader(plan, options), m_columns(headers), m_headers(headers),
      m_count(static_cast<int>(headers.size())) {
    QList<int> known;
    for (const QString& name : read)
        known << m_columns.Of(name);
    m_tags = m_columns.Of(QStringLiteral("tags"));
    m_shop = m_columns.Of(QStringLiteral("shop"));
    // With no plain shop column, the shop may come from the extra field named shop. That column is
    // then in known, so it is not repeated among m_extra.
    if (m_shop < 0)
        m_shop = m_columns.Of(QStringLiteral("extrafield_shop"));
    known << m_tags << m_shop;
    // Its own extra fields travel as "extrafield_<name>" columns; they are
    // the user's, so they go into the remark.
    for (int i = 0; i < headers.size(); ++i)
        if (headers[i].trimmed().startsWith(QLatin1String("extrafield_"), Qt::CaseInsensitive) &&
            !known.contains(i))
            m_extra << i;
    known << m_extra;
    NoteUnread(headers, known);
}

QString LubeLoggerReader::Remark(const CsvRecord& record, bool withShop) const {
    QStringList parts{NoteField(record, m_columns.Of(QStringLiteral("notes")))};
    if (withShop)
        parts << Labelled(QStringLiteral("服务商"), Field(record, m_shop));
    for (const int column : m_extra)
        parts << Labelled(m_headers[column].trimmed().mid(11), Field(record, column));
    parts << Labelled(QStringLiteral("标签"), Field(record, m_tags));
    return JoinNotes(parts);
}

bool LubeLoggerFuelReader::Row(const CsvRecord& record) {
    if (!Enough(record, m_count))
        return true;
    QString date;
    double odometer = 0, volume = 0, cost = 0;
    if (!Date(record, m_columns.Of(QStringLiteral("date")), QStringLiteral("Date"), date) ||
        !Number(record, m_columns.Of(QStringLiteral("odometer")), QStringLiteral("Odometer"),
                odometer) ||
        !Number(record, m_columns.Of(QStringLiteral("fuelconsumed")),
                QStringLiteral("FuelConsumed"), volume) ||
        !Money(record, m_columns.Of(QStringLiteral("cost")), QStringLiteral("Cost"), cost))
        return true;
    const int full = m_columns.Of(QStringLiteral("isfilltofull"));
    // Missed wins: a row marked missed is Missed whatever its fill-to-full flag says. Without an
    // IsFillToFull column every row is Full. With that column, a false value makes the row
    // Partial.
    const FillKind kind =
        IsTrue(Field(record, m_columns.Of(QStringLiteral("missedfuelup"))))
            ? FillKind::Missed
            : (full >= 0 && !IsTrue(Field(record, full)) ? FillKind::Partial : FillKind::Full);
    if (m_table == kCharge) {
        // The kWh as the charger measured them; a free charge keeps them.
        const ChargeTriple values = CompleteChargeTriple(
            {volume, RoundTo(cost, 2), 0}, ChargeField::Amount, volume > 0, true, false);
        TakeCharge(record.line,
                   {date, odometer, values, 0, 0, QString(), Remark(record, true), kind});
    } else
        TakeFillUp(record.line, date, odometer, volume, cost, kind, Remark(record, true));
    return true;
}

bool LubeLoggerServiceReader::Row(const CsvRecord& record) {
    if (!Enough(record, m_count))
        return true;
    QString date;
    double odometer = 0, cost = 0;
    if (!Date(record, m_columns.Of(QStringLiteral("date")), QStringLiteral("Date"), date) ||
        !Number(record, m_columns.Of(QStringLiteral("odometer")), QStringLiteral("Odometer"),
                odometer) ||
        !Money(record, m_columns.Of(QStringLiteral("cost")), QStringLiteral("Cost"), cost))
        return true;
    // The shop goes in as provider and stays out of the remark, because TakeCost moves it there
    // itself when the journal has no provider column.
    TakeCost(m_options.serviceTable, record.line, date, odometer, cost,
             Field(record, m_columns.Of(QStringLiteral("description"))), Remark(record, false),
             Field(record, m_shop));
    return true;
}
