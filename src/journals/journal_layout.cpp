/*
 * Builds the fixed column descriptions of each journal page and derives column widths and caption
 * text from them. Small helpers make one JournalColumn per column kind, tying header, kind, table
 * field and record member together. Each layout function assembles its columns once into a
 * function-local static and returns it by reference. Every layout starts with Label, Date and
 * Odometer, so the odometer sits at kOdometerColumn. Every layout also ends with RecId, which
 * RecIdColumn relies on.
 */
#include "journal_layout.h"

#include "text/text_helpers.h"

namespace {

using K = JournalColumnKind;

// The declared width of the schema's free-text columns.
constexpr int kTextWidth = 255;

using TextMember = QString JOURNALREC::*;
using NumberMember = double JOURNALREC::*;

JournalColumn Label() {
    // Fields follow JournalColumn's order: header, kind, field, record access, editor limit,
    // widest figure. The label column has no field and no member, so it is never stored.
    return {QString(), K::Label, QString(), {}, 0, QString()};
}
JournalColumn Date() {
    return {QStringLiteral("日期"),
            K::Date,
            QStringLiteral("DateTimee"),
            {&JOURNALREC::DateTimee, nullptr},
            0,
            QString()};
}
JournalColumn Odometer() {
    return {QStringLiteral("里程表"),      K::Odometer, QStringLiteral("Miles"),
            {nullptr, &JOURNALREC::Miles}, 0,           QString()};
}
JournalColumn Number(const char* header, K kind, const char* field, NumberMember member) {
    // Headers are decoded as UTF-8 and field names as Latin-1.
    return {QString::fromUtf8(header), kind, QString::fromLatin1(field),
            {nullptr, member},         0,    QString()};
}
JournalColumn Money(const char* header, const char* field, NumberMember member) {
    return Number(header, K::Money, field, member);
}
JournalColumn Text(const char* header, const char* field, TextMember member) {
    // Free-text editors are limited to the schema's declared width, while numeric and date columns
    // stay unlimited (0).
    return {QString::fromUtf8(header), K::Text,    QString::fromLatin1(field),
            {member, nullptr},         kTextWidth, QString()};
}
JournalColumn History(const char* header, const char* field, TextMember member) {
    // Same as Text but marked HistoryText, which makes the page offer remembered input from the
    // layout's historyClass.
    return {QString::fromUtf8(header), K::HistoryText, QString::fromLatin1(field),
            {member, nullptr},         kTextWidth,     QString()};
}
JournalColumn Computed(const char* header, const QString& widest) {
    // Computed columns have no field or record member, so nothing is stored or loaded for them.
    // widest only sizes the column.
    return {QString::fromUtf8(header), K::Computed, QString(), {}, 0, widest};
}
JournalColumn RecId(const QString& header = QString()) {
    // The RecId column reads RecID as text, and its header defaults to empty.
    return {header, K::RecId, QStringLiteral("RecID"), {&JOURNALREC::RecID, nullptr}, 0, QString()};
}

// The shared caption suffix with a single placeholder, filled with the page's one total.
const QString kAmountCaption = QStringLiteral("【合计：▲总金额 %.2f 元】");

} // namespace

int JournalLayout::ColumnOf(JournalColumnKind kind) const {
    // Returns the first column of that kind, or -1 if there is none.
    for (int c = 0; c < ColumnCount(); ++c)
        if (columns[c].kind == kind)
            return c;
    return -1;
}

int JournalLayout::ColumnOfField(const QString& field) const {
    for (int c = 0; c < ColumnCount(); ++c)
        if (columns[c].field == field)
            return c;
    return -1;
}

const JournalLayout& RefuelLayout() {
    // Twelve columns whose indices match RefuelColumn. summedColumn is -1, so UpdateTotals skips
    // the generic sum. The two totals, volume then amount, fill the caption's two placeholders in
    // that order. Mask bit 0 keeps the odometer always shown. The eleven widths cover every column
    // except the hidden RecId.
    static const JournalLayout layout{
        JournalTable::Refuel,
        {Label(), Date(), Odometer(), Money("总金额", "Amount", &JOURNALREC::Amount),
         Money("单价", "Price", &JOURNALREC::Price), Computed("加油量", FormatLitres(9999999.99)),
         Number("加前油表", K::Gauge, "FuelMeter1", &JOURNALREC::FuelMeter1),
         Number("加后油表", K::Gauge, "FuelMeter2", &JOURNALREC::FuelMeter2),
         Computed("油耗估算", FormatFuelUse(9999.99)), Computed("成本估算", FormatMoney(99999.99)),
         Text("备注", "Mark", &JOURNALREC::Mark), RecId(QStringLiteral("RecID-hiden"))},
        QStringLiteral("加油记录 【合计：▲加油总量 %.2f 升 ▲加油金额 %.2f 元】"),
        {&JOURNALTOTALS::RefuelVolume, &JOURNALTOTALS::RefuelAmount},
        -1,
        0,
        0,
        {50, 100, 75, 70, 60, 70, 80, 80, 80, 80, 130}};
    return layout;
}

