#pragma once
// Reads LubeLogger's exports: its gas records, and its service, repair,
// upgrade and tax records, which all go to one journal of the user's choice.
// Its tags, a shop and its extra fields are kept: the shop as the
// journal's provider where it has one, the rest in the remark.

#include "row_reader.h"

class LubeLoggerReader : public RowReader {
public:
    // read: the columns (lower case) the format's rows are read from.
    LubeLoggerReader(ImportPlan& plan, const ImportOptions& options, const QStringList& headers,
                     const QStringList& read);

protected:
    // The notes, with the shop when the journal has no column for it, the
    // extra fields and the tags.
    QString Remark(const CsvRecord& record, bool withShop) const;

    HeaderIndex m_columns;
    QStringList m_headers;
    int m_count;
    int m_tags = -1, m_shop = -1;
    QList<int> m_extra;
};

// Gas records: the cost is the whole fill-up's. An electric car's are
// charges, its fuel consumed kWh; they go to table, the refuel or the
// charging journal.
class LubeLoggerFuelReader : public LubeLoggerReader {
public:
    LubeLoggerFuelReader(ImportPlan& plan, const ImportOptions& options, const QStringList& headers,
                         const QString& table)
        : LubeLoggerReader(plan, options, headers,
                           {QStringLiteral("date"), QStringLiteral("odometer"),
                            QStringLiteral("fuelconsumed"), QStringLiteral("cost"),
                            QStringLiteral("isfilltofull"), QStringLiteral("missedfuelup"),
                            QStringLiteral("notes")}),
          m_table(table) {}
    bool Row(const CsvRecord& record) override;

private:
    QString m_table;
};

// Service, repair, upgrade and tax records: one journal.
class LubeLoggerServiceReader : public LubeLoggerReader {
public:
    LubeLoggerServiceReader(ImportPlan& plan, const ImportOptions& options,
                            const QStringList& headers)
        : LubeLoggerReader(plan, options, headers,
                           {QStringLiteral("date"), QStringLiteral("odometer"),
                            QStringLiteral("description"), QStringLiteral("notes"),
                            QStringLiteral("cost")}) {}
    bool Row(const CsvRecord& record) override;
};
