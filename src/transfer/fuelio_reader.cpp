#include "fuelio_reader.h"

#include <algorithm>

bool FuelioReader::Row(const CsvRecord& record) {
    const QString first = Field(record, 0);
    if (first.startsWith(QLatin1String("##"))) {
        m_section = first.mid(2).trimmed().toLower();
        m_header.reset();
        return true;
    }
    if (!m_header) {
        m_header = std::make_unique<HeaderIndex>(record.fields);
        m_count = static_cast<int>(record.fields.size());
        return true;
    }
    if (m_section == QLatin1String("vehicle"))
        Vehicle(record);
    else if (m_section == QLatin1String("log"))
        Log(record);
    else if (m_section == QLatin1String("costs"))
        Cost(record);
    return true;
}

void FuelioReader::Vehicle(const CsvRecord& record) {
    if (!m_options.unitsGiven) {
        const QString distance = Field(record, m_header->Of(QStringLiteral("distunit")));
        m_plan.distance = distance == QLatin1String("1") ? DistanceUnit::Mile : DistanceUnit::Km;
        const QString volume = Field(record, m_header->Of(QStringLiteral("fuelunit")));
        m_plan.volume = volume == QLatin1String("1")   ? VolumeUnit::UsGallon
                        : volume == QLatin1String("2") ? VolumeUnit::UkGallon
                                                       : VolumeUnit::Litre;
    }
    double tank = 0;
    if (ParseImportNumber(Field(record, m_header->Of(QStringLiteral("tank1capacity"))), tank))
        m_plan.tankVolume = tank * LitresPerUnit(m_plan.volume);
}

void FuelioReader::Log(const CsvRecord& record) {
    if (!Enough(record, std::min(m_count, 11)))
        return;
    QDate date;
    double odometer = 0, volume = 0, cost = 0;
    if (!Date(record, m_header->Of(QStringLiteral("data")), QStringLiteral("Data"), date) ||
        !Number(record, m_header->StartingWith(QStringLiteral("odo")), QStringLiteral("Odo"),
                odometer) ||
        !Number(record, m_header->StartingWith(QStringLiteral("fuel (")), QStringLiteral("Fuel"),
                volume) ||
        !Number(record, m_header->StartingWith(QStringLiteral("price")), QStringLiteral("Price"),
                cost))
        return;
    const FillKind kind =
        IsTrue(Field(record, m_header->Of(QStringLiteral("missed")))) ? FillKind::Missed
        : IsTrue(Field(record, m_header->Of(QStringLiteral("full")))) ? FillKind::Full
                                                                      : FillKind::Partial;
    QString mark = Field(record, m_header->StartingWith(QStringLiteral("notes")));
    if (mark.isEmpty())
        mark = Field(record, m_header->StartingWith(QStringLiteral("city")));
    TakeFillUp(record.line, date, odometer, volume, cost, kind, mark);
}

void FuelioReader::Cost(const CsvRecord& record) {
    if (!Enough(record, std::min(m_count, 6)))
        return;
    // Templates are plans, not costs; income is no cost of the car.
    if (IsTrue(Field(record, m_header->Of(QStringLiteral("istemplate")))) ||
        IsTrue(Field(record, m_header->Of(QStringLiteral("isincome"))))) {
        Skip(record.line, QStringLiteral("模板或收入，不是费用"));
        return;
    }
    QDate date;
    double odometer = 0, cost = 0;
    if (!Date(record, m_header->Of(QStringLiteral("date")), QStringLiteral("Date"), date) ||
        !Number(record, m_header->Of(QStringLiteral("odo")), QStringLiteral("Odo"), odometer) ||
        !Number(record, m_header->Of(QStringLiteral("cost")), QStringLiteral("Cost"), cost))
        return;
    // Its first two cost types are service and maintenance.
    const QString type = Field(record, m_header->Of(QStringLiteral("costtypeid")));
    const QString table =
        type == QLatin1String("1") || type == QLatin1String("2") ? kMaintain : kDailyCost;
    TakeCost(table, record.line, date, odometer, cost,
             Field(record, m_header->Of(QStringLiteral("costtitle"))),
             Field(record, m_header->Of(QStringLiteral("notes"))));
}
