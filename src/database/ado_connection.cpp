#include "ado_connection.h"

#include "engine_library.h"
#include "file_key.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

const QString kAccessCaption = QStringLiteral("Torvo");

bool BindValue(sqlite3_stmt* statement, int index, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return Engine().bind_null(statement, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Engine().bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return Engine().bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return Engine().bind_blob64(statement, index, bytes.constData(),
                                    static_cast<sqlite3_uint64>(bytes.size()),
                                    SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return Engine().bind_text64(statement, index, text.constData(),
                                    static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                                    SQLITE_UTF8) == SQLITE_OK;
    }
    }
}

// Opens the file with `key` (the password, or a raw key) and proves the key
// by reading the schema: the engine checks a key only when it reads a page,
// so a wrong key or a file that is no database fails here, before anything
// is written. The handle, or null with the engine's result code in `code`.
sqlite3* OpenKeyed(const QByteArray& file, int flags, const QByteArray& key, int busyTimeoutMs,
                   int& code) {
    sqlite3* db = nullptr;
    code = Engine().open_v2(file.constData(), &db, flags, nullptr);
    if (code == SQLITE_OK && !key.isEmpty())
        code = Engine().key(db, key.constData(), static_cast<int>(key.size()));
    // A lock held a moment by another program (a backup copy, a shell) is
    // waited for rather than turned into a failed read or write.
    if (code == SQLITE_OK) {
        Engine().busy_timeout(db, busyTimeoutMs);
        code = Engine().exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK)
        return db;
    Engine().close_v2(db);
    return nullptr;
}

} // namespace

CAdoConnection::CAdoConnection(PromptFunction prompt) : m_prompt(std::move(prompt)) {}

CAdoConnection::~CAdoConnection() {
    Close();
}

