#pragma once
// The version page: where it is, how its body is read (line pieces up to a
// size cap) and how the program's version text is found in it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What the fetched version text holds when the page was read but not
// understood.
inline const QString kVersionParseError = QStringLiteral("PARSE_ERROR");

// The page address: TORVO_UPDATE_URL when set, else the profile entry
// "Update"/"PageAddress", else the program's own default page.
QString VersionPageAddress();

// Collects a page body the way it is read: in pieces that end after a line
// feed or at 511 bytes, carriage returns dropped; pieces are kept while the
// whole stays within 10239 bytes, and reading stops at the first piece that
// would not fit.
class CPageTextReader {
public:
    static constexpr int kPieceLimit = 511;
    static constexpr int kPageLimit = 10239;

    // Adds received bytes; false once the page is full and reading should stop.
    bool Feed(QByteArrayView bytes);
    // The body has ended: its last piece, without a line feed, is kept too.
    void Finish();

    bool IsFull() const { return m_full; }
    const QByteArray& Bytes() const { return m_page; }
    // The collected bytes as text in the system's 8-bit encoding.
    QString Text() const;

private:
    void EndPiece();

    QByteArray m_page;
    QByteArray m_piece;
    bool m_full = false;
};

// The version text named on the page: from the "V" of "torvoApV" in the list
// that "-----> [" opens and the first "]" of the page closes, up to the next
// "," or the end of the list. kVersionParseError when the page has no such
// list or entry, or the version part is shorter than five characters.
QString ParseVersionPage(const QString& page);
