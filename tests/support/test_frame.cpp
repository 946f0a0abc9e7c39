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
    m_database->AddCar(name);
    std::vector<CARLIST> after;
    m_database->GetCarList(after);
    const QString id = after.empty() ? QString() : after.front().CarID; // newest first
    m_database->SetCurrentCar(id);
    m_database->ComputeJournalTotals(id, totals);
    return id;
}
