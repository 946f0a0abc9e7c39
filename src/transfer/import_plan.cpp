#include "import_plan.h"

#include "fuelio_reader.h"
#include "fuelly_reader.h"
#include "lubelogger_reader.h"
#include "mapped_reader.h"
#include "own_reader.h"
#include "text/text_helpers.h"
#include "transfer_tables.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

void SetUnits(ImportPlan& plan, const ImportOptions& options, DistanceUnit distance,
              VolumeUnit volume) {
    plan.distance = options.unitsGiven ? options.distance : distance;
    plan.volume = options.unitsGiven ? options.volume : volume;
}

void AddUnitNotes(ImportPlan& plan) {
    if (plan.format == ImportFormat::Own)
        return;
    if (plan.distance != DistanceUnit::Km)
        plan.notes << QStringLiteral("里程由%1换算为公里（1 %1 = %2 公里）。")
                          .arg(UnitName(plan.distance))
                          .arg(KmPerUnit(plan.distance));
    if (plan.volume != VolumeUnit::Litre)
        plan.notes << QStringLiteral("油量由%1换算为升（1 %1 = %2 升），单价按每升计。")
                          .arg(UnitName(plan.volume))
                          .arg(LitresPerUnit(plan.volume));
    if (plan.distance == DistanceUnit::Km && plan.volume == VolumeUnit::Litre)
        plan.notes << QStringLiteral("里程按公里、油量按升读入，不换算。");
}

} // namespace

QString ImportFormatName(ImportFormat format) {
    switch (format) {
    case ImportFormat::Fuelly:
        return QStringLiteral("Fuelly 加油记录");
    case ImportFormat::Fuelio:
        return QStringLiteral("Fuelio 导出文件");
    case ImportFormat::LubeLoggerFuel:
        return QStringLiteral("LubeLogger 加油记录");
    case ImportFormat::LubeLoggerService:
        return QStringLiteral("LubeLogger 费用记录");
    case ImportFormat::Mapped:
        return QStringLiteral("其他 CSV 文件（按列对应）");
    case ImportFormat::Own:
        break;
    }
    return QStringLiteral("本程序导出的文件");
}

QVariant ImportRecord::Value(const QString& key) const {
    const TransferTable* entry = FindTransferTable(table);
    const int column = entry ? entry->ColumnOfKey(key) : -1;
    return column >= 0 ? values[column] : QVariant();
}

QStringList MappableTables() {
    return {kRefuel,    QStringLiteral("Repair"), kMaintain, QStringLiteral("Accident"),
            kDailyCost, QStringLiteral("CarLog")};
}

bool ImportPlan::NeedsGauges() const {
    return std::any_of(records.begin(), records.end(),
                       [](const ImportRecord& record) { return record.needsGauges; });
}

QDate ParseImportDate(const QString& text) {
    QString day = text.trimmed();
    static const QRegularExpression timeOfDay(QStringLiteral("[ T]"));
    const qsizetype cut = day.indexOf(timeOfDay);
    if (cut > 0)
        day = day.left(cut);
    QDate date;
    for (const char* format : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "M/d/yyyy"}) {
        date = QDate::fromString(day, QString::fromLatin1(format));
        if (date.isValid())
            break;
    }
    if (!date.isValid()) {
        // Two-digit years are this century's.
        date = QDate::fromString(day, QStringLiteral("M/d/yy"));
        if (date.isValid())
            date = date.addYears(100);
    }
    return date.isValid() && IsStorableDate(date) ? date : QDate();
}

bool ParseImportNumber(const QString& text, double& value) {
    const QString trimmed = text.trimmed();
    value = 0;
    if (trimmed.isEmpty())
        return true;
    bool ok = false;
    const double number = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(number) || std::abs(number) >= kTypedNumberLimit)
        return false;
    value = number + 0.0;
    return true;
}

ImportPlan ReadImportFile(const QString& path, const ImportOptions& options) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ImportPlan plan;
        plan.error = QStringLiteral("无法打开文件“%1”：%2").arg(path, file.errorString());
        return plan;
    }
    return ReadImportDevice(file, QFileInfo(path).fileName(), options);
}

ImportPlan ReadImportDevice(QIODevice& device, const QString& fileName,
                            const ImportOptions& options) {
    ImportPlan plan;
    CsvReader reader(device);
    CsvRecord header;
    if (!reader.Next(header)) {
        plan.error = reader.Error().isEmpty() ? QStringLiteral("文件是空的，没有可导入的记录。")
                                              : reader.Error();
        return plan;
    }
    plan.encoding = reader.Encoding();

    const HeaderIndex names(header.fields);
    std::unique_ptr<RowReader> rows;
    if (Field(header, 0).startsWith(QLatin1String("##"))) {
        plan.format = ImportFormat::Fuelio;
        SetUnits(plan, options, DistanceUnit::Km, VolumeUnit::Litre);
        rows = std::make_unique<FuelioReader>(plan, options);
        rows->Row(header);
    } else if (const auto own = MatchTransferTables(header.fields, fileName); !own.empty()) {
        const TransferTable& table = *own.front();
        if (table.table == QLatin1String("CarList")) {
            plan.error = QStringLiteral("车辆列表文件不能导入；请选择一个记录文件。");
            return plan;
        }
        plan.format = ImportFormat::Own;
        rows = std::make_unique<OwnReader>(plan, options, table);
    } else if (names.Has(QStringLiteral("fuelup_date"))) {
        plan.format = ImportFormat::Fuelly;
        SetUnits(plan, options, DistanceUnit::Mile, VolumeUnit::UsGallon);
        rows = std::make_unique<FuellyReader>(plan, options, header.fields);
    } else if (names.Has(QStringLiteral("fuelconsumed")) && names.Has(QStringLiteral("date"))) {
        plan.format = ImportFormat::LubeLoggerFuel;
        SetUnits(plan, options, DistanceUnit::Km, VolumeUnit::Litre);
        rows = std::make_unique<LubeLoggerFuelReader>(plan, options, header.fields);
    } else if (names.Has(QStringLiteral("date")) && names.Has(QStringLiteral("odometer")) &&
               names.Has(QStringLiteral("description")) && names.Has(QStringLiteral("cost"))) {
        plan.format = ImportFormat::LubeLoggerService;
        SetUnits(plan, options, DistanceUnit::Km, VolumeUnit::Litre);
        rows = std::make_unique<LubeLoggerServiceReader>(plan, options, header.fields);
    } else {
        plan.format = ImportFormat::Mapped;
        plan.headers = header.fields;
        SetUnits(plan, options, DistanceUnit::Km, VolumeUnit::Litre);
        rows = std::make_unique<MappedReader>(plan, options, header.fields);
    }

    CsvRecord record;
    while (reader.Next(record)) {
        ++plan.rows;
        rows->Row(record);
        if (static_cast<int>(plan.records.size()) > kMaxImportRecords) {
            plan.error = QStringLiteral("文件中的记录超过 %1 条，不像一辆车的记录，没有导入。")
                             .arg(kMaxImportRecords);
            plan.records.clear();
            return plan;
        }
    }
    if (!reader.Error().isEmpty()) {
        plan.error = reader.Error();
        plan.records.clear();
        return plan;
    }
    rows->Finish();
    AddUnitNotes(plan);
    return plan;
}