const JournalLayout& RepairLayout() {
    // Column 3 (Amount) is summed into RepairAmount, and odometer visibility follows bit 0x01 of
    // OdometerMask. There is no history column, so historyClass is 0.
    static const JournalLayout layout{JournalTable::Repair,
                                      {Label(), Date(), Odometer(),
                                       Money("总金额", "Amount", &JOURNALREC::Amount),
                                       Text("内容", "Content", &JOURNALREC::Content),
                                       Text("服务商", "Provider", &JOURNALREC::Provider),
                                       Text("备注", "Mark", &JOURNALREC::Mark), RecId()},
                                      QStringLiteral("维修记录 ") + kAmountCaption,
                                      {&JOURNALTOTALS::RepairAmount},
                                      3,
                                      0x01,
                                      0,
                                      {50, 100, 75, 85, 200, 150, 210}};
    return layout;
}

const JournalLayout& MaintainLayout() {
    // Like Repair, except the provider column is HistoryText with suggestions from
    // kHistoryMaintainProvider, and the odometer follows bit 0x02.
    static const JournalLayout layout{JournalTable::Maintain,
                                      {Label(), Date(), Odometer(),
                                       Money("总金额", "Amount", &JOURNALREC::Amount),
                                       Text("内容", "Content", &JOURNALREC::Content),
                                       History("服务商", "Provider", &JOURNALREC::Provider),
                                       Text("备注", "Mark", &JOURNALREC::Mark), RecId()},
                                      QStringLiteral("保养记录 ") + kAmountCaption,
                                      {&JOURNALTOTALS::MaintainAmount},
                                      3,
                                      0x02,
                                      kHistoryMaintainProvider,
                                      {50, 100, 75, 80, 200, 150, 220}};
    return layout;
}

const JournalLayout& AccidentLayout() {
    static const JournalLayout layout{JournalTable::Accident,
                                      {Label(), Date(), Odometer(),
                                       Money("事故费用", "Amount", &JOURNALREC::Amount),
                                       Text("事故说明", "Content", &JOURNALREC::Content),
                                       Text("备注", "Mark", &JOURNALREC::Mark), RecId()},
                                      QStringLiteral("事故记录 ") + kAmountCaption,
                                      {&JOURNALTOTALS::AccidentAmount},
                                      3,
                                      0x04,
                                      0,
                                      {50, 100, 75, 85, 500, 160}};
    return layout;
}

const JournalLayout& DailyCostLayout() {
    static const JournalLayout layout{JournalTable::DailyCost,
                                      {Label(), Date(), Odometer(),
                                       Money("消费金额", "Amount", &JOURNALREC::Amount),
                                       History("消费说明", "Content", &JOURNALREC::Content),
                                       Text("备注", "Mark", &JOURNALREC::Mark), RecId()},
                                      QStringLiteral("日常杂费 ") + kAmountCaption,
                                      {&JOURNALTOTALS::DailyCostAmount},
                                      3,
                                      0x08,
                                      kHistoryDailyCostContent,
                                      {50, 100, 75, 85, 220, 340}};
    return layout;
}

const JournalLayout& AccessoryLayout() {
    // summedColumn 6 is the computed Total (price times count), so the page total sums a column
    // that is never stored.
    static const JournalLayout layout{JournalTable::Accessory,
                                      {Label(), Date(), Odometer(),
                                       Text("商品名称", "Name", &JOURNALREC::Name),
                                       Money("单价", "Price", &JOURNALREC::Price),
                                       Number("数量", K::Count, "Countt", &JOURNALREC::Countt),
                                       Computed("总价", FormatMoney(9999999.99)),
                                       History("服务商", "Provider", &JOURNALREC::Provider),
                                       Text("备注", "Mark", &JOURNALREC::Mark), RecId()},
                                      QStringLiteral("汽车用品 ") + kAmountCaption,
                                      {&JOURNALTOTALS::AccessoryAmount},
                                      6,
                                      0x10,
                                      kHistoryAccessoryProvider,
                                      {50, 100, 75, 150, 70, 55, 80, 180, 115}};
    return layout;
}

