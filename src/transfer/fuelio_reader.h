#pragma once
// Reads Fuelio's export: sections, each a "## name" row, a header row and
// data rows. The vehicle section names the units and the tank; the log
// holds the fill-ups, the costs section the other costs.

#include "row_reader.h"

#include <memory>

class FuelioReader : public RowReader {
public:
    using RowReader::RowReader;
    bool Row(const CsvRecord& record) override;

private:
    // Notes what the section's header holds that is not read.
    void Header(const QStringList& headers);
    void Vehicle(const CsvRecord& record);
    void Log(const CsvRecord& record);
    void Cost(const CsvRecord& record);

    QString m_section;
    std::unique_ptr<HeaderIndex> m_header;
    int m_count = 0;
    QHash<QString, QString> m_categories; // cost type id: its name
};