bool CAdoConnection::Open(const QString& path, const QString& key, OpenMode mode) {
    Close();
    m_openResult = SQLITE_CANTOPEN;
    if (path.isEmpty() || !LoadEngine())
        return false;
    const bool create = mode == OpenMode::CreateNew;
    if (create && QFileInfo::exists(path))
        return false;
    // One thread uses a connection, so the engine's per-call locking is
    // only overhead on every column read.
    const int access = mode == OpenMode::ReadOnly
                           ? SQLITE_OPEN_READONLY
                           : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int flags = access | SQLITE_OPEN_NOMUTEX;
    const QByteArray file = path.toUtf8();
    sqlite3* db = nullptr;
    // An existing file's key is derived here from its salt. Should that not
    // open it (a file keyed with other settings), or should there be no raw
    // key to try, the engine derives the key from the password as it always
    // does: `code` starts as if a raw key had not fitted.
    int code = SQLITE_NOTADB;
    // A raw key (the data key of a password-protected file) needs no
    // derivation at all.
    const bool rawKeyGiven = key.startsWith(QLatin1String("x'"));
    if (!create && !key.isEmpty() && !rawKeyGiven) {
        QByteArray rawKey = RawFileKey(path, key);
        if (!rawKey.isEmpty())
            db = OpenKeyed(file, flags, rawKey, m_busyTimeoutMs, code);
        explicit_bzero(rawKey.data(), static_cast<size_t>(rawKey.size()));
    }
    if (!db && code == SQLITE_NOTADB)
        db = OpenKeyed(file, flags, key.toUtf8(), m_busyTimeoutMs, code);
    bool ok = db != nullptr;
    // Writing the header makes the new file exist, keyed, on disk at once.
    if (ok && create)
        ok = Engine().exec(db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Room for the indexes of every journal of a long-kept car, so sums and
    // numbering stay cached between operations; a whole 100,000-record
    // journal would double the program's memory for a faster second read.
    if (ok)
        Engine().exec(db, "PRAGMA cache_size = -4096", nullptr, nullptr, nullptr);
    m_openResult = ok ? SQLITE_OK : (code != SQLITE_OK ? code : SQLITE_ERROR);
    if (!ok) {
        if (db)
            Engine().close_v2(db);
        if (create)
            QFile::remove(path);
        return false;
    }
    m_db = db;
    return true;
}

void CAdoConnection::Close() {
    if (m_db)
        Engine().close_v2(m_db);
    m_db = nullptr;
}

void CAdoConnection::Adopt(CAdoConnection& opened) {
    if (&opened == this)
        return;
    Close();
    m_db = std::exchange(opened.m_db, nullptr);
    if (m_db)
        Engine().busy_timeout(m_db, m_busyTimeoutMs);
}

bool CAdoConnection::IsOpen() const {
    return m_db != nullptr;
}

void CAdoConnection::SetBusyTimeout(int milliseconds) {
    m_busyTimeoutMs = std::max(milliseconds, 0);
    if (m_db)
        Engine().busy_timeout(m_db, m_busyTimeoutMs);
}

sqlite3_stmt* CAdoConnection::Prepare(const QString& sql, const QVariantList& values) {
    if (!m_db)
        return nullptr;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (Engine().prepare_v2(m_db, text.constData(), static_cast<int>(text.size()), &statement,
                            nullptr) != SQLITE_OK ||
        !statement)
        return nullptr;
    if (Engine().bind_parameter_count(statement) != values.size()) {
        Engine().finalize(statement);
        return nullptr;
    }
    for (int i = 0; i < values.size(); ++i) {
        if (!BindValue(statement, i + 1, values[i])) {
            Engine().finalize(statement);
            return nullptr;
        }
    }
    return statement;
}

std::optional<CAdoRecordSet> CAdoConnection::Run(const QString& sql, const QVariantList& values,
                                                 QString* error, int* code) {
    if (!m_db)
        return std::nullopt;
    sqlite3_stmt* statement = Prepare(sql, values);
    int rc = statement ? Engine().step(statement) : SQLITE_ERROR;
    if (rc == SQLITE_ROW || (rc == SQLITE_DONE && Engine().column_count(statement) > 0))
        return CAdoRecordSet(statement, m_prompt, rc == SQLITE_ROW);
    if (rc == SQLITE_DONE) {
        Engine().finalize(statement);
        return CAdoRecordSet(nullptr, m_prompt, false);
    }
    // The statement's own error text is only complete before it is finalized.
    if (error)
        *error = QString::fromUtf8(Engine().errmsg(m_db));
    if (code)
        *code = Engine().extended_errcode(m_db);
    Engine().finalize(statement);
    return std::nullopt;
}

std::optional<CAdoRecordSet> CAdoConnection::QueryQuietly(const QString& sql,
                                                          const QVariantList& values) {
    return Run(sql, values, nullptr, nullptr);
}

std::optional<CAdoRecordSet> CAdoConnection::Execute(const QString& sql, const QVariantList& values,
                                                     std::source_location where) {
    if (!m_db)
        return std::nullopt;
    QString error;
    int code = SQLITE_OK;
    if (auto result = Run(sql, values, &error, &code))
        return result;
    const StoreFailure failure{error, QFileInfo(QString::fromUtf8(where.file_name())).fileName(),
                               static_cast<int>(where.line()), code};
    if (m_holdDepth > 0) {
        if (!m_heldFailure)
            m_heldFailure = failure;
        return std::nullopt;
    }
    ShowExecuteWarning(failure);
    ReportRefusedWrite(code);
    return std::nullopt;
}

void CAdoConnection::ShowExecuteWarning(const StoreFailure& failure) {
    ShowPrompt(m_prompt,
               QStringLiteral("Warning: Execute 方法发生异常. 错误信息: %1; 文件: %2; 行: %3\n")
                   .arg(failure.error, failure.file)
                   .arg(failure.line),
               kAccessCaption, PromptIcon::Warning);
}

CHeldFailures::CHeldFailures(CAdoConnection& connection) : m_connection(connection) {
    if (m_connection.m_holdDepth++ == 0)
        m_connection.m_heldFailure.reset();
}

CHeldFailures::~CHeldFailures() {
    if (--m_connection.m_holdDepth == 0)
        m_connection.m_heldFailure.reset();
}

void CHeldFailures::ShowWarning() {
    if (m_warned || !First() || First()->file.isEmpty())
        return;
    m_warned = true;
    m_connection.ShowExecuteWarning(*First());
}

QString StoreFailureReason(int engineCode) {
    switch (engineCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("数据文件正被其他程序使用");
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间已满");
    case SQLITE_READONLY:
        return QStringLiteral("数据文件是只读的");
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return QStringLiteral("读写数据文件时出错");
    default:
        return QStringLiteral("数据库拒绝了这项操作");
    }
}

QString RefusedWriteReason(int engineCode) {
    switch (engineCode & 0xFF) {
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间已满，数据没有保存！请清理磁盘后再试。");
    case SQLITE_READONLY:
        return QStringLiteral("数据文件是只读的，数据没有保存！请检查数据文件的写入权限。");
    default:
        return QString();
    }
}

int CAdoConnection::LastErrorCode() const {
    return m_db ? Engine().extended_errcode(m_db) : SQLITE_OK;
}

void CAdoConnection::ReportRefusedWrite(int engineCode) {
    if (m_holdDepth > 0) {
        if (!m_heldFailure)
            m_heldFailure = StoreFailure{LastError(), QString(), 0, engineCode};
        return;
    }
    const QString reason = RefusedWriteReason(engineCode);
    if (!reason.isEmpty())
        ShowPrompt(m_prompt, reason, kAppCaption, PromptIcon::Error);
}

bool CAdoConnection::ExecuteQuietly(const QString& sql, const QVariantList& values) {
    sqlite3_stmt* statement = Prepare(sql, values);
    if (!statement)
        return false;
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = Engine().step(statement);
    Engine().finalize(statement);
    return rc == SQLITE_DONE;
}

int CAdoConnection::Changes() const {
    return m_db ? Engine().changes(m_db) : 0;
}

QString CAdoConnection::LastError() const {
    return m_db ? QString::fromUtf8(Engine().errmsg(m_db)) : QString();
}

std::optional<CAdoRecordSet> CAdoConnection::OpenSchemaTables() {
    sqlite3_stmt* statement =
        Prepare(QStringLiteral("SELECT name AS TABLE_NAME, "
                               "CASE WHEN type = 'view' THEN 'VIEW' "
                               "WHEN name LIKE 'sqlite\\_%' ESCAPE '\\' THEN 'SYSTEM TABLE' "
                               "ELSE 'TABLE' END AS TABLE_TYPE "
                               "FROM sqlite_master WHERE type IN ('table', 'view')"),
                {});
    if (!statement)
        return std::nullopt;
    const int rc = Engine().step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Engine().finalize(statement);
        return std::nullopt;
    }
    return CAdoRecordSet(statement, m_prompt, rc == SQLITE_ROW);
}

bool CAdoConnection::Rekey(const QString& newKey) {
    if (!m_db || newKey.isEmpty())
        return false;
    const QByteArray bytes = newKey.toUtf8();
    return Engine().rekey(m_db, bytes.constData(), static_cast<int>(bytes.size())) == SQLITE_OK;
}

CAdoTransaction::CAdoTransaction(CAdoConnection& connection) : m_connection(connection) {
    m_active = m_connection.ExecuteQuietly(QStringLiteral("SAVEPOINT torvo_write"));
}

CAdoTransaction::~CAdoTransaction() {
    if (!m_active)
        return;
    m_connection.ExecuteQuietly(QStringLiteral("ROLLBACK TO torvo_write"));
    m_connection.ExecuteQuietly(QStringLiteral("RELEASE torvo_write"));
}

bool CAdoTransaction::Commit() {
    if (!m_active)
        return false;
    if (!m_connection.ExecuteQuietly(QStringLiteral("RELEASE torvo_write"))) {
        m_connection.ReportRefusedWrite(m_connection.LastErrorCode());
        return false;
    }
    m_active = false;
    return true;
}
