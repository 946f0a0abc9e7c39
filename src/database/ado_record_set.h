#pragma once
// One result of a statement on the car database, walked forward row by row:
// column values read as text or numbers, and the car picture decoded from its
// stored BMP bytes. It lives inside one store operation.

#include "platform/prompt.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

struct sqlite3_stmt;

class CAdoRecordSet {
public:
    // A closed result.
    CAdoRecordSet() = default;
    CAdoRecordSet(CAdoRecordSet&& other) noexcept;
    CAdoRecordSet& operator=(CAdoRecordSet&& other) noexcept;
    CAdoRecordSet(const CAdoRecordSet&) = delete;
    CAdoRecordSet& operator=(const CAdoRecordSet&) = delete;
    virtual ~CAdoRecordSet();

    bool IsOpen() const;
    // True when there is no current row (also for a closed result).
    bool IsEOF() const;
    bool MoveFirst();
    bool MoveNext();
    // The number of rows; the current row stays where it was. -1 on error.
    int GetRecordCount();
    void Close();

    // The position of a column of the result by its exact name; -1 if none.
    // Lists resolve their columns once and then read by position.
    int ColumnIndex(const QString& name) const;

    // The value of the current row as text (see VariantToText). False, and
    // the out text unchanged, at the end or for an unknown column; on a
    // closed result the user is also told the database may be disconnected.
    bool GetValueString(const QString& column, QString& value);
    bool GetValueString(int column, QString& value);
    // Numbers: null gives 0; a real is rounded for the integer form; a text
    // is read by its leading number. On error the out value is 0 and the
    // result false.
    bool GetValueLong(const QString& column, int& value);
    bool GetValueLong(int column, int& value);
    bool GetValueDouble(const QString& column, double& value);
    bool GetValueDouble(int column, double& value);

    // Decodes the Picture column of the current row, which holds a complete
    // BMP file, into image. False, with image unchanged, when it holds no
    // valid BMP.
    bool LoadPictureBitmap(QImage& image);

private:
    friend class CAdoConnection;
    CAdoRecordSet(sqlite3_stmt* statement, PromptFunction prompt, bool atRow);

    // The value as text by the engine's value type: null empty, integers
    // "%d" of their low 32 bits, reals "%.8f", texts themselves, blobs
    // "[BLOB]".
    QString VariantToText(int column) const;
    bool HasColumn(int column) const;
    bool Step();
    void Release();

    sqlite3_stmt* m_statement = nullptr;
    PromptFunction m_prompt;
    bool m_atRow = false;
    int m_position = 0; // rows moved past since the first
    mutable std::vector<QString> m_columnNames;
};
