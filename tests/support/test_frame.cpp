#include "test_frame.h"

TestFrame::TestFrame()
    : m_database(std::make_unique<CCarDatabase>(prompts.Function(), QStringLiteral("fjord"))) {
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

QString TestFrame::AddCurrentCar(const QString& name) {
    const QString id = m_database->AddCar(name).value_or(QString());
    m_database->SetCurrentCar(id);
    totals = m_database->ComputeJournalTotals(id);
    return id;
}
