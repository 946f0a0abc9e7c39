/*
 * Implements the car store on top of the connection held by CMyDatabase. Start-up opens or creates
 * the file, creates any schema tables it lacks, adds columns older files lack, then builds
 * indexes. The car methods read and write CarList, CarProperty and PurchaseInfo rows through bound
 * statements. Reads return std::nullopt when the statement fails, so callers can tell that from an
 * empty result. Settings pages are saved through SavePageRow, which inserts a full row the first
 * time and afterwards updates only the fields whose text differs from page.Last.
 */
#include "car_database.h"

#include "car_database_internal.h"
#include "car_schema.h"
#include "database_file_check.h"
#include "platform/app_paths.h"
#include "text/text_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The two values of the CarList Used column; SetCurrentCar clears every kYes mark before giving
// one to the chosen car.
const QString kYes = QStringLiteral("YES");
const QString kNo = QStringLiteral("NO");

// A settings page's number as typed; the pages refuse a number too large
// before they store, so a refused one never reaches the file as such.
double StoredNumber(const QString& typed) {
    // When ParseTypedNumber refuses the text, 0 is stored instead of number.value.
    const TypedNumber number = ParseTypedNumber(typed);
    return number.Refused() ? 0 : number.value;
}

// The message for a table that could not be created, in schema order.
QString CreateTableFailure(const QString& table) {
    // The map is built on the first call only; a table name that is not in it yields an empty
    // message through QHash::value.
    static const QHash<QString, QString> messages{
        {QStringLiteral("CarList"), QStringLiteral("创建汽车列表数据库库表失败！")},
        {QStringLiteral("CarProperty"), QStringLiteral("创建汽车属性数据库库表失败！")},
        {QStringLiteral("PurchaseInfo"), QStringLiteral("创建保险贷款信息数据库库表失败！")},
        {QStringLiteral("Refuel"), QStringLiteral("创建加油记录表失败！")},
        {QStringLiteral("Repair"), QStringLiteral("创建维修记录表失败！")},
        {QStringLiteral("Maintain"), QStringLiteral("创建保养记录表失败！")},
        {QStringLiteral("Accident"), QStringLiteral("创建事故记录表失败！")},
        {QStringLiteral("DailyCost"), QStringLiteral("创建日常杂费记录表失败！")},
        {QStringLiteral("CarLog"), QStringLiteral("创建日志记录表失败！")},
        {QStringLiteral("Accessory"), QStringLiteral("创建汽车用品记录表失败！")},
        {QStringLiteral("InputHistory"), QStringLiteral("创建输入历史记录表失败！")},
        {QStringLiteral("Reminder"), QStringLiteral("创建提醒事项表失败！")},
        {QStringLiteral("Charge"), QStringLiteral("创建充电记录表失败！")},
    };
    return messages.value(table);
}

// Always two decimals: 12.5 gives "12.50" and 3 gives "3.00". Every *Text field of the loaded
// records is made this way.
QString FixedText(double value) {
    return QString::number(value, 'f', 2);
}

// Reads a text column of the current row into field, trimmed; an unreadable
// value leaves the field as it was.
void ReadText(CAdoRecordSet& rs, const char* column, QString& field) {
    // Reads into a local first, so that a failed read leaves field as it was instead of
    // overwriting it with an empty string.
    QString value;
    if (rs.GetValueString(QString::fromLatin1(column), value))
        field = TrimRight(value);
}

double ReadDouble(CAdoRecordSet& rs, const char* column) {
    // The value starts at 0, and that 0 is returned when GetValueDouble does not set it, since its
    // result is ignored.
    double value = 0;
    rs.GetValueDouble(QString::fromLatin1(column), value);
    return value;
}

