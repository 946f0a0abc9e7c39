/*
 * Wraps one prepared statement as a forward-only cursor that owns it and finalizes it exactly
 * once, in Release, which is shared by Close, the destructor and move assignment. m_atRow says
 * whether the statement currently sits on a row, and m_position counts the rows stepped past since
 * the last MoveFirst. MoveFirst resets the statement and steps again, and GetRecordCount is built
 * on these two moves. The getters convert each value by the engine's storage type of that cell,
 * and column names are resolved lazily into a cache.
 */
#include "ado_record_set.h"

#include "engine_library.h"
#include "platform/bmp_image.h"
#include "text/text_helpers.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Saturates at the int limits instead of overflowing the cast, so 3e10 gives INT_MAX and -inf
// gives INT_MIN.
int ClampToInt(double value) {
    // Written as a negated comparison so that NaN, for which every comparison is false, also lands
    // here and then gives 0.
    if (!(value > std::numeric_limits<int>::min()))
        return std::isnan(value) ? 0 : std::numeric_limits<int>::min();
    if (value >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// The byte count is asked for after the text, so it is the length of the UTF-8 form that was just
// produced.
QString ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(Engine().column_text(statement, column));
    return QString::fromUtf8(text, Engine().column_bytes(statement, column));
}

} // namespace

CAdoRecordSet::CAdoRecordSet(sqlite3_stmt* statement, PromptFunction prompt, bool atRow)
    : m_statement(statement), m_prompt(std::move(prompt)), m_atRow(atRow) {}

// Leaves the source closed and off any row, so only this object will ever finalize the statement.
CAdoRecordSet::CAdoRecordSet(CAdoRecordSet&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr)), m_prompt(std::move(other.m_prompt)),
      m_atRow(std::exchange(other.m_atRow, false)), m_position(other.m_position),
      m_columnNames(std::move(other.m_columnNames)) {}

CAdoRecordSet& CAdoRecordSet::operator=(CAdoRecordSet&& other) noexcept {
    if (this != &other) {
        // Finalizes the statement this object held before it takes over the other one's.
        Release();
        m_statement = std::exchange(other.m_statement, nullptr);
        m_prompt = std::move(other.m_prompt);
        m_atRow = std::exchange(other.m_atRow, false);
        m_position = other.m_position;
        m_columnNames = std::move(other.m_columnNames);
    }
    return *this;
}

CAdoRecordSet::~CAdoRecordSet() {
    Release();
}

void CAdoRecordSet::Release() {
    if (m_statement)
        Engine().finalize(m_statement);
    // Clearing the pointer makes a second Release, or a later Close and destructor, a no-op.
    m_statement = nullptr;
    m_atRow = false;
}

bool CAdoRecordSet::IsOpen() const {
    return m_statement != nullptr;
}

bool CAdoRecordSet::IsEOF() const {
    return !m_atRow;
}

void CAdoRecordSet::Close() {
    Release();
}

