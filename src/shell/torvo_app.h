#pragma once
// The program's start: a data home private to the user, one copy per data
// home (a second start brings the running copy's window up), the CJK fonts
// the program asks for by their Windows names, the login password when one
// is set (no switch skips it), and then the main window until it is closed.

#include "frame_hooks.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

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

    // Starts the database file's opening, or returns none when the file
    // must wait for the login.
    using OpeningStart = std::function<std::unique_ptr<CDatabaseOpening>()>;

    // The whole run after the QApplication exists; the process exit code.
    // startOpening (when given) is called once this copy holds the data
    // home's lock, so a second start never touches the database file.
    int Run(const OpeningStart& startOpening = {});
    // The login gate: the key the database opens with when no password is
    // set or the right one (or the recovery code) was typed; nothing when
    // the program must end. shown: set to the login box while it is up (a
    // second start raises it).
    std::optional<QString> CheckLoginPassword(QWidget** shown = nullptr);

    // "宋体" and "黑体" become the installed Noto Serif / Sans CJK SC.
    static void InstallFontSubstitutions();

private:
    QSettings& m_profile;
    FrameHooks m_hooks;
};
