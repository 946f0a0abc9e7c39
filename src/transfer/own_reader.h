#pragma once
// Reads a file of our own export: the columns as its header names them, in
// the order of the table the header matched.

#include "row_reader.h"

struct TransferTable;

class OwnReader : public RowReader {
public:
    OwnReader(ImportPlan& plan, const ImportOptions& options, const TransferTable& table)
        : RowReader(plan, options), m_table(table) {}
    bool Row(const CsvRecord& record) override;

private:
    const TransferTable& m_table;
};