// Builds a parameterised INSERT. For table T and columns {A, B} it returns INSERT INTO "T" ("A",
// "B") VALUES (?, ?), one placeholder per column. columns is taken by value, so the quoting leaves
// the caller's list untouched.
QString InsertStatement(const CMyTable& table, QStringList columns) {
    for (QString& column : columns)
        column = QLatin1Char('"') + column + QLatin1Char('"');
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
        .arg(table.Name, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

} // namespace

CCarDatabase::CCarDatabase(PromptFunction prompt, const QString& password)
    : CMyDatabase(std::move(prompt), password), m_password(password) {}

CCarDatabase::~CCarDatabase() = default;

void CCarDatabase::InitCarDatabase(CDatabaseOpening* opening) {
    // A failure to create the folder is not reported: opening the file fails
    // instead and says so.
    QDir().mkpath(ConfigFolder());
    SetFilePath(DatabaseFilePath());
    // The file is opened with m_newFilePassword, which replaces the key given to the constructor.
    SetPassword(m_newFilePassword);
    // A handed-over opening is used only while no connection is open. When it reports prepared,
    // the tables and columns are already in place and OpenOrCreate is skipped. The final
    // OpenDatabase returns at once if the connection is already open.
    bool prepared = false;
    if (opening && !m_connection.IsOpen())
        opening->TakeInto(m_connection, m_filePath, m_password, &prepared);
    if (!prepared)
        OpenOrCreate();
    OpenDatabase();
}

void CCarDatabase::SetFilePath(const QString& path) {
    m_filePath = path;
}

void CCarDatabase::SetPassword(const QString& password) {
    m_password = password;
}

void CCarDatabase::OpenOrCreate() {
    // Only a missing file is created; an existing file is opened as it is.
    if (!QFileInfo::exists(m_filePath) && !CreateDatabaseFile(m_filePath)) {
        ShowPrompt(m_prompt, QStringLiteral("数据库创建失败！"));
        return;
    }
    if (!OpenDatabase()) {
        ShowPrompt(m_prompt, OpenFailureText());
        return;
    }
    // Each missing table is created separately and gets its own message on failure, so the tables
    // after a failed one are still tried.
    const QSet<QString> tables = SchemaNames(QStringLiteral("table"));
    for (const CMyTable& table : CarSchemaTables()) {
        if (!tables.contains(table.Name) && !CreateTable(table))
            ShowPrompt(m_prompt, CreateTableFailure(table.Name));
    }
    if (!AddMissingColumns())
        ShowPrompt(m_prompt, QStringLiteral("升级数据库失败！"));
    // Runs even when a table or column could not be made; its own failures are not reported.
    CreateIndexes();
}

bool CCarDatabase::AddMissingColumns() {
    // Stays true unless some AddColumn fails.
    bool added = true;
    for (const CMyTable& table : CarSchemaTables()) {
        QStringList missing;
        for (const CMyField& field : table.Fields)
            if (IsColumnAddedOnOpen(table.Name, field.Name))
                missing << field.Name;
        if (missing.isEmpty() || !TableExists(table.Name))
            continue;
        // The names are the schema's own; the engine has no pragma functions
        // to bind them to.
        auto rs = m_connection.Execute(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table.Name));
        for (; rs && rs->IsOpen() && !rs->IsEOF(); rs->MoveNext()) {
            QString name;
            if (rs->GetValueString(QStringLiteral("name"), name))
                missing.removeAll(name);
        }
        // A failed table_info read stops the whole upgrade with false, since the missing columns
        // cannot be known.
        if (!rs || !rs->IsOpen())
            return false;
        for (const CMyField& field : table.Fields)
            if (missing.contains(field.Name))
                added = AddColumn(table, field) && added;
    }
    return added;
}

// Files made before these indexes existed get them on their next opening.
// Without them numbering, the duplicate check and every month sum scan the
// whole table. A failure only costs speed, so it is not reported.
void CCarDatabase::CreateIndexes() {
    // The existing index names are read once. ExecuteQuietly's result is not checked, so a failed
    // index is simply missing until the next opening.
    const QSet<QString> existing = SchemaNames(QStringLiteral("index"));
    const auto create = [&](const QString& name, const QString& table, const QString& columns) {
        if (!existing.contains(name))
            m_connection.ExecuteQuietly(
                QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\" ON \"%2\" (%3)")
                    .arg(name, table, columns));
    };
    for (const CMyTable& table : CarSchemaTables()) {
        // Only the tables FindJournalTable knows, plus InputHistory, get indexes; InputHistory
        // gets only the RecID one.
        const bool journal = FindJournalTable(table.Name) != nullptr;
        if (!journal && table.Name != QLatin1String("InputHistory"))
            continue;
        // RecID first: new numbers are taken over all cars, the duplicate
        // check matches both columns.
        create(table.Name + QStringLiteral("_RecID"), table.Name, QStringLiteral("RecID, CarID"));
        if (!journal)
            continue;
        // A car's records by date, for lists and month bounds; with the
        // summed columns, so sums read the index alone.
        QString columns = QStringLiteral("CarID, DateTimee");
        // Only the summed columns the table has are appended. For example, a table with Amount and
        // Price but no Countt gets CarID, DateTimee, Amount, Price.
        for (const char* summed : {"Amount", "Price", "Countt"})
            if (FindSchemaField(table, QString::fromLatin1(summed)))
                columns += QStringLiteral(", ") + QString::fromLatin1(summed);
        create(table.Name + QStringLiteral("_CarDate"), table.Name, columns);
        // A car's highest odometer reading, asked for at every start and
        // by the reminders, is then the last entry of its range.
        create(table.Name + QStringLiteral("_CarMiles"), table.Name,
               QStringLiteral("CarID, Miles"));
    }
}

