/*
 * Reads a Fuelio export row by row through Row, which keeps the current section. A "##" row names
 * the section and drops the header index, the next row builds a new index and column count, and
 * each later row goes to the handler for that section. Vehicle sets the plan's units and tank
 * volume, Log and Cost turn rows into fill-ups and costs through the RowReader helpers, and
 * costcategories rows fill the map Cost reads. A cost only finds its category name when that
 * section came earlier in the file.
 */
#include "fuelio_reader.h"

#include <algorithm>

// Every path returns true; rows that do not read are handled inside the section handlers.
bool FuelioReader::Row(const CsvRecord& record) {
    const QString first = Field(record, 0);
    if (first.startsWith(QLatin1String("##"))) {
        // Lower-cased and trimmed, so "## Log" and "##log" both give "log".
        m_section = first.mid(2).trimmed().toLower();
        // With no index, the next row is taken as this section's header.
        m_header.reset();
        return true;
    }
    if (!m_header) {
        m_header = std::make_unique<HeaderIndex>(record.fields);
        // The header's width, used below to decide how many fields a data row must have.
        m_count = static_cast<int>(record.fields.size());
        Header(record.fields);
        return true;
    }
    // Rows of any other section are read past; Header has already noted that section once.
    if (m_section == QLatin1String("vehicle"))
        Vehicle(record);
    else if (m_section == QLatin1String("log"))
        Log(record);
    else if (m_section == QLatin1String("costs"))
        Cost(record);
    else if (m_section == QLatin1String("costcategories"))
        m_categories.insert(Field(record, m_header->Of(QStringLiteral("costtypeid"))),
                            Field(record, m_header->Of(QStringLiteral("name"))));
    return true;
}

void FuelioReader::Header(const QStringList& headers) {
    const HeaderIndex& h = *m_header;
    // The lists name the columns Log and Cost read, so a column those handlers start reading must
    // be added here or it is still reported as not read.
    if (m_section == QLatin1String("log"))
        NoteUnread(headers,
                   {h.Of(QStringLiteral("data")), h.StartingWith(QStringLiteral("odo")),
                    h.StartingWith(QStringLiteral("fuel (")), h.Of(QStringLiteral("full")),
                    h.StartingWith(QStringLiteral("price")), h.StartingWith(QStringLiteral("city")),
                    h.StartingWith(QStringLiteral("notes")), h.Of(QStringLiteral("missed"))},
                   QStringLiteral("加油记录部分"));
    else if (m_section == QLatin1String("costs"))
        NoteUnread(headers,
                   {h.Of(QStringLiteral("costtitle")), h.Of(QStringLiteral("date")),
                    h.Of(QStringLiteral("odo")), h.Of(QStringLiteral("costtypeid")),
                    h.Of(QStringLiteral("notes")), h.Of(QStringLiteral("cost")),
                    h.Of(QStringLiteral("istemplate")), h.Of(QStringLiteral("isincome"))},
                   QStringLiteral("费用部分"));
    else if (m_section != QLatin1String("vehicle") && m_section != QLatin1String("costcategories"))
        m_plan.notes << QStringLiteral("不导入“%1”部分。").arg(m_section);
}

void FuelioReader::Vehicle(const CsvRecord& record) {
    // Units the user gave win over the file's. Otherwise distunit "1" gives miles and anything
    // else km, and fuelunit "1" gives US gallons, "2" UK gallons and anything else litres.
    if (!m_options.unitsGiven) {
        const QString distance = Field(record, m_header->Of(QStringLiteral("distunit")));
        m_plan.distance = distance == QLatin1String("1") ? DistanceUnit::Mile : DistanceUnit::Km;
        const QString volume = Field(record, m_header->Of(QStringLiteral("fuelunit")));
        m_plan.volume = volume == QLatin1String("1")   ? VolumeUnit::UsGallon
                        : volume == QLatin1String("2") ? VolumeUnit::UkGallon
                                                       : VolumeUnit::Litre;
    }
    double tank = 0;
    // The capacity is in the file's volume unit, set just above, and becomes litres. A blank field
    // parses as 0, so it sets a tank volume of 0.
    if (ParseImportNumber(Field(record, m_header->Of(QStringLiteral("tank1capacity"))), tank))
        m_plan.tankVolume = tank * LitresPerUnit(m_plan.volume);
}

void FuelioReader::Log(const CsvRecord& record) {
    // A row must have as many fields as the header, but never more than 11.
    if (!Enough(record, std::min(m_count, 11)))
        return;
    QString date;
    double odometer = 0, volume = 0, cost = 0;
    // The first field that does not read ends the row; the helpers take the column the header
    // index found.
    if (!Date(record, m_header->Of(QStringLiteral("data")), QStringLiteral("Data"), date) ||
        !Number(record, m_header->StartingWith(QStringLiteral("odo")), QStringLiteral("Odo"),
                odometer) ||
        !Number(record, m_header->StartingWith(QStringLiteral("fuel (")), QStringLiteral("Fuel"),
                volume) ||
        !Money(record, m_header->StartingWith(QStringLiteral("price")), QStringLiteral("Price"),
               cost))
        return;
    // Missed wins over full: a row flagged both is a missed fill-up, and a row flagged neither is
    // partial.
    const FillKind kind =
        IsTrue(Field(record, m_header->Of(QStringLiteral("missed")))) ? FillKind::Missed
        : IsTrue(Field(record, m_header->Of(QStringLiteral("full")))) ? FillKind::Full
                                                                      : FillKind::Partial;
    // The city column is kept as a labelled station note after the row's own notes.
    const QString mark =
        JoinNotes({NoteField(record, m_header->StartingWith(QStringLiteral("notes"))),
                   Labelled(QStringLiteral("加油站"),
                            Field(record, m_header->StartingWith(QStringLiteral("city"))))});
    TakeFillUp(record.line, date, odometer, volume, cost, kind, mark);
}

void FuelioReader::Cost(const CsvRecord& record) {
    // The same rule as Log, capped at 6 fields.
    if (!Enough(record, std::min(m_count, 6)))
        return;
    // Templates are plans, not costs; income is no cost of the car.
    if (IsTrue(Field(record, m_header->Of(QStringLiteral("istemplate")))) ||
        IsTrue(Field(record, m_header->Of(QStringLiteral("isincome"))))) {
        Skip(record.line, QStringLiteral("模板或收入，不是费用"));
        return;
    }
    QString date;
    double odometer = 0, cost = 0;
    if (!Date(record, m_header->Of(QStringLiteral("date")), QStringLiteral("Date"), date) ||
        !Number(record, m_header->Of(QStringLiteral("odo")), QStringLiteral("Odo"), odometer) ||
        !Money(record, m_header->Of(QStringLiteral("cost")), QStringLiteral("Cost"), cost))
        return;
    // Its first two cost types are service and maintenance.
    const QString type = Field(record, m_header->Of(QStringLiteral("costtypeid")));
    const QString table =
        type == QLatin1String("1") || type == QLatin1String("2") ? kMaintain : kDailyCost;
    // Empty when the type id is not in the map, and then no category label is added.
    const QString category = m_categories.value(type);
    TakeCost(table, record.line, date, odometer, cost,
             Field(record, m_header->Of(QStringLiteral("costtitle"))),
             JoinNotes({NoteField(record, m_header->Of(QStringLiteral("notes"))),
                        Labelled(QStringLiteral("类别"), category)}));
}
