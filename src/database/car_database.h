#pragma once
// The car database object: the one connection to config/CAR.mdb and every
// store operation on cars, journals and remembered input. Table and column
// names are checked against the fixed schema; every value is bound. A read
// that can fail answers with std::optional, so "could not be read" is told
// apart from an empty answer. The helpers its source files share are in
// car_database_internal.h.

#include "car_records.h"
#include "database_opening.h"
#include "journal_records.h"
#include "loaded_journal.h"
#include "month_totals.h"
#include "my_database.h"
#include "platform/prompt.h"
#include "reminder_records.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <source_location>
#include <vector>

// What saving a settings page's fields into the car's row did.
enum class PageSave { NotDone = 0, Updated = 1, Inserted = 2 };

// What adding a record (journal record, remembered input, reminder) did:
// AlreadyExists when a record with its identifier or content was there.
enum class InsertResult { NotDone = 0, AlreadyExists = 1, Inserted = 2 };

class CCarDatabase : public CMyDatabase {
public:
    // prompt receives the store's messages; password is the database password
    // setting (used to key new files and to open the file).
    explicit CCarDatabase(PromptFunction prompt, const QString& password);
    ~CCarDatabase() override;

    // Start-up: create config/ in the data home, open or create CAR.mdb with
    // all tables, reporting failures through the prompt. An opening
    // started earlier for the same file and key is taken over.
    void InitCarDatabase(CDatabaseOpening* opening = nullptr);
    // On an open file: true when every table is there, and then the columns
    // and indexes the file lacks are added; no table is created and nothing
    // is reported.
    // For the opening on a worker, which has no one to ask.
    bool PrepareQuietly();
    // Gives the open connection to `connection`; this store is closed then.
    void HandOver(CAdoConnection& connection) { connection.Adopt(m_connection); }

    void SetFilePath(const QString& path);
    void SetPassword(const QString& password);
    // The key the file is opened with.
    const QString& Password() const { return m_password; }
    // Re-encrypts the open file under newKey in one transaction (a kill
    // leaves it under the old key or the new one) and keeps newKey as the
    // key of this store; false, with nothing changed, when the engine fails.
    bool RekeyOpenFile(const QString& newKey);
    // Opens the file set with SetFilePath, creating it and the tables it
    // lacks, reporting failures through the prompt (a store on a file of
    // its own, e.g. a backup point, is made this way).
    void OpenOrCreate();
    // Gives an older file the columns added to its tables since; false when
    // one could not be added.
    bool AddMissingColumns();
    bool OpenDatabase();
    // After OpenDatabase failed: "数据库打开失败！" with the file and why.
    QString OpenFailureText() const;
    bool IsOpen() const;
    // Closes the connection (before the file is copied or replaced).
    void Close();
    // Connection for CHeldFailures: what a user's action asks of the store
    // is told once.
    CAdoConnection& Connection() { return m_connection; }
    // How long each statement waits for a lock held by another program.
    void SetBusyTimeout(int milliseconds) { m_connection.SetBusyTimeout(milliseconds); }
    // Groups the writes made while it lives into one all-or-nothing write
    // (rolled back unless committed), e.g. to fill many records at once.
    CAdoTransaction BeginTransaction();

    // Cars
    // The new car's identifier; nothing when it could not be added.
    std::optional<QString> AddCar(const QString& name);
    // Newest car first; nothing when the list could not be read.
    std::optional<std::vector<CARLIST>> GetCarList();
    void RenameCar(const QString& newName, const QString& carId);
    void SetCurrentCar(const QString& carId);
    // Nothing when the car list could not be read; an empty identifier
    // means no car is current.
    std::optional<QString> GetCurrentCarID();
    QString GetCurrentCarName();
    // The car's profile and purchase record, empty ones when the car has
    // none; nothing when they could not be read.
    std::optional<CARPROPERTY> LoadCarProperty(const QString& carId);
    std::optional<PURCHASEINFO> LoadPurchaseInfo(const QString& carId);
    void UpdateCurMiles(const QString& carId, double reading);
    // Removes the car's rows from all tables in one transaction.
    bool DeleteCar(const QString& carId);
    // Updated stores the changed fields only.
    PageSave SaveCarProperty(PAGEFIELDS& page);
    PageSave SavePurchaseInfo(PAGEFIELDS& page);
    // Stores the complete file as the car's picture; false when nothing was stored.
    bool SaveCarPicture(const QString& carId, const QString& bmpPath);

