#pragma once
// The records of one car's journal as a page loads them, kept compactly: the
// texts of all records in one buffer, the numbers side by side, the car's
// identifier once. A journal of 100,000 records then costs about a third of
// the memory of as many whole records; a page makes a record's texts when it
// shows them.

#include "journal_records.h"

#include <QString>
#include <QStringView>
#include <vector>

class CLoadedJournal {
public:
    using TextMember = QString JOURNALREC::*;
    using NumberMember = double JOURNALREC::*;

    CLoadedJournal() = default;
    // Keeps the given fields of every record; the car identifier is carId.
    CLoadedJournal(const QString& carId, std::vector<TextMember> texts,
                   std::vector<NumberMember> numbers);

    int size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    void reserve(int records);
    // Adds the kept fields of a record of the car.
    void Append(const JOURNALREC& record);
    // By date text, then by record identifier; records equal in both keep
    // the order they were added in.
    void SortByDateAndEntry();
    // Gives back what growing left unused.
    void Squeeze();

    // A field of record i (0 <= i < size()); a field not kept is empty or 0.
    QString Text(int i, TextMember member) const;
    QStringView TextView(int i, TextMember member) const;
    double Number(int i, NumberMember member) const;
    // The whole record i, as ListJournal gives it.
    JOURNALREC Record(int i) const;

private:
    int TextSlot(TextMember member) const;
    int NumberSlot(NumberMember member) const;

    QString m_carId;
    std::vector<TextMember> m_textMembers;
    std::vector<NumberMember> m_numberMembers;
    int m_count = 0;
    // Record i's k-th text ends at m_textEnds[i * texts + k] in m_chars and
    // starts where the one before it ended.
    std::vector<quint32> m_textEnds;
    std::vector<char16_t> m_chars;
    std::vector<double> m_numbers; // record i's k-th number at i * numbers + k
};
