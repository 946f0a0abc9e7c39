#include "program_identity.h"

#include "platform/install_layout.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <algorithm>

QIcon ProgramIcon() {
    // The build renders one PNG per size under :/icons/<side>/.
    QList<int> sides;
    QDirIterator folders(QStringLiteral(":/icons"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (folders.hasNext()) {
        folders.next();
        sides << folders.fileName().toInt();
    }
    std::sort(sides.begin(), sides.end());
    QIcon icon;
    // Read as PNG without detection, which would load every image plugin
    // to ask it first.
    for (int side : sides) {
        QImageReader reader(QStringLiteral(":/icons/%1/torvo.png").arg(side), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

void ApplyProgramIdentity() {
    QGuiApplication::setOrganizationName(kOrganizationName);
    QGuiApplication::setApplicationName(kApplicationName);
    QGuiApplication::setDesktopFileName(kAppId);
    QGuiApplication::setWindowIcon(ProgramIcon());
}
