#pragma once
// A fresh, empty data home for one test: TORVO_HOME points at a temporary
// folder that is removed afterwards.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    // The folder, ending in "/".
    QString Path() const;
    QString ConfigPath() const { return Path() + "config/"; }
    QString BackupPath() const { return Path() + "backup/"; }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};
