#pragma once
// Reads CSV records (RFC 4180) from a file as it streams in, so a file of
// any size is read in small steps. The text encoding is found from the
// first bytes: a byte-order mark (UTF-8, UTF-16), UTF-16 by its zero bytes,
// else UTF-8 when the bytes are valid UTF-8, else GB18030. The separator is
// found from the first line: a comma, or a semicolon or a tab as European
// spreadsheets write them. Bytes that are no text stop the read at once.

#include <QIODevice>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

enum class CsvEncoding { Utf8, Utf16LE, Utf16BE, Gb18030 };
QString CsvEncodingName(CsvEncoding encoding);

// The encoding of a file that starts with these bytes, and how many of
// them are a byte-order mark.
CsvEncoding DetectCsvEncoding(const QByteArray& head, int* bomLength = nullptr);

// The separator most used outside quotes in the first line that has one;
// a comma when none is.
QChar DetectCsvSeparator(const QString& text);
// Its name as the wizard shows it ("逗号").
QString CsvSeparatorName(QChar separator);

// True when the first bytes of a file hold control bytes no text has.
bool LooksBinary(const QByteArray& head, CsvEncoding encoding);

struct CsvRecord {
    QStringList fields;
    int line = 0; // the file line the record starts on, from 1
};

class CsvReader {
public:
    // device is open for reading and outlives the reader.
    explicit CsvReader(QIODevice& device);

    // The next record; false at the end of the file or on an error (then
    // Error() says which). Lines holding nothing are passed over.
    bool Next(CsvRecord& record);
    CsvEncoding Encoding() const { return m_encoding; }
    QChar Separator() const { return m_separator; }
    // Empty unless reading stopped on a fault: text that is not in the
    // detected encoding, a quoted field that never ends, an unreadable file.
    const QString& Error() const { return m_error; }
    qint64 BytesRead() const { return m_bytesRead; }

private:
    // Decodes the next piece of the file into the buffer; false at the end.
    bool Fill();
    // The next character, or false at the end of the file.
    bool NextChar(QChar& c);
    bool PeekChar(QChar& c);
    // A surrogate without its partner in newly decoded text: no encoding
    // holds that (more: the next piece may bring a partner for the last).
    bool HasLoneSurrogate(const QString& text, bool more);

    QIODevice& m_device;
    CsvEncoding m_encoding = CsvEncoding::Utf8;
    QStringDecoder m_decoder;
    QString m_buffer;
    qsizetype m_pos = 0;
    bool m_started = false;
    bool m_ended = false;
    bool m_pendingHigh = false; // the text so far ends in half a surrogate pair
    int m_line = 1;
    qint64 m_bytesRead = 0;
    QChar m_separator = QLatin1Char(',');
    bool m_separatorFound = false; // from the first piece of text
    QString m_error;
};
