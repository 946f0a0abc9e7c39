#pragma once
// Reads a file of our own export: the columns as its header names them, in
// the order of the table the header matched. An export made before the
// table gained its later columns has fewer; those stay empty and are marked
// as not in the file.

#include "row_reader.h"

struct TransferTable;

class OwnReader : public RowReader {
public:
    // columns: how many of the table's columns the file's header has.
    OwnReader(ImportPlan& plan, const ImportOptions& options, const TransferTable& table,
              int columns)
        : RowReader(plan, options), m_table(table), m_columns(columns) {}
    bool Row(const CsvRecord& record) override;

private:
    const TransferTable& m_table;
    int m_columns;
};
