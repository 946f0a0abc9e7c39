#pragma once
// The main frame of a crash child: the real store in the data home that the
// parent test chose (TORVO_HOME), message boxes answered OK and recorded, a
// clock the child sets. Unlike the test frame it creates no data home of its
// own, since the parent reopens the files after the child was killed.

#include "kit/main_frame_interface.h"
#include "support/scripted_prompts.h"

#include <QWidget>
#include <memory>

class CrashFrame : public IMainFrame {
public:
    // Opens (creates on the first start) config/CAR.mdb of the data home.
    CrashFrame();
    ~CrashFrame() override;

    CCarDatabase& Database() override { return *m_database; }
    JOURNALTOTALS& JournalTotals() override { return totals; }
    FrameSettings& Settings() override { return settings; }
    PromptAnswer Prompt(const PromptRequest& request) override { return prompts.Answer(request); }
    QDateTime Now() const override { return now; }
    QString AskOpenFileName(QWidget*, const QString&, const QString&) override { return {}; }
    void UpdateCaption() override {}
    void SetConfirmExit(bool) override {}
    void CloseMainWindow() override {}
    void CheckVersionInteractive() override {}
    void ShowRemindersPage() override {}
    QString VersionText() const override { return QStringLiteral("V1.2.08"); }
    QWidget* Window() override { return &window; }

    ScriptedPrompts prompts;
    QDateTime now{QDate(2012, 3, 15), QTime(10, 0)};
    JOURNALTOTALS totals;
    FrameSettings settings;
    QWidget window;

private:
    std::unique_ptr<CCarDatabase> m_database;
};