// A new row or the normal end both count as success; any other code, such as busy or an error,
// returns false and leaves no current row.
bool CAdoRecordSet::Step() {
    const int rc = Engine().step(m_statement);
    m_atRow = rc == SQLITE_ROW;
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool CAdoRecordSet::MoveFirst() {
    if (!m_statement)
        return false;
    // Reset rewinds to before the first row and runs the statement again from the start.
    Engine().reset(m_statement);
    m_position = 0;
    return Step();
}

bool CAdoRecordSet::MoveNext() {
    // At the end or on a closed result nothing is stepped, so m_position stops counting.
    if (!m_statement || !m_atRow)
        return false;
    ++m_position;
    return Step();
}

// Example: on three rows with the cursor on the third (m_position 2), the walk counts 3, then
// MoveFirst and two MoveNext calls put it back on the third row.
int CAdoRecordSet::GetRecordCount() {
    if (!m_statement)
        return -1;
    // The engine cannot tell the count of a forward cursor: count by walking,
    // then come back to the row we were on.
    const int position = m_position;
    if (!MoveFirst())
        return -1;
    int count = 0;
    while (m_atRow) {
        ++count;
        // Stepping past the last row still returns true with m_atRow false, which ends the loop;
        // only an engine failure gives -1.
        if (!MoveNext())
            return -1;
    }
    if (!MoveFirst())
        return -1;
    while (m_position < position && m_atRow)
        MoveNext();
    return count;
}

// Names are read from the engine on the first call and cached (hence mutable); the match is exact
// and case-sensitive, and the first of several equal names wins.
int CAdoRecordSet::ColumnIndex(const QString& name) const {
    if (!m_statement)
        return -1;
    if (m_columnNames.empty()) {
        const int count = Engine().column_count(m_statement);
        m_columnNames.reserve(count);
        for (int i = 0; i < count; ++i)
            m_columnNames.push_back(QString::fromUtf8(Engine().column_name(m_statement, i)));
    }
    for (size_t i = 0; i < m_columnNames.size(); ++i)
        if (m_columnNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

bool CAdoRecordSet::HasColumn(int column) const {
    // Demands a current row, so every getter fails at the end of the rows as well as for an index
    // out of range.
    return m_statement && m_atRow && column >= 0 && column < Engine().column_count(m_statement);
}

QString CAdoRecordSet::VariantToText(int column) const {
    switch (Engine().column_type(m_statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        // Only the low 32 bits are kept: 4294967297 shows as "1".
        return QString::number(static_cast<qint32>(Engine().column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        // Fixed notation with eight decimals: 2.5 shows as "2.50000000".
        return QString::number(Engine().column_double(m_statement, column), 'f', 8);
    case SQLITE_TEXT:
        return ColumnText(m_statement, column);
    case SQLITE_BLOB:
        return QStringLiteral("[BLOB]");
    default:
        return QStringLiteral("UN_KNOW");
    }
}

bool CAdoRecordSet::GetValueString(const QString& column, QString& value) {
    return GetValueString(ColumnIndex(column), value);
}

bool CAdoRecordSet::GetValueString(int column, QString& value) {
    // Only a closed result tells the user; at the end or for an unknown column the getter fails
    // silently.
    if (!m_statement) {
        ShowPrompt(m_prompt, QStringLiteral("数据库可能已经断开,\r\n请重新连接、然后重试."),
                   QStringLiteral("提示"), PromptIcon::Information);
        return false;
    }
    if (!HasColumn(column))
        return false;
    value = VariantToText(column);
    return true;
}

bool CAdoRecordSet::GetValueLong(const QString& column, int& value) {
    return GetValueLong(ColumnIndex(column), value);
}

bool CAdoRecordSet::GetValueLong(int column, int& value) {
    value = 0;
    if (!HasColumn(column))
        return false;
    switch (Engine().column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        value = static_cast<qint32>(Engine().column_int64(m_statement, column));
        break;
    case SQLITE_FLOAT:
        // Adding 0.5 and truncating toward zero rounds 2.5 to 3 but -2.5 to -2.
        value = ClampToInt(Engine().column_double(m_statement, column) + 0.5);
        break;
    case SQLITE_TEXT:
        // Unlike a stored real, the number read from text is truncated, not rounded, when it is
        // clamped.
        value = ClampToInt(TextToDouble(ColumnText(m_statement, column)));
        break;
    // Null and blob cells leave 0 and still report success.
    default:
        break;
    }
    return true;
}

bool CAdoRecordSet::GetValueDouble(const QString& column, double& value) {
    return GetValueDouble(ColumnIndex(column), value);
}

bool CAdoRecordSet::GetValueDouble(int column, double& value) {
    value = 0;
    if (!HasColumn(column))
        return false;
    switch (Engine().column_type(m_statement, column)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // The engine converts an integer cell to double here.
        value = Engine().column_double(m_statement, column);
        break;
    case SQLITE_TEXT:
        value = TextToDouble(ColumnText(m_statement, column));
        break;
    default:
        break;
    }
    return true;
}

bool CAdoRecordSet::LoadPictureBitmap(QImage& image) {
    const int column = ColumnIndex(QStringLiteral("Picture"));
    if (!HasColumn(column) || Engine().column_type(m_statement, column) != SQLITE_BLOB)
        return false;
    // The blob pointer stays valid only until the statement steps, is reset or is finalized;
    // fromRawData does not copy it, so it must be decoded before any move.
    const auto* data = static_cast<const char*>(Engine().column_blob(m_statement, column));
    const int size = Engine().column_bytes(m_statement, column);
    if (!data || size < 1)
        return false;
    return LoadBmpImage(QByteArray::fromRawData(data, size), image);
}
