#pragma once
// What an install puts below its prefix. The install test and the package
// test both check against this one list.

#include "platform/install_layout.h"

#include <QList>
#include <QString>

struct InstalledFile {
    QString path; // below the prefix
    bool executable;
};

inline const QList<int> kIconSides{16, 22, 24, 32, 48, 64, 128, 256};

inline QList<InstalledFile> ExpectedInstalledFiles() {
    QList<InstalledFile> files{
        {QStringLiteral("bin/torvo"), true},
        {QStringLiteral("bin/torvo-restore"), true},
        {kInstalledModuleFolder + QStringLiteral("torvo-download.so"), false},
        {QStringLiteral("share/torvo/help.html"), false},
        {QStringLiteral("share/applications/") + kAppId + QStringLiteral(".desktop"), false},
        {QStringLiteral("share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml"), false},
        {QStringLiteral("share/icons/hicolor/scalable/apps/") + kAppId + QStringLiteral(".svg"),
         false},
        {QStringLiteral("share/man/man1/torvo.1.gz"), false},
        {QStringLiteral("share/man/man1/torvo-restore.1.gz"), false},
    };
    for (int side : kIconSides)
        files.append(
            {QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(side).arg(kAppId), false});
    return files;
}
