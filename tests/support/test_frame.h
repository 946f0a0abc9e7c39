#pragma once
// A main frame for page tests, the crash child and the benchmarks: the real
// store, scripted answers to message boxes, a clock the caller sets and
// scripted file-dialog answers. It records what the pages asked of the frame.

#include "kit/main_frame_interface.h"
#include "scripted_prompts.h"
#include "temp_home.h"

#include <QStringList>
#include <QWidget>
#include <deque>
#include <memory>
#include <optional>

// Where the frame's data lives.
enum class FrameHome {
    // A fresh temporary data home (TORVO_HOME points at it while the frame
    // lives), its database keyed "fjord".
    Fresh,
    // The data home TORVO_HOME names already, with the program's database
    // key: the crash child's, whose files the parent test reopens after it
    // killed the child.
    Current,
};

struct TestFrameOptions {
    FrameHome home = FrameHome::Fresh;
    // What boxes with a choice answer when no scripted answer is queued.
    PromptAnswer defaultAnswer = PromptAnswer::Cancel;
    // What Now() reads until the test moves it.
    QDateTime now{QDate(2012, 3, 15), QTime(10, 0)};
};

// The frame's data home, fresh or current.
class TestFrameHome {
public:
    explicit TestFrameHome(FrameHome home);

    // The folder, ending in "/".
    QString Path() const;
    QString ConfigPath() const { return Path() + "config/"; }
    QString BackupPath() const { return Path() + "backup/"; }

private:
    std::optional<TempHome> m_fresh;
};

class TestFrame : public IMainFrame {
public:
    // Opens the database of the data home, creating it when there is none.
    explicit TestFrame(const TestFrameOptions& options = {});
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
    QString VersionText() const override;
    QWidget* Window() override { return &window; }

    // Adds a car, makes it current and fills the totals; returns its CarID.
    QString AddCurrentCar(const QString& name);

    TestFrameHome home;
    ScriptedPrompts prompts;
    QDateTime now;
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
