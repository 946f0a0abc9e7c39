#pragma once
// A main frame for page tests: the real store on a fresh data home, scripted
// answers to message boxes, a fixed clock and scripted file-dialog answers.
// It records what the pages asked of the frame.

#include "kit/main_frame_interface.h"
#include "scripted_prompts.h"
#include "temp_home.h"

#include <QStringList>
#include <QWidget>
#include <deque>
#include <memory>

class TestFrame : public IMainFrame {
public:
    // Opens (creates) the database in a fresh temporary data home.
    TestFrame();
    ~TestFrame() override;

    CCarDatabase& Database() override { return *m_database; }
    JOURNALTOTALS& JournalTotals() override { return totals; }
    FrameSettings& Settings() override { return settings; }
    PromptAnswer Prompt(const PromptRequest& request) override { return prompts.Answer(request); }
    QDateTime Now() const override { return now; }
    QString AskOpenFileName(QWidget* parent, const QString& caption,
                            const QString& filter) override;
    void UpdateCaption() override { ++captionUpdates; }
    void SetConfirmExit(bool confirm) override { confirmExit = confirm; }
    void CloseMainWindow() override { ++closeRequests; }
    void CheckVersionInteractive() override { ++versionChecks; }
    void ShowRemindersPage() override { ++remindersPageRequests; }
    QString VersionText() const override { return QStringLiteral("V1.2.08"); }
    QWidget* Window() override { return &window; }

    // Adds a car, makes it current and fills the totals; returns its CarID.
    QString AddCurrentCar(const QString& name);

    TempHome home;
    ScriptedPrompts prompts;
    QDateTime now{QDate(2012, 3, 15), QTime(10, 0)};
    JOURNALTOTALS totals;
    FrameSettings settings;
    std::deque<QString> fileAnswers; // answers of AskOpenFileName, in order
    int captionUpdates = 0;
    bool confirmExit = true;
    int closeRequests = 0;
    int versionChecks = 0;
    int remindersPageRequests = 0;
    QWidget window;

private:
    std::unique_ptr<CCarDatabase> m_database;
};
