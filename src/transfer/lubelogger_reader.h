#pragma once
// Reads LubeLogger's exports: its gas records, and its service, repair,
// upgrade and tax records, which all go to one journal of the user's choice.

#include "row_reader.h"

// Gas records: the cost is the whole fill-up's.
class LubeLoggerFuelReader : public RowReader {
public:
    LubeLoggerFuelReader(ImportPlan& plan, const ImportOptions& options, const QStringList& headers)
        : RowReader(plan, options), m_columns(headers), m_count(static_cast<int>(headers.size())) {}
    bool Row(const CsvRecord& record) override;

private:
    HeaderIndex m_columns;
    int m_count;
};

// Service, repair, upgrade and tax records: one journal.
class LubeLoggerServiceReader : public RowReader {
public:
    LubeLoggerServiceReader(ImportPlan& plan, const ImportOptions& options,
                            const QStringList& headers)
        : RowReader(plan, options), m_columns(headers), m_count(static_cast<int>(headers.size())) {}
    bool Row(const CsvRecord& record) override;

private:
    HeaderIndex m_columns;
    int m_count;
};
