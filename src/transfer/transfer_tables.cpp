/*
 * Builds, once per process, the list of tables that travel to CSV. It starts from a fixed list of
 * schema table names, file titles and the journal layouts whose headers they borrow. Build looks
 * each name up in the schema, skips the absent ones, and gives each transfer field a key, a
 * header, a type and a slot. FindTransferTable indexes that list by name, and MatchTransferTables
 * picks tables for a header row read from a file. The static vector is not changed after Build, so
 * the pointers the lookups hand out stay valid for the program's life.
 */
#include "transfer_tables.h"

#include "database/car_schema.h"
#include "journals/journal_layout.h"

#include <QHash>
#include <QStringList>

namespace {

// The table name is Latin-1 text; layout is nullptr for tables with no journal page, whose headers
// then come from CommonHeaders or the raw column name.
struct TableEntry {
    const char* table;
    QString title;
    const JournalLayout* layout; // the page whose headers the journal's columns take
};

// The tables in the order of the files; the title names the file.
std::vector<TableEntry> Entries() {
    // The order here becomes the order of TransferTables.
    return {
        {"CarList", QStringLiteral("车辆列表"), nullptr},
        {"CarProperty", QStringLiteral("爱车档案"), nullptr},
        {"PurchaseInfo", QStringLiteral("购入信息"), nullptr},
        {"Refuel", QStringLiteral("加油记录"), &RefuelLayout()},
        {"Repair", QStringLiteral("维修记录"), &RepairLayout()},
        {"Maintain", QStringLiteral("保养记录"), &MaintainLayout()},
        {"Accident", QStringLiteral("事故记录"), &AccidentLayout()},
        {"DailyCost", QStringLiteral("日常杂费"), &DailyCostLayout()},
        {"Accessory", QStringLiteral("汽车用品"), &AccessoryLayout()},
        {"CarLog", QStringLiteral("爱车日志"), &CarLogLayout()},
        {"Charge", QStringLiteral("充电记录"), &ChargeLayout()},
        {"InputHistory", QStringLiteral("输入记录"), nullptr},
        {"Reminder", QStringLiteral("提醒事项"), nullptr},
    };
}

// Headers of the columns no journal page shows, and of the profile and
// purchase fields as their settings pages label them.
const QHash<QString, QString>& CommonHeaders() {
    static const QHash<QString, QString> headers{
        {QStringLiteral("CarID"), QStringLiteral("车辆编号")},
        {QStringLiteral("RecID"), QStringLiteral("记录编号")},
        {QStringLiteral("Name"), QStringLiteral("车辆名称")},
        {QStringLiteral("Used"), QStringLiteral("当前车辆")},
        {QStringLiteral("Manufacture"), QStringLiteral("汽车制造商")},
        {QStringLiteral("CarType"), QStringLiteral("汽车型号")},
        {QStringLiteral("VIN"), QStringLiteral("汽车识别代码(VIN)")},
        {QStringLiteral("MotorID"), QStringLiteral("发动机编号")},
        {QStringLiteral("BodyColor"), QStringLiteral("车身颜色")},
        {QStringLiteral("CarNo"), QStringLiteral("汽车牌照")},
        {QStringLiteral("FuelType"), QStringLiteral("使用燃油标识")},
        {QStringLiteral("Emission"), QStringLiteral("发动机排量")},
        {QStringLiteral("FuelVolume"), QStringLiteral("油箱容积(升)")},
        {QStringLiteral("MeterRules"), QStringLiteral("油表量程(格)")},
        {QStringLiteral("CurMiles"), QStringLiteral("当前里程")},
        {QStringLiteral("EnergyType"), QStringLiteral("能源类型")},
        {QStringLiteral("BatteryKWh"), QStringLiteral("电池容量(kWh)")},
        {QStringLiteral("BuyDate"), QStringLiteral("购买日期")},
        {QStringLiteral("BuyMiles"), QStringLiteral("购买时里程(KM)")},
        {QStringLiteral("CarPrice"), QStringLiteral("裸车总价格")},
        {QStringLiteral("CarTax"), QStringLiteral("购置税")},
        {QStringLiteral("InsuAmount"), QStringLiteral("首次保险费用总计")},
        {QStringLiteral("CarLicense"), QStringLiteral("上牌费")},
        {QStringLiteral("InsuCompany"), QStringLiteral("保险公司")},
        {QStringLiteral("InsuNote"), QStringLiteral("主要内容摘要")},
        {QStringLiteral("InsuTouchInfo"), QStringLiteral("保险联系信息")},
        {QStringLiteral("LoanBank"), QStringLiteral("贷款银行")},
        {QStringLiteral("LoanAmount"), QStringLiteral("贷款总金额")},
        {QStringLiteral("LoanYears"), QStringLiteral("贷款年限")},
        {QStringLiteral("LoanInterest"), QStringLiteral("还贷总利息")},
        {QStringLiteral("LoanTouchInfo"), QStringLiteral("贷款联系信息")},
        {QStringLiteral("Content"), QStringLiteral("内容")},
        {QStringLiteral("ClassName"), QStringLiteral("类别")},
        {QStringLiteral("ClassID"), QStringLiteral("类别编号")},
        {QStringLiteral("DueDate"), QStringLiteral("到期日期")},
        {QStringLiteral("DueMiles"), QStringLiteral("到期里程")},
        {QStringLiteral("RepeatMonths"), QStringLiteral("间隔月数")},
        {QStringLiteral("RepeatMiles"), QStringLiteral("间隔里程")},
        {QStringLiteral("WarnDays"), QStringLiteral("提前天数")},
        {QStringLiteral("WarnMiles"), QStringLiteral("提前里程")},
        {QStringLiteral("DoneDate"), QStringLiteral("完成日期")},
        {QStringLiteral("Mark"), QStringLiteral("备注")},
    };
    return headers;
}

// Precedence: the fixed CarID/RecID headers, then the layout's non-empty header, then "备用" plus
// the suffix of a Reserved column (mid(8) drops the eight letters of "Reserved", so "Reserved2"
// becomes "备用2"), then CommonHeaders, and finally the schema name itself.
QString HeaderOf(const QString& column, const JournalLayout* layout) {
    // The identifiers read alike in every file, whatever a page calls them.
    if (column == QLatin1String("CarID") || column == QLatin1String("RecID"))
        return CommonHeaders().value(column);
    if (layout) {
        const int index = layout->ColumnOfField(column);
        if (index >= 0 && !layout->columns[index].header.isEmpty())
            return layout->columns[index].header;
    }
    if (column.startsWith(QLatin1String("Reserved")))
        return QStringLiteral("备用") + column.mid(8);
    return CommonHeaders().value(column, column);
}

std::vector<TransferTable> Build() {
    std::vector<TransferTable> tables;
    for (const TableEntry& entry : Entries()) {
        const CMyTable* schema = FindSchemaTable(QString::fromLatin1(entry.table));
        if (!schema)
            continue;
        // The file name is the title plus ".csv", for example "保养记录.csv".
        TransferTable table{schema->Name, entry.title + QStringLiteral(".csv"), {}, {}};
        // Number and text columns are counted apart: fields typed Double, Text, Integer get slots
        // 0, 0 and 1.
        int numbers = 0, texts = 0;
        for (const CMyField& field : TransferFields(*schema)) {
            table.index.insert(field.Name, static_cast<int>(table.columns.size()));
            const bool number = field.Type == FieldType::Double || field.Type == FieldType::Integer;
            table.columns.push_back({field.Name, HeaderOf(field.Name, entry.layout), field.Type,
                                     number ? numbers++ : texts++});
            // olderColumns ends as the count of columns through the last one not added on open.
            // With old A and B then an added C it is 2; with no added column it equals the column
            // count.
            if (!IsColumnAddedOnOpen(schema->Name, field.Name))
                table.olderColumns = static_cast<int>(table.columns.size());
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

} // namespace

int TransferTable::ColumnOfKey(const QString& key) const {
    return index.value(key, -1);
}

QStringList TransferTable::Headers() const {
    QStringList headers;
    for (const TransferColumn& column : columns)
        headers << column.header;
    return headers;
}

const std::vector<TransferTable>& TransferTables() {
    // A function-local static is initialised once, on first call, and then shared.
    static const std::vector<TransferTable> tables = Build();
    return tables;
}

const TransferTable* FindTransferTable(const QString& table) {
    // Asked for every value of every record an import reads.
    static const QHash<QString, const TransferTable*> byName = [] {
        QHash<QString, const TransferTable*> tables;
        for (const TransferTable& entry : TransferTables())
            tables.insert(entry.table, &entry);
        return tables;
    }();
    return byName.value(table, nullptr);
}

std::vector<const TransferTable*> MatchTransferTables(const QStringList& headers,
                                                      const QString& fileName) {
    std::vector<const TransferTable*> matches;
    for (const TransferTable& entry : TransferTables()) {
        const QStringList own = entry.Headers();
        // A table is kept when the headers equal its own, or when it gained later columns and the
        // headers equal its first olderColumns. With 10 headers and olderColumns 8, an 8-header
        // file that matches the first 8 is kept; a table with olderColumns equal to its size
        // matches only exactly.
        if (own != headers && (entry.olderColumns == static_cast<int>(own.size()) ||
                               own.mid(0, entry.olderColumns) != headers))
            continue;
        // A page's own export is named "<car>-保养记录.csv".
        if (fileName == entry.fileName || fileName.endsWith(QLatin1Char('-') + entry.fileName))
            matches.insert(matches.begin(), &entry);
        else
            matches.push_back(&entry);
    }
    return matches;
}
