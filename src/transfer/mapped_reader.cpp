/*
 * Reads a file of arbitrary columns through a ColumnMapping. A mapping given in the options is
 * used at once. Otherwise rows wait until kGuessRows of them have arrived, or the file ends. The
 * mapping is then guessed from the headers and those rows, stored in the plan, and the waiting
 * rows are converted in order. Convert reads the date in the mapping's date order and numbers with
 * its decimal separator, then makes a charge, fill-up or cost record according to the mapping's
 * table. Any unreadable field skips the whole row, giving the column's header and its text as the
 * reason.
 */
#include "mapped_reader.h"

MappedReader::MappedReader(ImportPlan& plan, const ImportOptions& options,
                           const QStringList& headers)
    : RowReader(plan, options), m_headers(headers) {
    // The mapping is copied into the plan, so all later reads consult m_plan.mapping, whether it
    // was given or guessed.
    if (options.mapping)
        m_plan.mapping = *options.mapping;
    m_ready = options.mapping.has_value();
}

bool MappedReader::Row(const CsvRecord& record) {
    if (m_ready) {
        Convert(record);
        return true;
    }
    m_waiting.push_back(record);
    // With kGuessRows at 50, the fiftieth row triggers the guess. Later rows take the m_ready
    // branch and are converted directly.
    if (static_cast<int>(m_waiting.size()) >= kGuessRows)
        Guess();
    return true;
}

void MappedReader::Finish() {
    // A file shorter than kGuessRows still gets its mapping guessed here, from whatever rows
    // arrived. With no rows, the guess sees only the headers.
    if (!m_ready)
        Guess();
}

void MappedReader::Guess() {
    std::vector<QStringList> rows;
    for (const CsvRecord& record : m_waiting)
        rows.push_back(record.fields);
    m_plan.mapping = GuessColumnMapping(m_headers, rows);
    // m_ready is set before the waiting rows are converted, so they are read with the same stored
    // mapping as the rows after them, and in file order.
    m_ready = true;
    for (const CsvRecord& record : m_waiting)
        Convert(record);
    m_waiting.clear();
}

bool MappedReader::MappedNumber(const CsvRecord& record, MappedField field, double& value) {
    // A column left chosen for a field the journal does not read is not read.
    value = 0;
    if (!IsMappedFieldOf(field, m_plan.mapping.table))
        return true;
    const int column = m_plan.mapping.Column(field);
    if (ParseNumberWith(Field(record, column), m_plan.mapping.decimalComma, value))
        return true;
    Skip(record.line,
         QStringLiteral("“%1”不是数字：%2").arg(m_headers.value(column), Field(record, column)));
    return false;
}

void MappedReader::Charge(const CsvRecord& record, const QString& date, double odometer,
                          double amount, double price, const QString& text) {
    const ColumnMapping& mapping = m_plan.mapping;
    ImportedCharge charge;
    charge.date = date;
    charge.odometer = odometer;
    charge.mark = text;
    charge.mode = Field(record, mapping.Column(MappedField::ChargeMode));
    double kwh = 0;
    // A bad kWh, or a battery level outside 0 to 100, drops the charge; Skip has already recorded
    // why. The chain stops at the first failure.
    if (!MappedNumber(record, MappedField::KWh, kwh) ||
        !MappedLevel(record, MappedField::SocBefore, charge.socBefore) ||
        !MappedLevel(record, MappedField::SocAfter, charge.socAfter))
        return;
    // Any two of kWh, money and price give the third; the kWh are kept.
    const bool kwhGiven = kwh > 0;
    const bool amountGiven = !Field(record, mapping.Column(MappedField::Amount)).isEmpty();
    const bool priceGiven = price > 0;
    // The price is the starting field only when kWh and price are given and the amount column is
    // empty. Example: 30 kWh, empty amount, price 1.2 starts from Price. The amount counts as
    // given by its text, so an amount written as 0 counts as given, while a kWh or price of 0 does
    // not.
    const ChargeField from =
        kwhGiven && !amountGiven && priceGiven ? ChargeField::Price : ChargeField::Amount;
    charge.values =
        CompleteChargeTriple({kwh, amount, price}, from, kwhGiven, amountGiven, priceGiven);
    TakeCharge(record.line, charge);
}

bool MappedReader::MappedLevel(const CsvRecord& record, MappedField field, double& value) {
    if (!MappedNumber(record, field, value))
        return false;
    if (value >= 0 && value <= 100)
        return true;
    const int column = m_plan.mapping.Column(field);
    Skip(record.line, QStringLiteral("“%1”应在 0 到 100 之间：%2")
                          .arg(m_headers.value(column), Field(record, column)));
    return false;
}

void MappedReader::Convert(const CsvRecord& record) {
    const ColumnMapping& mapping = m_plan.mapping;
    const int dateColumn = mapping.Column(MappedField::Date);
    if (dateColumn < 0) {
        Skip(record.line, QStringLiteral("没有指定日期所在的列"));
        return;
    }
    // The date is read in the mapping's one date order, unlike RowReader::Date, which accepts
    // either day-month or month-day.
    const QDate date = ParseDateInOrder(Field(record, dateColumn), mapping.dateOrder);
    if (!date.isValid()) {
        Skip(record.line, QStringLiteral("“%1”不是%2的日期：%3")
                              .arg(m_headers.value(dateColumn), DateOrderName(mapping.dateOrder),
                                   Field(record, dateColumn)));
        return;
    }
    // Fields the table does not read stay 0 and never skip the row. Any other unreadable number
    // ends the row here.
    double odometer = 0, amount = 0, price = 0, volume = 0;
    if (!MappedNumber(record, MappedField::Odometer, odometer) ||
        !MappedNumber(record, MappedField::Amount, amount) ||
        !MappedNumber(record, MappedField::Price, price) ||
        !MappedNumber(record, MappedField::Litres, volume))
        return;
    const QString text = Field(record, mapping.Column(MappedField::Text));
    if (mapping.table == kCharge) {
        Charge(record, StoredDate(date), odometer, amount, price, text);
        return;
    }
    if (mapping.table == kRefuel) {
        // Two of money, price and volume give the third.
        if (amount == 0 && price > 0 && volume > 0)
            amount = price * volume;
        if (volume == 0 && price > 0)
            volume = amount / price;
        TakeFillUp(record.line, StoredDate(date), odometer, volume, amount, FillKind::Full, text);
        return;
    }
    // CarLog takes no money and no content, and the text goes to its remark. Other journals take
    // the amount, or the price when the amount is 0, with the text as content.
    if (mapping.table == QLatin1String("CarLog"))
        TakeCost(mapping.table, record.line, StoredDate(date), odometer, 0, QString(), text);
    else
        TakeCost(mapping.table, record.line, StoredDate(date), odometer,
                 amount != 0 ? amount : price, text, QString());
}
