#pragma once
// Reads any other file: the columns the mapping names. The mapping is
// guessed from the first rows when none is given, so those rows wait for it.

#include "row_reader.h"

#include <vector>

class MappedReader : public RowReader {
public:
    static constexpr int kGuessRows = 50;

    MappedReader(ImportPlan& plan, const ImportOptions& options, const QStringList& headers);
    bool Row(const CsvRecord& record) override;
    void Finish() override;

private:
    void Guess();
    bool MappedNumber(const CsvRecord& record, MappedField field, double& value);
    // A battery level in percent: 0 to 100.
    bool MappedLevel(const CsvRecord& record, MappedField field, double& value);
    void Charge(const CsvRecord& record, const QString& date, double odometer, double amount,
                double price, const QString& text);
    void Convert(const CsvRecord& record);

    QStringList m_headers;
    bool m_ready = false;
    std::vector<CsvRecord> m_waiting;
};