const JournalLayout& CarLogLayout() {
    // No totals and a caption without placeholders, so FormatJournalCaption returns the caption
    // unchanged. summedColumn -1 keeps UpdateTotals from publishing anything.
    static const JournalLayout layout{
        JournalTable::CarLog,
        {Label(), Date(), Odometer(), Text("日志信息", "Mark", &JOURNALREC::Mark), RecId()},
        QStringLiteral("爱车日志"),
        {},
        -1,
        0x20,
        0,
        {50, 100, 75, 645}};
    return layout;
}

const JournalLayout& ChargeLayout() {
    // Built by a lambda so the mode column's editor limit can be lowered from the default text
    // width before the layout is assembled.
    static const JournalLayout layout = [] {
        JournalColumn mode = History("充电方式", "ChargeMode", &JOURNALREC::ChargeMode);
        mode.maxLength = 32; // the column's declared width
        return JournalLayout{
            JournalTable::Charge,
            {Label(), Date(), Odometer(), Number("充电量(kWh)", K::Energy, "KWh", &JOURNALREC::KWh),
             Money("总金额", "Amount", &JOURNALREC::Amount),
             Money("单价", "Price", &JOURNALREC::Price),
             Number("充前电量(%)", K::Percent, "SocBefore", &JOURNALREC::SocBefore),
             Number("充后电量(%)", K::Percent, "SocAfter", &JOURNALREC::SocAfter), mode,
             Computed("电耗估算", FormatEnergy(9999.99)),
             Computed("成本估算", FormatMoney(99999.99)), Text("备注", "Mark", &JOURNALREC::Mark),
             RecId(QStringLiteral("RecID-hiden"))},
            QStringLiteral("充电记录 【合计：▲充电总量 %.2f kWh ▲充电金额 %.2f 元】"),
            {&JOURNALTOTALS::ChargeEnergy, &JOURNALTOTALS::ChargeAmount},
            -1,
            0,
            kHistoryChargeMode,
            {50, 100, 75, 85, 80, 65, 80, 80, 75, 85, 80, 110}};
    }();
    return layout;
}

std::vector<ColumnNeed> JournalColumnNeeds(const JournalLayout& layout, bool odometerShown,
                                           const TextWidthFunction& textWidth) {
    std::vector<ColumnNeed> needs;
    for (int c = 0; c < layout.ColumnCount(); ++c) {
        const JournalColumn& column = layout.columns[c];
        // Columns past the end of widths get 0. Each layout's widths stop before the trailing
        // RecId, which is hidden anyway.
        const int width = c < static_cast<int>(layout.widths.size()) ? layout.widths[c] : 0;
        // RecId is always hidden, and the odometer is hidden when the page's mask bit is off.
        // Hidden columns get preferred width 0.
        const bool hidden = column.kind == K::RecId || (c == kOdometerColumn && !odometerShown);
        // Hidden and label columns are Fixed, text and history columns are Text, and everything
        // else (dates, numbers, computed) is Number. Example: a hidden odometer becomes Fixed with
        // width 0, not Number.
        const ColumnRole role = hidden || column.kind == K::Label ? ColumnRole::Fixed
                                : column.kind == K::Text || column.kind == K::HistoryText
                                    ? ColumnRole::Text
                                    : ColumnRole::Number;
        const QString widest =
            column.kind == K::Computed ? column.widest : WidestCellText(column.kind);
        needs.push_back(
            MeasuredColumnNeed(role, hidden ? 0 : width, widest, column.header, textWidth));
    }
    return needs;
}

std::vector<int> JournalColumnWidths(const JournalLayout& layout, int gridWidth, bool odometerShown,
                                     const TextWidthFunction& textWidth) {
    return ShareColumnWidths(JournalColumnNeeds(layout, odometerShown, textWidth), gridWidth);
}

QString FormatJournalCaption(const QString& format, const std::vector<double>& values) {
    // Example: format "A %.2f B %.2f" with {12.5, 3} gives "A 12.50 B 3.00". Extra values are
    // dropped, and placeholders without a value stay in the text as a literal %.2f.
    static const QString place = QStringLiteral("%.2f");
    QString caption;
    qsizetype from = 0;
    for (double value : values) {
        const qsizetype at = format.indexOf(place, from);
        if (at < 0)
            break;
        caption += format.mid(from, at - from) + QString::number(value, 'f', 2);
        // Searching resumes after the filled placeholder, so each value takes the next placeholder
        // in order.
        from = at + place.size();
    }
    return caption + format.mid(from);
}
