#pragma once
// The program's start: a data home private to the user, one copy per data
// home (a second start brings the running copy's window up), the CJK fonts
// the program asks for by their Windows names, the login password when one
// is set, and then the main window until it is closed.

#include "frame_hooks.h"

class CDatabaseOpening;
class QSettings;
class QWidget;

class CTorvoApp {
public:
    // profile: QSettings("TorvoCars", "Torvo") in the program, a test's own
    // settings object in tests.
    CTorvoApp(QSettings& profile, FrameHooks hooks);

    // How long a second start waits for the running copy to answer.
    static constexpr int kShowAnswerTimeoutMs = 5000;

    // The whole run after the QApplication exists; the process exit code.
    // opening: the database file's opening, when one was started.
    int Run(bool skipLogin, CDatabaseOpening* opening = nullptr);
    // The login gate: true when no password is set or the right one was typed.
    // shown: set to the login box while it is up (a second start raises it).
    bool CheckLoginPassword(QWidget** shown = nullptr);

    // "宋体" and "黑体" become the installed Noto Serif / Sans CJK SC.
    static void InstallFontSubstitutions();

private:
    QSettings& m_profile;
    FrameHooks m_hooks;
};
