// The text helpers over arbitrary texts: numbers read out of display texts
// and typed cells are finite (a typed one below the refusal limit or
// refused), a number shown in a cell reads back as the
// rounded number, and a date text that names a real day gives that day's
// midnight.

#include "fuzz_check.h"
#include "text/cell_text.h"
#include "text/text_helpers.h"

#include <QDateTime>
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// Beyond this a double has no hundredths left to round to.
constexpr double kExactLimit = 1e13;

void CheckText(const QString& text) {
    const double extracted = ExtractNumber(text);
    FUZZ_CHECK(std::isfinite(extracted) && std::isfinite(TextToDouble(text)));
    FUZZ_CHECK(ExtractNumber(TrimRight(text)) == extracted);

    // A typed number is finite and below the limit, or refused; a text
    // without one reads 0.
    const TypedNumber parsed = ParseTypedNumber(text);
    const double typed = parsed.value;
    if (!parsed.Refused())
        FUZZ_CHECK(std::isfinite(typed) && std::abs(typed) < kTypedNumberLimit);
    if (parsed.state == TypedNumberState::NoNumber)
        FUZZ_CHECK(typed == 0);

    // Whatever is typed into a number cell shows as a number of its kind,
    // reads back as that number rounded, and its editor starts from the
    // same number.
    const struct {
        JournalColumnKind kind;
        int decimals;
    } kinds[] = {{JournalColumnKind::Odometer, 0},
                 {JournalColumnKind::Money, 2},
                 {JournalColumnKind::Gauge, 2}};
    for (const auto& k : kinds) {
        // A number too large for the cell formats is refused, nothing shown.
        const std::optional<QString> shown = NormalisedCellText(k.kind, text);
        FUZZ_CHECK(shown.has_value() == !parsed.Refused());
        if (shown) {
            FUZZ_CHECK(ExtractNumber(*shown) == RoundTo(typed, k.decimals));
            FUZZ_CHECK(ExtractNumber(EditorCellText(k.kind, *shown)) == ExtractNumber(*shown));
        }
    }
    FUZZ_CHECK(NormalisedCellText(JournalColumnKind::Text, text) == text);
    FUZZ_CHECK(std::isfinite(ExtractNumber(AccessoryTotalText(text, text))));

    const std::int64_t before = QDateTime::currentSecsSinceEpoch();
    const std::int64_t parsedDate = ParseDateText(text);
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
    if (date.isValid() && date.year() >= 1901 && date.year() <= 2098)
        FUZZ_CHECK(QDateTime::fromSecsSinceEpoch(parsedDate) == QDateTime(date, QTime(0, 0)));
    else
        FUZZ_CHECK(parsedDate >= before ||
                   QDateTime::fromSecsSinceEpoch(parsedDate).time() == QTime(0, 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int decimals = input.ConsumeIntegralInRange(-2, 9);
    const double value = input.ConsumeFloatingPoint<double>();
    const std::string rest = input.ConsumeRemainingBytesAsString();

    // The same bytes as UTF-8 (typed text) and as UTF-16 (any QString).
    CheckText(QString::fromStdString(rest));
    CheckText(QString(reinterpret_cast<const QChar*>(rest.data()), qsizetype(rest.size() / 2)));

    // A formatted number reads back as the rounded number.
    const double rounded = RoundTo(value, decimals);
    FUZZ_CHECK(std::isfinite(value) == std::isfinite(rounded));
    if (std::isfinite(value) && std::abs(value) < kExactLimit) {
        FUZZ_CHECK(std::abs(rounded - value) <= 0.5 + std::abs(value) * 1e-15);
        FUZZ_CHECK(ExtractNumber(FormatNumber(value, decimals)) == rounded ||
                   rounded == 0); // "-0" never shows, and reads as 0 anyway
        FUZZ_CHECK(ExtractNumber(FormatMoney(value)) == RoundTo(value, 2));
        FUZZ_CHECK(ExtractNumber(FormatOdometer(value)) == RoundTo(value, 0));
    }
    return 0;
}