bool CCarDatabase::PrepareQuietly() {
    // Unlike OpenOrCreate, returns false at the first missing table and creates none; nothing is
    // prompted.
    const QSet<QString> tables = SchemaNames(QStringLiteral("table"));
    for (const CMyTable& table : CarSchemaTables())
        if (!tables.contains(table.Name))
            return false;
    if (!AddMissingColumns())
        return false;
    CreateIndexes();
    return true;
}

bool CCarDatabase::OpenDatabase() {
    // Calling it with the connection already open does not reopen the file.
    if (m_connection.IsOpen())
        return true;
    return m_connection.Open(m_filePath, m_password);
}

bool CCarDatabase::RekeyOpenFile(const QString& newKey) {
    if (!m_connection.IsOpen() || !m_connection.Rekey(newKey))
        return false;
    // Both keys change only after the engine accepted newKey, so a failed Rekey leaves this store
    // on the old key.
    m_password = newKey;
    m_newFilePassword = newKey;
    return true;
}

QString CCarDatabase::OpenFailureText() const {
    return DatabaseOpenFailureText(m_filePath, m_connection.OpenResult());
}

bool CCarDatabase::IsOpen() const {
    return m_connection.IsOpen();
}

void CCarDatabase::Close() {
    m_connection.Close();
}

CAdoTransaction CCarDatabase::BeginTransaction() {
    return CAdoTransaction(m_connection);
}

bool CCarDatabase::Write(const QString& sql, const QVariantList& values,
                         std::source_location where) {
    // On a closed connection the statement is not run and false is returned; has_value turns the
    // engine's optional result into success.
    return m_connection.IsOpen() && m_connection.Execute(sql, values, where).has_value();
}