    // Journals
    // AlreadyExists after the message.
    InsertResult InsertJournalRecord(const QString& table, const JOURNALREC& record);
    // False when nothing could be stored (closed connection, failed statement,
    // a column that is not editable).
    bool UpdateJournalField(const QString& table, const QString& carId, const QString& recId,
                            const QString& column, const QString& cellText);
    // Nothing when the records could not be read. A stored number that is
    // not finite reads as 0.
    std::optional<std::vector<JOURNALREC>> ListJournal(const QString& table, const QString& carId);
    // The same records, in the same order, kept compactly for a page.
    std::optional<CLoadedJournal> LoadJournal(const QString& table, const QString& carId);
    bool DeleteRecord(const QString& table, const QString& carId, const QString& recId);
    // The next record identifier of the table over all cars; empty when it
    // could not be read (a record is never numbered by a guess).
    QString GetNewRecID(const QString& table);
    // The sums of a number column, or of an expression of two ("+", "-",
    // "*", "/" row by row), of the car's records in each of the months, in
    // the order asked. The sums of a journal's months are remembered until
    // a write could change them.
    std::vector<double> SumColumnInMonths(const QString& table, const QString& column,
                                          const QString& carId,
                                          const std::vector<YearMonth>& months);
    std::vector<double> SumExpressionInMonths(const QString& table, const QString& columnA,
                                              const QString& columnB, const QString& op,
                                              const QString& carId,
                                              const std::vector<YearMonth>& months);
    // The car's totals over all its records (0 where they could not be read).
    JOURNALTOTALS ComputeJournalTotals(const QString& carId);

    // Whole rows, for carrying a car's data out to files and back in. The
    // values are those of the table's columns in schema order, the picture
    // left out (TransferFields). An empty car identifier lists every car's
    // rows, ordered by car, then date and record. Nothing when they could
    // not be read.
    std::optional<std::vector<QVariantList>> ListTableRows(const QString& table,
                                                           const QString& carId);
    // Inserts one row of such values; false when the engine refused it or a
    // number is not finite.
    bool InsertTableRow(const QString& table, const QVariantList& values);

    // Remembered input
    InsertResult InsertInputHistory(const INPUTHISTORYREC& entry);
    // The car's remembered texts of one class; none when they could not be read.
    QStringList GetInputHistory(const QString& carId, int classId);
    std::vector<INPUTHISTORYREC> ListInputHistory(const QString& carId);
    bool UpdateInputHistoryContent(const QString& carId, const QString& recId,
                                   const QString& newText);

    // Service reminders (table Reminder); RecIDs come from GetNewRecID and
    // reminders are deleted with DeleteRecord, as journal records are.
    // AlreadyExists after the message.
    InsertResult InsertReminder(const REMINDERREC& reminder);
    // The car's reminders in the order they were entered; nothing when they
    // could not be read.
    std::optional<std::vector<REMINDERREC>> ListReminders(const QString& carId);
    // Stores one column of a reminder from its cell text (numbers read out
    // of it); false when nothing was stored.
    bool UpdateReminderField(const QString& carId, const QString& recId, const QString& column,
                             const QString& cellText);
    // Stores the due, repeat and done fields of a reminder after completion.
    bool SaveReminderSchedule(const REMINDERREC& reminder);
    // The car's odometer: the larger of the profile's current reading and
    // the highest reading in any of its journals.
    double CarOdometer(const QString& carId);

private:
    // Runs a write; false when the engine rejected it (after the warning).
    bool Write(const QString& sql, const QVariantList& values,
               std::source_location where = std::source_location::current());
    PageSave SaveChangedFields(const QString& table, PAGEFIELDS& page, const QStringList& numbers,
                               const QStringList& texts);
    // Saves a settings page's fields into the car's row of table: the changed
    // fields of an existing row, else a new row that also takes otherColumns
    // and empty reserved columns.
    PageSave SavePageRow(const QString& table, PAGEFIELDS& page, const QStringList& numbers,
                         const QStringList& texts, const QStringList& otherColumns,
                         const QVariantList& otherValues);
    void CreateIndexes();
    // Reads the car's records of a journal in the engine's order: expect
    // hears how many there are, then take gets each record; false when they
    // could not be read.
    bool ScanJournal(const QString& table, const QString& carId,
                     const std::function<void(int count)>& expect,
                     const std::function<void(JOURNALREC& record)>& take);
    // The live month sums, each month's range of the car's dates read anew.
    std::vector<double> ReadColumnInMonths(const CMyTable& table, const CMyField& column,
                                           const QString& carId,
                                           const std::vector<YearMonth>& months, bool& read);
    std::vector<double> ReadExpressionInMonths(const CMyTable& table, const CMyField& columnA,
                                               const CMyField& columnB, const QString& op,
                                               const QString& carId,
                                               const std::vector<YearMonth>& months, bool& read);

    QString m_filePath = QStringLiteral("Car.mdb");
    QString m_password;
    CMonthTotals m_monthTotals{m_connection};
};
