/*
 * Keeps chosen text and number fields of many journal records in three flat vectors: texts as
 * UTF-16 code units in m_chars with a running end offset per field in m_textEnds, and numbers in
 * m_numbers. Each record's fields sit in the order of the member lists. Append adds a record's
 * fields at the end, and the readers find a field from its slot in those lists plus the record's
 * index times the list length. SortByDateAndEntry reorders all three vectors together, and the car
 * identifier is stored once and given back for every record.
 */
#include "loaded_journal.h"

#include <algorithm>
#include <numeric>

CLoadedJournal::CLoadedJournal(const QString& carId, std::vector<TextMember> texts,
                               std::vector<NumberMember> numbers)
    : m_carId(carId), m_textMembers(std::move(texts)), m_numberMembers(std::move(numbers)) {}

void CLoadedJournal::reserve(int records) {
    // A negative count is taken as 0. Only the per-field vectors are reserved, since the character
    // count is unknown until the texts arrive.
    const size_t n = static_cast<size_t>(std::max(records, 0));
    m_textEnds.reserve(n * m_textMembers.size());
    m_numbers.reserve(n * m_numberMembers.size());
}

void CLoadedJournal::Append(const JOURNALREC& record) {
    for (const TextMember member : m_textMembers) {
        const QString& text = record.*member;
        // Each end is the running total of code units so far: texts "ab" and "c" give ends 2 and
        // 3, and a next record's "xyz" and "" give 6 and 6.
        m_chars.insert(m_chars.end(), text.utf16(), text.utf16() + text.size());
        m_textEnds.push_back(static_cast<quint32>(m_chars.size()));
    }
    for (const NumberMember member : m_numberMembers)
        m_numbers.push_back(record.*member);
    ++m_count;
}

void CLoadedJournal::Squeeze() {
    m_textEnds.shrink_to_fit();
    m_chars.shrink_to_fit();
    m_numbers.shrink_to_fit();
}

int CLoadedJournal::TextSlot(TextMember member) const {
    const auto it = std::find(m_textMembers.begin(), m_textMembers.end(), member);
    return it == m_textMembers.end() ? -1 : static_cast<int>(it - m_textMembers.begin());
}

int CLoadedJournal::NumberSlot(NumberMember member) const {
    const auto it = std::find(m_numberMembers.begin(), m_numberMembers.end(), member);
    return it == m_numberMembers.end() ? -1 : static_cast<int>(it - m_numberMembers.begin());
}

QStringView CLoadedJournal::TextView(int i, TextMember member) const {
    const int slot = TextSlot(member);
    // An unkept member or an index outside 0..size()-1 gives an empty view. The view points into
    // m_chars, so a later Append or sort can leave it dangling.
    if (slot < 0 || i < 0 || i >= m_count)
        return {};
    const size_t k = static_cast<size_t>(i) * m_textMembers.size() + static_cast<size_t>(slot);
    // With two texts per record, record 1's first text has k = 2 and spans ends[1] to ends[2],
    // that is 3 to 6 in the example above.
    const quint32 begin = k == 0 ? 0 : m_textEnds[k - 1];
    return QStringView(m_chars.data() + begin, static_cast<qsizetype>(m_textEnds[k] - begin));
}

QString CLoadedJournal::Text(int i, TextMember member) const {
    // CarID is never read from the buffer, so it is given for any valid index even when it is not
    // among the kept texts.
    if (member == &JOURNALREC::CarID)
        return i >= 0 && i < m_count ? m_carId : QString();
    return TextView(i, member).toString();
}

double CLoadedJournal::Number(int i, NumberMember member) const {
    const int slot = NumberSlot(member);
    if (slot < 0 || i < 0 || i >= m_count)
        return 0;
    return m_numbers[static_cast<size_t>(i) * m_numberMembers.size() + static_cast<size_t>(slot)];
}

JOURNALREC CLoadedJournal::Record(int i) const {
    JOURNALREC record;
    if (i < 0 || i >= m_count)
        return record;
    record.CarID = m_carId;
    for (const TextMember member : m_textMembers)
        record.*member = Text(i, member);
    for (const NumberMember member : m_numberMembers)
        record.*member = Number(i, member);
    return record;
}

void CLoadedJournal::SortByDateAndEntry() {
    const auto less = [this](int a, int b) {
        // When DateTimee or RecID is not kept, its views are empty and compare equal, so that key
        // orders nothing.
        const int byDate = TextView(a, &JOURNALREC::DateTimee)
                               .compare(TextView(b, &JOURNALREC::DateTimee), Qt::CaseSensitive);
        if (byDate != 0)
            return byDate < 0;
        return TextView(a, &JOURNALREC::RecID)
                   .compare(TextView(b, &JOURNALREC::RecID), Qt::CaseSensitive) < 0;
    };
    std::vector<int> order(static_cast<size_t>(m_count));
    std::iota(order.begin(), order.end(), 0);
    // An already ordered journal is left as it is and the rebuild below is skipped.
    if (std::is_sorted(order.begin(), order.end(), less))
        return;
    std::stable_sort(order.begin(), order.end(), less);

    const size_t texts = m_textMembers.size(), numbers = m_numberMembers.size();
    std::vector<quint32> ends;
    std::vector<char16_t> chars;
    std::vector<double> values;
    ends.reserve(m_textEnds.size());
    chars.reserve(m_chars.size());
    values.reserve(m_numbers.size());
    for (const int i : order) {
        const size_t first = static_cast<size_t>(i) * texts;
        const quint32 begin = first == 0 ? 0 : m_textEnds[first - 1];
        // With no kept texts the range is empty and no characters are copied.
        const quint32 end = texts == 0 ? begin : m_textEnds[first + texts - 1];
        // Shifts this record's ends from its old start to its new one. The quint32 subtraction may
        // wrap, but adding it to each end wraps back to the right offset: record 1 above, moved to
        // the front, has begin 3, so its ends 6 and 6 become 3 and 3.
        const quint32 moved = static_cast<quint32>(chars.size()) - begin;
        chars.insert(chars.end(), m_chars.begin() + begin, m_chars.begin() + end);
        for (size_t k = 0; k < texts; ++k)
            ends.push_back(m_textEnds[first + k] + moved);
        const auto number = m_numbers.begin() + static_cast<std::ptrdiff_t>(i * numbers);
        values.insert(values.end(), number, number + static_cast<std::ptrdiff_t>(numbers));
    }
    m_textEnds = std::move(ends);
    m_chars = std::move(chars);
    m_numbers = std::move(values);
}
