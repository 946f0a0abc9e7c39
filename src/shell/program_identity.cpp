/*
 * Sets the application's organization, name, desktop file name and window icon, the icon built
 * from every size folder under :/icons.
 */
#include "program_identity.h"

#include "database/install_layout.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <algorithm>

QIcon ProgramIcon() {
    // The build renders one PNG per size under :/icons/<side>/.
    QList<int> sides;
    QDirIterator folders(QStringLiteral(":/icons"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (folders.hasNext()) {
        folders.next();
        // Each folder name is read as the side of its square icon.
        sides << folders.fileName().toInt();
    }
    // Sorted so the sizes are added from smallest to largest.
    std::sort(sides.begin(), sides.end());
    QIcon icon;
    for (int side : sides)
        icon.addFile(QStringLiteral(":/icons/%1/torvo.png").arg(side), QSize(side, side));
    return icon;
}

void ApplyProgramIdentity() {
    QGuiApplication::setOrganizationName(kOrganizationName);
    QGuiApplication::setApplicationName(kApplicationName);
    QGuiApplication::setDesktopFileName(kAppId);
    QGuiApplication::setWindowIcon(ProgramIcon());
}
