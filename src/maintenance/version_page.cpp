/*
 * Finds the version page address, collects the page body through CPageTextReader and extracts the
 * version text with ParseVersionPage. Feed adds bytes to the current piece, and EndPiece moves
 * each finished piece into the page or marks the page full. Finish must be called once the body
 * ends, or a last line without a line feed is never kept.
 */
#include "version_page.h"

#include "platform/profile_setting.h"

namespace {

const QString kListOpening = QStringLiteral("-----> [");
const QString kMarker = QStringLiteral("torvoApV");
// The version part ("V1.2.08") and the list must be at least this long.
constexpr qsizetype kShortest = 5;

} // namespace

QString VersionPageAddress() {
    return ProfileSetting("TORVO_UPDATE_URL", QStringLiteral("Update/PageAddress"),
                          QStringLiteral("https://torvo.example/version.html"));
}

bool CPageTextReader::Feed(QByteArrayView bytes) {
    for (const char c : bytes) {
        // Checking at each byte stops inside the same Feed call once a piece did not fit.
        if (m_full)
            return false;
        if (c == '\r')
            continue;
        m_piece.append(c);
        // A piece also ends at exactly 511 bytes, so a longer line is split into several pieces.
        if (c == '\n' || m_piece.size() == kPieceLimit)
            EndPiece();
    }
    return !m_full;
}

void CPageTextReader::Finish() {
    if (!m_full && !m_piece.isEmpty())
        EndPiece();
}

void CPageTextReader::EndPiece() {
    // For example, a page of 10000 bytes and a piece of 300 give 10300 > 10239: the piece is
    // dropped and nothing later is kept.
    if (m_page.size() + m_piece.size() > kPageLimit)
        m_full = true;
    else
        m_page.append(m_piece);
    m_piece.clear();
}

QString CPageTextReader::Text() const {
    return QString::fromLocal8Bit(m_page);
}

QString ParseVersionPage(const QString& page) {
    const qsizetype opening = page.indexOf(kListOpening);
    if (opening < 0)
        return kVersionParseError;
    const qsizetype start = opening + kListOpening.size();
    // The list ends at the first "]" of the whole page, even one before it.
    const qsizetype end = page.indexOf(u']');
    if (end < 0 || end - start < kShortest)
        return kVersionParseError;
    // The appended comma means the search below always finds one, even for the last entry.
    const QString list = page.mid(start, end - start) + u',';
    const qsizetype marker = list.indexOf(kMarker);
    if (marker < 0)
        return kVersionParseError;
    // Minus one starts at the marker's "V": in "torvoApV1.2.08,x" the marker is at 0, so
    // versionStart is 7, the comma is at 14, and the result is "V1.2.08".
    const qsizetype versionStart = marker + kMarker.size() - 1;
    const qsizetype comma = list.indexOf(u',', versionStart);
    if (comma - versionStart < kShortest)
        return kVersionParseError;
    return list.mid(versionStart, comma - versionStart);
}