std::optional<QString> CCarDatabase::AddCar(const QString& name) {
    auto rs = m_connection.Execute(
        QStringLiteral("SELECT CarID FROM CarList ORDER BY CarID DESC LIMIT 1"));
    if (!rs || !rs->IsOpen())
        return std::nullopt;
    QString lastId;
    rs->GetValueString(QStringLiteral("CarID"), lastId);
    rs->Close();
    // For example, a highest CarID whose number is 12 gives 13, which is formatted below as
    // CAR0013.
    const int number = static_cast<int>(ExtractNumber(lastId)) + 1;
    // Four digits keep text order equal to number order; a fifth would
    // break the numbering.
    if (number < 1 || number > 9999)
        return std::nullopt;
    const QString newId = QStringLiteral("CAR%1").arg(number, 4, 10, QLatin1Char('0'));
    // A new car starts with Used set to kNo, so it does not become current; the reserved columns
    // start empty.
    if (!Write(QStringLiteral("INSERT INTO CarList (CarID, Name, Used, Reserved1, Reserved2) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {newId, name, kNo, QString(), QString()}))
        return std::nullopt;
    return newId;
}

std::optional<std::vector<CARLIST>> CCarDatabase::GetCarList() {
    auto rs = m_connection.Execute(QStringLiteral("SELECT * FROM CarList ORDER BY CarID DESC"));
    if (!rs || !rs->IsOpen())
        return std::nullopt;
    std::vector<CARLIST> list;
    // A column that cannot be read keeps CARLIST's default value for that entry.
    for (; !rs->IsEOF(); rs->MoveNext()) {
        CARLIST entry;
        ReadText(*rs, "CarID", entry.CarID);
        ReadText(*rs, "Name", entry.Name);
        ReadText(*rs, "Used", entry.Used);
        list.push_back(entry);
    }
    return list;
}

void CCarDatabase::RenameCar(const QString& newName, const QString& carId) {
    Write(QStringLiteral("UPDATE CarList SET Name = ? WHERE CarID = ?"), {newName, carId});
}

void CCarDatabase::SetCurrentCar(const QString& carId) {
    // Both marks change or neither: a refused second write must not leave the
    // user without the car that was current.
    CAdoTransaction transaction = BeginTransaction();
    // The second write runs only if the first succeeded. The transaction rolls back unless Commit
    // is reached.
    if (Write(QStringLiteral("UPDATE CarList SET Used = ? WHERE Used = ?"), {kNo, kYes}) &&
        Write(QStringLiteral("UPDATE CarList SET Used = ? WHERE CarID = ?"), {kYes, carId}))
        transaction.Commit();
}

std::optional<QString> CCarDatabase::GetCurrentCarID() {
    auto rs =
        m_connection.Execute(QStringLiteral("SELECT CarID FROM CarList WHERE Used = ?"), {kYes});
    if (!rs || !rs->IsOpen())
        return std::nullopt;
    QString id;
    // With no row marked kYes, the id stays empty, which is told apart from std::nullopt for a
    // failed query.
    if (!rs->IsEOF())
        rs->GetValueString(QStringLiteral("CarID"), id);
    return id;
}

QString CCarDatabase::GetCurrentCarName() {
    QString name;
    auto rs =
        m_connection.Execute(QStringLiteral("SELECT Name FROM CarList WHERE Used = ?"), {kYes});
    // Unlike GetCurrentCarID, a failed query and having no current car both give an empty name.
    if (rs && rs->IsOpen() && !rs->IsEOF())
        rs->GetValueString(QStringLiteral("Name"), name);
    return TrimRight(name);
}

std::optional<CARPROPERTY> CCarDatabase::LoadCarProperty(const QString& carId) {
    auto rs =
        m_connection.Execute(QStringLiteral("SELECT * FROM CarProperty WHERE CarID = ?"), {carId});
    if (!rs || !rs->IsOpen())
        return std::nullopt;
    CARPROPERTY record;
    // A car without a profile row gets a default record, not std::nullopt.
    if (rs->IsEOF())
        return record;
    ReadText(*rs, "Manufacture", record.Manufacture);
    ReadText(*rs, "CarType", record.CarType);
    ReadText(*rs, "VIN", record.VIN);
    ReadText(*rs, "MotorID", record.MotorID);
    ReadText(*rs, "BodyColor", record.BodyColor);
    ReadText(*rs, "CarNo", record.CarNo);
    ReadText(*rs, "FuelType", record.FuelType);
    ReadText(*rs, "Emission", record.Emission);
    record.FuelVolume = ReadDouble(*rs, "FuelVolume");
    record.MeterRules = ReadDouble(*rs, "MeterRules");
    record.CurMiles = ReadDouble(*rs, "CurMiles");
    ReadText(*rs, "EnergyType", record.EnergyType);
    record.BatteryKWh = ReadDouble(*rs, "BatteryKWh");
    // The *Text fields are always the two-decimal form of the numbers just read.
    record.BatteryKWhText = FixedText(record.BatteryKWh);
    for (QString* spare :
         {&record.Reserved1, &record.Reserved2, &record.Reserved3, &record.Reserved4})
        *spare = TrimRight(*spare);
    record.FuelVolumeText = FixedText(record.FuelVolume);
    record.MeterRulesText = FixedText(record.MeterRules);
    record.CurMilesText = FixedText(record.CurMiles);
    // A stored value that is no BMP leaves the record without a picture.
    rs->LoadPictureBitmap(record.Picture);
    return record;
}

std::optional<PURCHASEINFO> CCarDatabase::LoadPurchaseInfo(const QString& carId) {
    auto rs =
        m_connection.Execute(QStringLiteral("SELECT * FROM PurchaseInfo WHERE CarID = ?"), {carId});
    if (!rs || !rs->IsOpen())
        return std::nullopt;
    PURCHASEINFO record;
    // As for the profile, a missing row gives a default record.
    if (rs->IsEOF())
        return record;
    ReadText(*rs, "BuyDate", record.BuyDateText);
    ReadText(*rs, "InsuCompany", record.InsuCompany);
    ReadText(*rs, "InsuNote", record.InsuNote);
    ReadText(*rs, "InsuTouchInfo", record.InsuTouchInfo);
    ReadText(*rs, "LoanBank", record.LoanBank);
    ReadText(*rs, "LoanTouchInfo", record.LoanTouchInfo);
    record.BuyMiles = ReadDouble(*rs, "BuyMiles");
    record.CarPrice = ReadDouble(*rs, "CarPrice");
    record.CarTax = ReadDouble(*rs, "CarTax");
    record.CarLicense = ReadDouble(*rs, "CarLicense");
    record.InsuAmount = ReadDouble(*rs, "InsuAmount");
    record.LoanInterest = ReadDouble(*rs, "LoanInterest");
    record.LoanYears = ReadDouble(*rs, "LoanYears");
    record.LoanAmount = ReadDouble(*rs, "LoanAmount");
    for (QString* spare :
         {&record.Reserved1, &record.Reserved2, &record.Reserved3, &record.Reserved4})
        *spare = TrimRight(*spare);
    // BuyDate is parsed from the trimmed text just read, so both fields describe the same stored
    // value.
    record.BuyDate = ParseDateText(record.BuyDateText);
    record.BuyMilesText = FixedText(record.BuyMiles);
    record.CarPriceText = FixedText(record.CarPrice);
    record.CarTaxText = FixedText(record.CarTax);
    record.CarLicenseText = FixedText(record.CarLicense);
    record.InsuAmountText = FixedText(record.InsuAmount);
    record.LoanAmountText = FixedText(record.LoanAmount);
    record.LoanYearsText = FixedText(record.LoanYears);
    record.LoanInterestText = FixedText(record.LoanInterest);
    return record;
}

void CCarDatabase::UpdateCurMiles(const QString& carId, double reading) {
    Write(QStringLiteral("UPDATE CarProperty SET CurMiles = ? WHERE CarID = ?"),
          {RoundTo(reading, 2), carId});
}

bool CCarDatabase::DeleteCar(const QString& carId) {
    // A current id that cannot be read counts as empty in this comparison.
    if (carId == TrimRight(GetCurrentCarID().value_or(QString()))) {
        ShowPrompt(m_prompt, QStringLiteral("不能删除当前正在使用的车辆！"));
        return false;
    }
    // All tables or none: a half-deleted car would leave orphan rows.
    CAdoTransaction transaction(m_connection);
    // Returning early destroys the uncommitted transaction, which rolls it back.
    if (!transaction.IsActive())
        return false;
    // Covers every schema table, CarList included, so the car's own entry goes as well.
    for (const CMyTable& table : CarSchemaTables())
        if (!DeleteCarRows(m_connection, table.Name, carId))
            return false;
    return transaction.Commit();
}

bool DeleteCarRows(CAdoConnection& connection, const QString& table, const QString& carId) {
    const CMyTable* definition = FindSchemaTable(table);
    // An unknown table or a closed connection gives false. The statement uses definition->Name,
    // the schema's spelling, rather than the caller's text.
    if (!definition || !connection.IsOpen())
        return false;
    return connection
        .Execute(QStringLiteral("DELETE FROM \"%1\" WHERE CarID = ?").arg(definition->Name),
                 {carId})
        .has_value();
}

bool AppendChangedField(int decimals, QString& lastValue, std::vector<FieldAssignment>& assignments,
                        const QString& newValue, const QString& table, const QString& column,
                        bool isText) {
    // Returns true only when the column is in the table's schema and newValue differs from
    // lastValue. Then lastValue takes the new text, and a number column is stored rounded to
    // decimals, with a refused number stored as 0. For example, last "10" and new "10" append
    // nothing.
    const CMyTable* definition = FindSchemaTable(table);
    if (!definition || !FindSchemaField(*definition, column))
        return false;
    if (newValue == lastValue)
        return false;
    lastValue = newValue;
    assignments.push_back({column, isText ? QVariant(newValue)
                                          : QVariant(RoundTo(StoredNumber(newValue), decimals))});
    return true;
}

PageSave CCarDatabase::SaveChangedFields(const QString& table, PAGEFIELDS& page,
                                         const QStringList& numbers, const QStringList& texts) {
    // The page's last values change only once the update is stored, so a
    // failed save is tried again in full next time.
    QHash<QString, QString> last = page.Last;
    std::vector<FieldAssignment> assignments;
    for (const QString& column : numbers)
        AppendChangedField(2, last[column], assignments, page.Values.value(column), table, column,
                           false);
    for (const QString& column : texts)
        AppendChangedField(2, last[column], assignments, page.Values.value(column), table, column,
                           true);
    // A save with no changed field counts as Updated without running any statement.
    if (assignments.empty())
        return PageSave::Updated;
    QStringList sets;
    QVariantList values;
    for (const FieldAssignment& assignment : assignments) {
        sets << QStringLiteral("\"%1\" = ?").arg(assignment.Column);
        values << assignment.Value;
    }
    // CarID is bound last to match the WHERE placeholder. For example, changed A and B give UPDATE
    // "T" SET "A" = ?, "B" = ? WHERE CarID = ? with values {a, b, carId}.
    values << page.CarID;
    if (!Write(QStringLiteral("UPDATE \"%1\" SET %2 WHERE CarID = ?")
                   .arg(table, sets.join(QStringLiteral(", "))),
               values))
        return PageSave::NotDone;
    page.Last = last;
    return PageSave::Updated;
}

PageSave CCarDatabase::SavePageRow(const QString& table, PAGEFIELDS& page,
                                   const QStringList& numbers, const QStringList& texts,
                                   const QStringList& otherColumns,
                                   const QVariantList& otherValues) {
    auto rs = m_connection.Execute(
        QStringLiteral("SELECT * FROM \"%1\" WHERE CarID = ?").arg(table), {page.CarID});
    if (!rs || !rs->IsOpen())
        return PageSave::NotDone;
    const bool exists = !rs->IsEOF();
    // The row check's result set is closed before the write below runs.
    rs->Close();
    if (exists)
        return SaveChangedFields(table, page, numbers, texts);

    // Columns and values are appended in the same order, so each placeholder of InsertStatement
    // lines up with its value. Texts are stored as typed and numbers rounded to two decimals.
    QStringList columns{QStringLiteral("CarID")};
    QVariantList values{page.CarID};
    for (const QString& column : texts) {
        columns << column;
        values << page.Values.value(column);
    }
    for (const QString& column : numbers) {
        columns << column;
        values << RoundTo(StoredNumber(page.Values.value(column)), 2);
    }
    columns << otherColumns << QStringLiteral("Reserved1") << QStringLiteral("Reserved2")
            << QStringLiteral("Reserved3") << QStringLiteral("Reserved4");
    values << otherValues << QString() << QString() << QString() << QString();
    if (!Write(InsertStatement(*FindSchemaTable(table), columns), values))
        return PageSave::NotDone;
    // After an insert, page.Last takes every field, so the next save updates only what changes
    // later.
    for (const QString& column : numbers + texts)
        page.Last[column] = page.Values.value(column);
    return PageSave::Inserted;
}

PageSave CCarDatabase::SaveCarProperty(PAGEFIELDS& page) {
    // The column lists are built once and shared by every call.
    static const QStringList numbers{QStringLiteral("FuelVolume"), QStringLiteral("MeterRules"),
                                     QStringLiteral("BatteryKWh")};
    static const QStringList texts{
        QStringLiteral("Manufacture"), QStringLiteral("MotorID"),  QStringLiteral("VIN"),
        QStringLiteral("CarNo"),       QStringLiteral("CarType"),  QStringLiteral("BodyColor"),
        QStringLiteral("Emission"),    QStringLiteral("FuelType"), QStringLiteral("EnergyType")};
    // The number 0 is no BMP, so a new profile shows no picture.
    return SavePageRow(QStringLiteral("CarProperty"), page, numbers, texts,
                       {QStringLiteral("CurMiles"), QStringLiteral("Picture")}, {0.0, 0});
}

PageSave CCarDatabase::SavePurchaseInfo(PAGEFIELDS& page) {
    // PurchaseInfo's new row needs no columns besides the page's fields and the reserved ones.
    static const QStringList numbers{QStringLiteral("BuyMiles"),   QStringLiteral("CarPrice"),
                                     QStringLiteral("CarTax"),     QStringLiteral("CarLicense"),
                                     QStringLiteral("LoanAmount"), QStringLiteral("LoanInterest"),
                                     QStringLiteral("LoanYears"),  QStringLiteral("InsuAmount")};
    static const QStringList texts{QStringLiteral("BuyDate"),  QStringLiteral("InsuCompany"),
                                   QStringLiteral("InsuNote"), QStringLiteral("InsuTouchInfo"),
                                   QStringLiteral("LoanBank"), QStringLiteral("LoanTouchInfo")};
    return SavePageRow(QStringLiteral("PurchaseInfo"), page, numbers, texts, {}, {});
}

bool CCarDatabase::SaveCarPicture(const QString& carId, const QString& bmpPath) {
    if (!m_connection.IsOpen())
        return false;
    QFile file(bmpPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 length = file.size();
    const QByteArray bytes = file.readAll();
    // A short read, with fewer bytes than the file's size, stores nothing.
    if (bytes.size() != length)
        return false;
    // Only an existing profile row takes a picture; none is created here.
    return Write(QStringLiteral("UPDATE CarProperty SET Picture = ? WHERE CarID = ?"),
                 {bytes, carId}) &&
           m_connection.Changes() > 0;
}
