/*
 * Reads CSV records from a device one at a time. Next takes characters through NextChar and
 * PeekChar, which refill m_buffer from Fill in 64 KiB chunks. The first Fill detects the encoding
 * and byte-order mark, builds the decoder, refuses binary-looking bytes and picks the separator
 * from the first decoded text. Every chunk is checked for decoding errors and unpaired surrogates;
 * a high surrogate at a chunk's end waits in m_pendingHigh for the next chunk. An error is kept in
 * m_error, and Next reads on only while it is empty.
 */
#include "csv_reader.h"

#include <algorithm>

namespace {

constexpr qint64 kChunk = 64 * 1024;

// A character cut off at the end of the sample is no fault: the decoder
// keeps it pending.
bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// The mark is taken off before decoding; a second one is text and stays.
QStringDecoder DecoderFor(CsvEncoding encoding) {
    const auto flags = QStringConverter::Flag::ConvertInitialBom;
    switch (encoding) {
    case CsvEncoding::Utf16LE:
        return QStringDecoder(QStringConverter::Utf16LE, flags);
    case CsvEncoding::Utf16BE:
        return QStringDecoder(QStringConverter::Utf16BE, flags);
    case CsvEncoding::Gb18030:
        // A decoder looked up by name can be invalid, which Fill checks and reports.
        return QStringDecoder("GB18030", flags);
    case CsvEncoding::Utf8:
        break;
    }
    return QStringDecoder(QStringConverter::Utf8, flags);
}

} // namespace

// Counts each candidate outside double quotes on the first line that holds any of them, so leading
// blank lines do not decide. Ties go to the earlier candidate, since max_element returns the first
// maximum, and a text with none gives a comma. Example: "a;b,c;d" has two semicolons to one comma,
// so the result is ";".
QChar DetectCsvSeparator(const QString& text) {
    const QChar candidates[] = {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')};
    int counts[3] = {0, 0, 0};
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (counts[0] + counts[1] + counts[2] > 0)
                break;
        } else
            for (int i = 0; i < 3; ++i)
                counts[i] += c == candidates[i] ? 1 : 0;
    }
    const int best = static_cast<int>(std::max_element(counts, counts + 3) - counts);
    return counts[best] > 0 ? candidates[best] : candidates[0];
}

QString CsvSeparatorName(QChar separator) {
    if (separator == QLatin1Char(';'))
        return QStringLiteral("分号");
    if (separator == QLatin1Char('\t'))
        return QStringLiteral("制表符");
    return QStringLiteral("逗号");
}

bool LooksBinary(const QByteArray& head, CsvEncoding encoding) {
    // UTF-16 text has zero bytes by nature; its control characters are
    // judged after decoding as well, but a UTF-16 mark is rare on junk.
    if (encoding == CsvEncoding::Utf16LE || encoding == CsvEncoding::Utf16BE)
        return false;
    // Besides any zero byte, binary means more than 8 control characters and more than one per
    // hundred bytes: 9 in a 64 KiB head is text, while 9 in 500 bytes is binary.
    qsizetype controls = 0;
    for (const char byte : head) {
        const auto b = static_cast<unsigned char>(byte);
        if (b == 0)
            return true;
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f') || b == 0x7F)
            ++controls;
    }
    // Text now and then carries a stray control character; junk every few bytes.
    return controls > 8 && controls * 100 > head.size();
}

// A low surrogate with no high one before it, or a high one followed by anything else, is a fault.
// A high surrogate that ends the text is remembered in m_pendingHigh, and the next call requires a
// low one first. A pending high is a fault only when more is false.
bool CsvReader::HasLoneSurrogate(const QString& text, bool more) {
    qsizetype i = 0;
    if (m_pendingHigh) {
        if (text.isEmpty())
            return !more;
        if (!text[0].isLowSurrogate())
            return true;
        m_pendingHigh = false;
        i = 1;
    }
    for (; i < text.size(); ++i) {
        if (text[i].isLowSurrogate())
            return true;
        if (!text[i].isHighSurrogate())
            continue;
        if (i + 1 == text.size()) {
            m_pendingHigh = true;
            return !more;
        }
        if (!text[++i].isLowSurrogate())
            return true;
    }
    return false;
}

QString CsvEncodingName(CsvEncoding encoding) {
    switch (encoding) {
    case CsvEncoding::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case CsvEncoding::Utf16BE:
        return QStringLiteral("UTF-16BE");
    case CsvEncoding::Gb18030:
        return QStringLiteral("GB18030");
    case CsvEncoding::Utf8:
        break;
    }
    return QStringLiteral("UTF-8");
}

// Without a mark, zero bytes point to UTF-16: "A\0B\0" has its zeros at odd offsets. More than a
// third of the pairs with an odd zero and under a tenth with an even one mean little-endian, and
// the mirror means big-endian. Otherwise valid UTF-8 reads as UTF-8 and anything else as GB18030.
CsvEncoding DetectCsvEncoding(const QByteArray& head, int* bomLength) {
    if (bomLength)
        *bomLength = 0;
    const auto starts = [&](const char* bom, int length) {
        if (head.size() < length || head.first(length) != QByteArray(bom, length))
            return false;
        if (bomLength)
            *bomLength = length;
        return true;
    };
    if (starts("\xEF\xBB\xBF", 3))
        return CsvEncoding::Utf8;
    if (starts("\xFF\xFE", 2))
        return CsvEncoding::Utf16LE;
    if (starts("\xFE\xFF", 2))
        return CsvEncoding::Utf16BE;
    // Text in UTF-16 without a mark: ASCII characters leave every other byte 0.
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < head.size(); ++i)
        if (head[i] == 0)
            ++(i % 2 == 0 ? evenZeros : oddZeros);
    const qsizetype pairs = head.size() / 2;
    if (pairs > 0 && oddZeros * 3 > pairs && evenZeros * 10 < pairs)
        return CsvEncoding::Utf16LE;
    if (pairs > 0 && evenZeros * 3 > pairs && oddZeros * 10 < pairs)
        return CsvEncoding::Utf16BE;
    return IsValidUtf8(head) ? CsvEncoding::Utf8 : CsvEncoding::Gb18030;
}

