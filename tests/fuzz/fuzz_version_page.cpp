// The version page reader and parser over arbitrary page bodies, received in
// pieces of arbitrary sizes: the collected page is the body without carriage
// returns, cut at a piece boundary within the size cap, and the version text
// found is a piece of it or the parse-error mark.

#include "fuzz_check.h"
#include "maintenance/version_page.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // How the network hands the body over: chunk sizes taken from the input.
    const std::size_t chunk = input.ConsumeIntegralInRange<std::size_t>(1, 4096);
    const std::string body = input.ConsumeRemainingBytesAsString();

    CPageTextReader reader;
    bool stopped = false;
    for (std::size_t at = 0; at < body.size() && !stopped; at += chunk)
        stopped = !reader.Feed(
            QByteArrayView(body.data() + at, qsizetype(std::min(chunk, body.size() - at))));
    if (!stopped)
        reader.Finish();

    QByteArray withoutReturns = QByteArray::fromStdString(body);
    withoutReturns.replace('\r', QByteArray());
    const QByteArray& page = reader.Bytes();
    FUZZ_CHECK(page.size() <= CPageTextReader::kPageLimit);
    FUZZ_CHECK(withoutReturns.startsWith(page));
    FUZZ_CHECK(reader.IsFull() == (page.size() < withoutReturns.size()));
    FUZZ_CHECK(!stopped || reader.IsFull());

    for (const QString& text : {reader.Text(), QString::fromUtf8(body)}) {
        const QString version = ParseVersionPage(text);
        if (version == kVersionParseError)
            continue;
        FUZZ_CHECK(version.size() >= 5 && version.startsWith(u'V'));
        FUZZ_CHECK(!version.contains(u',') && !version.contains(u']'));
        FUZZ_CHECK(text.contains(QStringLiteral("torvoAp") + version));
    }
    return 0;
}
