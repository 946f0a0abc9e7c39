/*
 * Builds the test frame on a fresh temporary home or the current one, opening its store with the
 * key that home needs. File dialogs are answered from a queue, and a current car with its totals
 * is made on request.
 */
#include "test_frame.h"

#include "platform/app_paths.h"
#include "shell/program_version.h"

TestFrameHome::TestFrameHome(FrameHome home) {
    if (home == FrameHome::Fresh)
        m_fresh.emplace();
}

QString TestFrameHome::Path() const {
    return m_fresh ? m_fresh->Path() : DataHome();
}

namespace {

// A fresh home gets the tests' key; a current one holds files the program
// wrote with its own.
QString DatabaseKey(FrameHome home) {
    return home == FrameHome::Fresh ? QStringLiteral("fjord") : DatabasePasswordSetting();
}

} // namespace

// Members are built in declaration order: home and prompts come before m_database, so TORVO_HOME
// already names the fresh home and prompts exists when the store starts.
TestFrame::TestFrame(const TestFrameOptions& options)
    : home(options.home), now(options.now),
      m_database(std::make_unique<CCarDatabase>(prompts.Function(), DatabaseKey(options.home))) {
    prompts.SetDefault(options.defaultAnswer);
    m_database->InitCarDatabase();
}

TestFrame::~TestFrame() = default;

QString TestFrame::AskOpenFileName(QWidget*, const QString&, const QString&) {
    if (fileAnswers.empty())
        return {};
    QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

QString TestFrame::VersionText() const {
    return kVersionText;
}

QString TestFrame::AddCurrentCar(const QString& name) {
    const QString id = m_database->AddCar(name).value_or(QString());
    m_database->SetCurrentCar(id);
    totals = m_database->ComputeJournalTotals(id);
    return id;
}
