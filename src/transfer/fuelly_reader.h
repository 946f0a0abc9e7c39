#pragma once
// Reads Fuelly's fuel-ups: one row a fill-up, the price per gallon (or
// litre), its flags for partial and missed fill-ups.

#include "row_reader.h"

class FuellyReader : public RowReader {
public:
    FuellyReader(ImportPlan& plan, const ImportOptions& options, const QStringList& headers);
    bool Row(const CsvRecord& record) override;

private:
    HeaderIndex m_columns;
    int m_count;
    int m_date, m_odometer, m_volume, m_price, m_notes, m_partial, m_missed, m_tags, m_brand;
};
