#pragma once
// What the pages need of the main frame: the one database, the journal totals
// block and the settings fields it owns, and the hooks (prompt, clock, file
// dialog) that tests replace. Pages get it when they are constructed.

#include "database/car_database.h"
#include "database/journal_records.h"
#include "platform/clock.h"
#include "platform/config_file.h"
#include "platform/prompt.h"

#include <QString>

class QWidget;

class IMainFrame {
public:
    virtual ~IMainFrame() = default;

    virtual CCarDatabase& Database() = 0;
    virtual JOURNALTOTALS& JournalTotals() = 0;
    // OdometerMask, CheckUpdateAtStart, SettingsDirty and the chart options.
    virtual FrameSettings& Settings() = 0;

    // Every message box goes through this.
    virtual PromptAnswer Prompt(const PromptRequest& request) = 0;
    virtual QDateTime Now() const = 0;
    // Asks the user for a file to open; empty when cancelled.
    virtual QString AskOpenFileName(QWidget* parent, const QString& caption,
                                    const QString& filter) = 0;

    // Caption "Torvolan【name】" from the current car.
    virtual void UpdateCaption() = 0;
    // Ask "确定要退出程序吗?" on close, or not (a restore closes without asking).
    virtual void SetConfirmExit(bool confirm) = 0;
    // The close request of the main window (runs the close sequence).
    virtual void CloseMainWindow() = 0;
    // The interactive online version check.
    virtual void CheckVersionInteractive() = 0;
    // Shows the reminders page as if its tool had been clicked.
    virtual void ShowRemindersPage() = 0;
    // The program's version text: "V", major.minor and the patch in two digits.
    virtual QString VersionText() const = 0;
    // Parent window for dialogs.
    virtual QWidget* Window() = 0;
};