CsvReader::CsvReader(QIODevice& device) : m_device(device) {}

bool CsvReader::Fill() {
    if (m_ended)
        return false;
    QByteArray bytes = m_device.read(kChunk);
    if (!m_started) {
        m_started = true;
        int bom = 0;
        m_encoding = DetectCsvEncoding(bytes, &bom);
        m_decoder = DecoderFor(m_encoding);
        if (!m_decoder.isValid()) {
            m_error = QStringLiteral("无法读取 %1 编码的文件。").arg(CsvEncodingName(m_encoding));
            m_ended = true;
            return false;
        }
        m_bytesRead += bom;
        bytes.remove(0, bom);
        if (LooksBinary(bytes, m_encoding)) {
            m_error = QStringLiteral("这不是文本文件（CSV 文件是文字），无法导入。");
            m_ended = true;
            return false;
        }
    }
    // An empty read at the device's end closes reading; a decoder error, or a high surrogate still
    // waiting for its low half, is then reported as wrong encoding. An empty read before the end
    // is a read failure.
    if (bytes.isEmpty()) {
        m_ended = true;
        if (m_device.atEnd() || m_device.bytesAvailable() == 0) {
            if (m_decoder.hasError() || m_pendingHigh)
                m_error =
                    QStringLiteral("文件中有不是 %1 编码的文字。").arg(CsvEncodingName(m_encoding));
            return false;
        }
        m_error = QStringLiteral("文件读取失败：%1").arg(m_device.errorString());
        return false;
    }
    m_bytesRead += bytes.size();
    const QString text = m_decoder.decode(bytes);
    if (!m_separatorFound) {
        m_separator = DetectCsvSeparator(text);
        m_separatorFound = true;
    }
    // Text before m_pos is dropped as the new text is appended, and m_pos restarts at 0.
    m_buffer = m_buffer.mid(m_pos) + text;
    m_pos = 0;
    if (m_decoder.hasError() || HasLoneSurrogate(text, true)) {
        m_error = QStringLiteral("文件中有不是 %1 编码的文字。").arg(CsvEncodingName(m_encoding));
        m_ended = true;
        return false;
    }
    return true;
}

bool CsvReader::PeekChar(QChar& c) {
    while (m_pos >= m_buffer.size())
        if (!Fill())
            return false;
    c = m_buffer[m_pos];
    return true;
}

// Each LF counts a line here and Next counts a lone CR, so CRLF, LF and CR each advance m_line
// once.
bool CsvReader::NextChar(QChar& c) {
    if (!PeekChar(c))
        return false;
    ++m_pos;
    if (c == QLatin1Char('\n'))
        ++m_line;
    return true;
}

// Returns false at the end of input or on an error, told apart by m_error. record.line is the line
// the record starts on. Blank lines are skipped by going round the outer loop.
bool CsvReader::Next(CsvRecord& record) {
    while (m_error.isEmpty()) {
        record.fields.clear();
        record.line = m_line;
        QString field;
        bool quoted = false;   // inside a quoted part of the field
        bool anything = false; // the record has a character
        QChar c;
        bool ended = false;
        while (true) {
            if (!NextChar(c)) {
                if (!m_error.isEmpty())
                    return false;
                if (quoted) {
                    m_error = QStringLiteral("第 %1 行的引号没有结束。").arg(record.line);
                    return false;
                }
                ended = true;
                break;
            }
            anything = true;
            if (quoted) {
                // A doubled quote is one literal quote, and a single one closes the quoted part.
                // Characters after it still join the field, so "ab"c reads abc.
                if (c == QLatin1Char('"')) {
                    QChar next;
                    if (PeekChar(next) && next == QLatin1Char('"')) {
                        NextChar(next);
                        field += QLatin1Char('"');
                    } else
                        quoted = false;
                } else
                    field += c;
                continue;
            }
            if (c == QLatin1Char('"')) {
                quoted = true;
            } else if (c == m_separator) {
                record.fields << field;
                field.clear();
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                QChar next;
                if (c == QLatin1Char('\r')) {
                    if (PeekChar(next) && next == QLatin1Char('\n'))
                        NextChar(next);
                    else
                        ++m_line; // a lone CR ends a line too
                }
                break;
            } else
                field += c;
        }
        // A line with no separator and an empty field is blank. Any other record gets its last
        // field here, so "a," gives "a" and an empty field.
        const bool blank = record.fields.isEmpty() && field.isEmpty();
        if (!blank) {
            record.fields << field;
            return true;
        }
        // A blank at the end of input ends reading; a blank line that ends in a break reads on to
        // the next record.
        if (ended || !anything)
            return false;
    }
    return false;
}
