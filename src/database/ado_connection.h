#pragma once
// The one connection to the encrypted car database file: opens it with its
// key, runs statements with bound values and hands out their results. Engine
// errors never escape; a rejected statement is reported through the prompt.

#include "ado_record_set.h"
#include "platform/prompt.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <source_location>

struct sqlite3;

// A statement the engine rejected while failures were held back.
struct StoreFailure {
    QString error; // the engine's text
    QString file;  // where the call was made
    int line = 0;
    int code = 0; // the engine's extended result code
};

class CAdoConnection {
public:
    enum class OpenMode { Existing, CreateNew, ReadOnly };

    explicit CAdoConnection(PromptFunction prompt = {});
    CAdoConnection(const CAdoConnection&) = delete;
    CAdoConnection& operator=(const CAdoConnection&) = delete;
    virtual ~CAdoConnection();

    // Opens the file with the key (an empty key opens an unencrypted file).
    // Existing never creates a file; CreateNew creates and keys a new one and
    // fails when the path is taken; ReadOnly never writes (for checking a
    // file before it is trusted). True only when the file could be read with
    // the key; a file left closed is never written.
    bool Open(const QString& path, const QString& key, OpenMode mode = OpenMode::Existing);
    void Close();
    bool IsOpen() const;
    // Takes over the file another connection opened (on any thread, which
    // no longer uses it), with this connection's busy time-out.
    void Adopt(CAdoConnection& opened);

    // How long a statement waits for a lock another connection or program
    // holds on the file before it fails as busy.
    static constexpr int kDefaultBusyTimeoutMs = 3000;
    void SetBusyTimeout(int milliseconds);

    // Runs one statement with its values bound in order. Returns the rows of
    // a query (open, positioned on the first row), a closed result for any
    // other statement, or nothing after the "Execute" warning when the
    // engine rejects it. where names the failing call in the warning.
    std::optional<CAdoRecordSet>
    Execute(const QString& sql, const QVariantList& values = {},
            std::source_location where = std::source_location::current());
    // As Execute, for statements whose failure the caller reports itself.
    bool ExecuteQuietly(const QString& sql, const QVariantList& values = {});
    // As Execute, nothing when the engine rejects it, without the warning.
    std::optional<CAdoRecordSet> QueryQuietly(const QString& sql, const QVariantList& values = {});
    // Rows changed by the last insert, update or delete.
    int Changes() const;
    QString LastError() const;

    // The engine's catalogue of tables: columns TABLE_NAME and TABLE_TYPE
    // ("TABLE" for user tables, "SYSTEM TABLE" or "VIEW" otherwise).
    std::optional<CAdoRecordSet> OpenSchemaTables();

    // Re-encrypts the open file with a new, non-empty key.
    bool Rekey(const QString& newKey);

    // The engine's extended result code of the last failed call.
    int LastErrorCode() const;
    // The engine's result code of the last Open that failed (SQLITE_NOTADB
    // for a wrong key or no database, SQLITE_CORRUPT, SQLITE_CANTOPEN …);
    // SQLITE_OK after one that succeeded.
    int OpenResult() const { return m_openResult; }
    // After a failed write with the engine's code: when the disk is full or
    // the file is read-only, says so in Chinese; nothing otherwise.
    void ReportRefusedWrite(int engineCode);

private:
    friend class CHeldFailures;
    // The "Execute" warning of a rejected statement.
    void ShowExecuteWarning(const StoreFailure& failure);

    sqlite3_stmt* Prepare(const QString& sql, const QVariantList& values);
    // Execute without the warning; a rejected statement leaves the engine's
    // error text and code in error and code (when given).
    std::optional<CAdoRecordSet> Run(const QString& sql, const QVariantList& values, QString* error,
                                     int* code);

    sqlite3* m_db = nullptr;
    PromptFunction m_prompt;
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
    // While a CHeldFailures lives, rejected statements are kept, not shown.
    int m_holdDepth = 0;
    std::optional<StoreFailure> m_heldFailure;
    int m_openResult = 0;
};

// Holds back the warnings of the statements the engine rejects during one
// action of the user's, so that the action can say once, in Chinese, what
// was not done and why, and show the engine's own warning once after it.
// Nested holds share the outermost one's failure.
class CHeldFailures {
public:
    explicit CHeldFailures(CAdoConnection& connection);
    CHeldFailures(const CHeldFailures&) = delete;
    CHeldFailures& operator=(const CHeldFailures&) = delete;
    ~CHeldFailures();

    // The first statement rejected since the outermost hold began.
    const std::optional<StoreFailure>& First() const { return m_connection.m_heldFailure; }
    // Shows the first failure's "Execute" warning, at most once (a write
    // refused at its commit ran no statement of its own and has none).
    void ShowWarning();

private:
    CAdoConnection& m_connection;
    bool m_warned = false;
};

// Why a statement was rejected, in Chinese, from the engine's extended
// result code: the file busy with another program, a full disk, a
// read-only file, a read or write error, or any other refusal.
QString StoreFailureReason(int engineCode);

// A write that is stored completely or not at all: rolled back unless
// Commit succeeds. Transactions nest (savepoints).
// The Chinese reason for a write the engine refused (its primary result
// code): a full disk or a read-only file; empty for any other failure.
QString RefusedWriteReason(int engineCode);

class CAdoTransaction {
public:
    explicit CAdoTransaction(CAdoConnection& connection);
    CAdoTransaction(const CAdoTransaction&) = delete;
    CAdoTransaction& operator=(const CAdoTransaction&) = delete;
    ~CAdoTransaction();

    bool IsActive() const { return m_active; }
    bool Commit();

private:
    CAdoConnection& m_connection;
    bool m_active = false;
};
